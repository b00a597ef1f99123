// Runs a script text through the engine and times it; a result other than
// the expected number ends the benchmark (the work was not what it claims).
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "interp/driver.hpp"
#include "xrt/xrt.hpp"

namespace bench {

inline double timedScript(const char* text, double expected) {
  auto t0 = std::chrono::steady_clock::now();
  xrt::Value r = vx::runText(xrt::Value::string(text), true, xrt::Value());
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!r.isNumber() || r.asDouble() != expected) {
    std::fprintf(stderr, "wrong result %g (expected %g)\n", r.isNumber() ? r.asDouble() : -1.0, expected);
    std::exit(1);
  }
  return s;
}

}  // namespace bench
