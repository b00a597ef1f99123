// Helpers of the macro tests: evaluate a text with an error block that
// breaks with the error object, and describe values compactly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "xrt/error.hpp"
#include "xrt/format.hpp"
#include "xrt/macro.hpp"
#include "xrt/memvar.hpp"
#include "xrt/object.hpp"
#include "xrt/vm.hpp"

namespace mt {

using xrt::Value;

// Result of one evaluation: the value, or the error object it broke with.
struct Outcome {
  bool ok = false;
  Value value;
  Value error;
};

// Installs an error block for a test's lifetime.
class ErrorBlockScope {
 public:
  explicit ErrorBlockScope(Value block) : saved_(xrt::setErrorBlock(std::move(block))) {}
  ~ErrorBlockScope() { xrt::setErrorBlock(std::move(saved_)); }

 private:
  Value saved_;
};

inline Value breakingBlock() {
  return xrt::nativeBlock([](xrt::Args& a) -> Value { throw xrt::Break{a[0]}; });
}

inline Outcome run(const std::string& text) {
  ErrorBlockScope scope(breakingBlock());
  Outcome o;
  Value broke;
  o.ok = xrt::protect([&] { o.value = xrt::macro::evaluate(text); }, &broke);
  if (!o.ok) o.error = broke;
  return o;
}

// The value as ? prints it, or "ERR <subsystem>/<subcode>" when it broke.
inline std::string shown(const std::string& text) {
  Outcome o = run(text);
  if (o.ok) return xrt::fmt::display(o.value);
  if (!o.error.isObject()) return "BREAK";
  return "ERR " + xrt::send(o.error, "SUBSYSTEM").str() + "/" +
         std::to_string(xrt::send(o.error, "SUBCODE").toInt());
}

inline std::string field(const Value& err, const char* name) {
  Value v = xrt::send(err, name);
  if (v.isString()) return v.str();
  if (v.isLogical()) return v.asLogical() ? ".T." : ".F.";
  return std::to_string(v.toInt());
}

// One element as the error table writes it: type letter and value.
inline std::string element(const Value& v) {
  switch (v.type()) {
    case xrt::Type::Nil: return "NIL";
    case xrt::Type::String: return "C \"" + v.str() + "\"";
    case xrt::Type::Date: return "D " + xrt::fmt::dateToStamp(v.asDate());
    case xrt::Type::Logical: return v.asLogical() ? "L .T." : "L .F.";
    case xrt::Type::Integer:
    case xrt::Type::Double: {
      std::string s = xrt::fmt::display(v);
      return "N " + s.substr(s.find_first_not_of(' '));
    }
    default: return std::string(1, v.typeLetter());
  }
}

inline std::string argsText(const Value& args) {
  if (args.isNil()) return "NIL";
  std::string s;
  for (const Value& v : args.items()) s += (s.empty() ? "" : ", ") + element(v);
  return s;
}

inline void setVar(const char* name, Value v) { xrt::memvar::put(xrt::intern(name), std::move(v)); }
inline Value getVar(const char* name) { return xrt::memvar::get(xrt::intern(name)); }

}  // namespace mt
