// TInterpreter: one script, preprocessed, compiled and run on demand. A
// class of the runtime's class system (scripts create it with
// TINTERPRETER():New()); Interpreter is the same object for C++ hosts.
#pragma once

#include <string>
#include <string_view>

#include "xrt/value.hpp"

namespace vx {

// TINTERPRETER(): a new instance (all data NIL; send it New).
xrt::Value newInterpreterObject();

class Interpreter {
 public:
  Interpreter();  // TINTERPRETER():New()
  explicit Interpreter(xrt::Value object) : obj_(std::move(object)) {}

  xrt::Value setScript(std::string_view text);
  xrt::Value addLine(std::string_view line);
  bool compile();
  xrt::Value run(std::initializer_list<xrt::Value> args = {});
  xrt::Value getPPO();  // NIL before the first compile
  const xrt::Value& object() const { return obj_; }

 private:
  xrt::Value obj_;
};

}  // namespace vx
