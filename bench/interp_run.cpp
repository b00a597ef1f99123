// Scripts run through the interpreter (VX_RUNTEXT, preprocessed):
//   for_loop: FOR i := 1 TO 5,000,000 adding i to a LOCAL
//   fib:      recursive Fibonacci(25) through a script FUNCTION
// Prints one line per figure: "<name> <seconds>" (best of three runs).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "interp/driver.hpp"
#include "pp/messages.hpp"
#include "xrt/xrt.hpp"

namespace {

const char* const kForLoop =
    "PROCEDURE Main()\n"
    "   LOCAL i, nSum := 0\n"
    "   FOR i := 1 TO 5000000\n"
    "      nSum := nSum + i\n"
    "   NEXT\n"
    "RETURN nSum\n";

const char* const kFib =
    "PROCEDURE Main()\n"
    "RETURN Fib( 25 )\n"
    "\n"
    "FUNCTION Fib( n )\n"
    "   IF n < 2\n"
    "      RETURN n\n"
    "   ENDIF\n"
    "RETURN Fib( n - 1 ) + Fib( n - 2 )\n";

double best(const char* text, double expected) {
  double bestSeconds = 1e9;
  for (int round = 0; round < 3; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    xrt::Value r = vx::runText(xrt::Value::string(text), true, xrt::Value());
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!r.isNumber() || r.asDouble() != expected) {
      std::fprintf(stderr, "wrong result\n");
      return -1;
    }
    if (s < bestSeconds) bestSeconds = s;
  }
  return bestSeconds;
}

}  // namespace

int main() {
  vx::setMessageHandler([](int, const std::string& text, const std::string&, int) {
    std::fprintf(stderr, "message: %s\n", text.c_str());
    return 1;
  });
  // BENCH_ONLY=<name> runs one figure (for profiling).
  const char* only = std::getenv("BENCH_ONLY");
  if (!only || std::string(only) == "for_loop") std::printf("for_loop %.6f\n", best(kForLoop, 12500002500000.0));
  if (!only || std::string(only) == "fib") std::printf("fib %.6f\n", best(kFib, 75025));
  return 0;
}
