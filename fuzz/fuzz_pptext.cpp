// VX_PREPROTEXT over arbitrary texts: the source reader (comments, strings,
// continuation, line ends, TEXT blocks) and the line preprocessor behind it,
// with the standard and run-time rules loaded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "pp/lineproc.hpp"
#include "rules/tables.hpp"
#include "xrt/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::quiet();
  static int runs = 0;
  if (runs++ % 64 == 0) {
    vx::VX_INITSTD();
    vx::VX_LOADRUN();
    auto& s = vx::ppState();
    s.nIfDefDepth = 0;
    s.aIfDefStates.clear();
  }
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  try {
    vx::VX_PREPROTEXT(text, &lines);
  } catch (const xrt::Break&) {
  }
  return 0;
}
