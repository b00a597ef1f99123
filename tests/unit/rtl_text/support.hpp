// Helpers for the text-function tests: literals as the compiler makes them,
// calls by name, and a recording error block.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "xrt/error.hpp"
#include "xrt/format.hpp"
#include "xrt/object.hpp"
#include "xrt/settings.hpp"
#include "xrt/vm.hpp"

namespace rtl_text {

using xrt::Value;

// A numeric literal as written in a script: decimals as written, width 10
// (digits + 1 beyond ten digits).
inline Value L(const char* text) {
  std::string t = text;
  size_t dot = t.find('.');
  if (dot == std::string::npos) {
    long long i = std::strtoll(text, nullptr, 10);
    size_t digits = t.size() - (t[0] == '-' ? 1 : 0);
    return Value::integer(i, digits < 10 ? 10 : static_cast<int>(digits) + 1);
  }
  return Value::number(std::strtod(text, nullptr), 10, static_cast<int>(t.size() - dot - 1));
}
inline Value I(long long i) { return Value::integer(i); }
// A double produced by run-time arithmetic (SET DECIMALS decimals).
inline Value D(double d) { return Value::number(d); }
inline Value S(const char* s) { return Value::string(s); }
inline Value S(std::string s) { return Value::string(std::move(s)); }
inline Value Date(int y, int m, int d) { return Value::date(xrt::fmt::dayFromYmd(y, m, d)); }
inline Value EmptyDate() { return Value::date(0); }
inline Value T() { return Value::logical(true); }
inline Value F() { return Value::logical(false); }

inline Value call(const char* name, std::initializer_list<Value> args) { return xrt::call(name, args); }

// One oracle element: the expression as the script writes it, the value our
// functions give, and the text the reference runtime shows for it.
struct Row {
  const char* expr;
  std::function<Value()> make;
  std::string expected;
};

inline void checkRows(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    Value v = r.make();
    EXPECT_EQ(xrt::fmt::display(v), r.expected) << r.expr;
  }
}

// Restores SET DECIMALS / FIXED / DATE after a test changes them.
struct SettingsGuard {
  xrt::Settings saved = xrt::settings();
  ~SettingsGuard() { xrt::settings() = saved; }
};

// Records the error objects raised while alive; the block returns `answer`.
struct ErrorRecorder {
  std::vector<Value> seen;
  Value old;
  explicit ErrorRecorder(Value answer = Value::string("SUBST")) {
    old = xrt::setErrorBlock(xrt::nativeBlock([this, answer](xrt::Args& a) -> Value {
      seen.push_back(a[0]);
      return answer;
    }));
  }
  ~ErrorRecorder() { xrt::setErrorBlock(old); }
  Value field(size_t i, const char* name) const { return xrt::send(seen.at(i), name); }
};

}  // namespace rtl_text
