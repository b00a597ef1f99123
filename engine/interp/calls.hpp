// Calls of a script's own procedures by name: a call of a name the runtime
// has no function for, or one the script defines itself, runs the procedure
// of that name in the table being run.
#pragma once

#include <utility>
#include <vector>

#include "xrt/symbol.hpp"

namespace vx {

// The procedures of table win over the runtime's functions of the same
// names while it runs (as a program's own functions win over the library's
// when it is linked); the runtime's come back on destruction.
class ScriptFunctions {
 public:
  explicit ScriptFunctions(const xrt::Value& table);
  ~ScriptFunctions();
  ScriptFunctions(const ScriptFunctions&) = delete;
  ScriptFunctions& operator=(const ScriptFunctions&) = delete;

 private:
  std::vector<std::pair<xrt::Symbol*, xrt::NativeFn>> shadowed_;
};

}  // namespace vx
