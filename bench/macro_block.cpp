// Evaluates the compiled block {|| nCount := nCount + 1 } on a public
// variable 10,000,000 times (peer: macro_block.py). Prints "<name> <seconds>".
#include <chrono>
#include <cstdio>

#include "xrt/macro.hpp"
#include "xrt/memvar.hpp"
#include "xrt/vm.hpp"

// Compiles the block once before the clock starts, so the time covers evaluation alone, then reads
// the variable back to prove every pass ran.
int main() {
  constexpr long kIterations = 10'000'000;
  // The macro text spells it nCount; this upper-case symbol must reach the same variable, or the
  // final check fails.
  xrt::Symbol* count = xrt::intern("NCOUNT");
  xrt::memvar::declarePublic(count, xrt::Value::integer(0));
  xrt::Value block = xrt::macro::compile("{|| nCount := nCount + 1 }");
  xrt::Args none;
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < kIterations; ++i) xrt::evalBlock(block, none);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (xrt::memvar::get(count).toInt() != kIterations) {
    std::fprintf(stderr, "macro_block: wrong count\n");
    return 1;
  }
  std::printf("macro_block %.4f\n", seconds);
  return 0;
}
