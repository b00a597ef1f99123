// Helpers of the script-callable database functions.
#pragma once

#include <string>

#include "areas.hpp"
#include "db_errors.hpp"
#include "xrt/symbol.hpp"

namespace xrt::rdd {

// The selected area, or nullptr after raising "Workarea not in use" for op.
inline WorkArea* needArea(const char* op) {
  WorkArea* a = currentArea();
  if (!a) notInUse(op);
  return a;
}
// The selected area or nullptr, without an error (the query functions).
inline WorkArea* usedArea() { return currentArea(); }

inline bool isTrue(const Value& v) { return v.deref().isLogical() && v.deref().asLogical(); }
inline std::string textArg(const Value& v) {
  const Value& d = v.deref();
  if (!d.isString()) return {};
  std::string s = d.str();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  return s.substr(b);
}

}  // namespace xrt::rdd
