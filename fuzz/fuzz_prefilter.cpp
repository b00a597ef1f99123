// The matcher's prefilter changes nothing: arbitrary lines (directives
// included), with the standard, run-time and class rules loaded, give the
// same output, messages, console text and array-prefix flag after every
// line with the prefilter on as with it off.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.hpp"
#include "pp/lineproc.hpp"
#include "rules/tables.hpp"
#include "xrt/error.hpp"

namespace {

std::string transcript(const std::string& text, bool prefilter) {
  auto& s = vx::ppState();
  vx::VX_INITSTD();
  vx::VX_LOADRUN();
  vx::VX_LOADCLASS();
  s.nIfDefDepth = 0;
  s.aIfDefStates.clear();
  s.bArrayPrefix = false;
  s.bRulePrefilter = prefilter;
  std::string out;
  vx::setMessageHandler([&](int, const std::string& m, const std::string&, int) {
    out += "! " + m + "\n";
    return 1;
  });
  s.consoleWrite = [&](std::string_view t) { out.append("> ").append(t).append("\n"); };
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    try {
      out += "= " + vx::VX_PREPROLINE(line, 1, "fuzz.prg");
    } catch (const xrt::Break&) {
      out += "<break>";
    }
    out += s.bArrayPrefix ? "|T\n" : "|F\n";
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  s.bRulePrefilter = true;
  s.consoleWrite = [](std::string_view) {};
  vx::setMessageHandler([](int, const std::string&, const std::string&, int) { return 1; });
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::quiet();
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (transcript(text, false) != transcript(text, true)) std::abort();
  return 0;
}
