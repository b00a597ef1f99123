// Macro-compiles 100,000 distinct statements shaped like
// "nTotal := nTotal + aRow[3] * 2" (peer: macro_compile.py, python3's
// compile()). Prints "<name> <seconds>" and the statements a second.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "xrt/macro.hpp"

// Builds every text before the clock starts, so string building stays out of the figure, and fails
// unless each compile yields a block.
int main() {
  constexpr int kStatements = 100'000;
  std::vector<std::string> texts;
  texts.reserve(kStatements);
  // Names repeat every 97 texts and subscripts every 7, so the factor i keeps each text distinct:
  // i = 100 gives nTotal3 := nTotal3 + aRow[3] * 100.
  for (int i = 0; i < kStatements; ++i)
    texts.push_back("{|| nTotal" + std::to_string(i % 97) + " := nTotal" + std::to_string(i % 97) + " + aRow[" +
                    std::to_string(i % 7 + 1) + "] * " + std::to_string(i) + " }");
  size_t blocks = 0;
  auto start = std::chrono::steady_clock::now();
  // Each block is a temporary, so its destruction is timed too.
  for (const std::string& t : texts) blocks += xrt::macro::compile(t).isBlock();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (blocks != texts.size()) {
    std::fprintf(stderr, "macro_compile: a statement did not compile\n");
    return 1;
  }
  std::printf("macro_compile %.4f\n", seconds);
  std::printf("macro_compile: %.0f statements/s (target 500000)\n", kStatements / seconds);
  return 0;
}
