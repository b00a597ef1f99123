// VX_PREPROLINE over arbitrary lines (directives included) with the
// standard rules loaded; the tables are reset every few inputs so that
// accumulated rules stay bounded.
#include <cstddef>
#include <cstdint>
#include <string>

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
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    try {
      vx::VX_PREPROLINE(line, 1, "fuzz.prg");
    } catch (const xrt::Break&) {
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return 0;
}
