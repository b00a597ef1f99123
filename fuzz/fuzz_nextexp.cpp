// NEXTEXP in every mode over arbitrary text; the first byte picks the mode,
// the second the stop word.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "pp/tokenizer.hpp"
#include "rules/scanner.hpp"

// Spends the first two bytes on options and scans the remainder once, trapping if the unread part
// ends up longer than the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::quiet();
  if (size < 2) return 0;
  static const char modes[] = {'<', '(', 'A', '*', ':', ',', 0};
  static const std::string stops[] = {"TO", ",", ")", "WITH", "FOR"};
  static const std::vector<std::string> words = {"ON", "OFF", "&", "HELP ID", "TO PRINTER"};
  const char mode = modes[data[0] % sizeof modes];
  // One residue in six means no stop word, and the top bit separately sets the array prefix: 0x83
  // is 131, 131 % 6 is 5, so stop is null and the prefix is on.
  const std::string* stop = (data[1] % 6) < 5 ? &stops[data[1] % 6] : nullptr;
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  std::string_view line = text;
  vx::setArrayPrefix(data[1] & 0x80);
  vx::ExpValue v = vx::nextExp(line, mode, &words, stop, data[0] & 0x80);
  if (line.size() > text.size()) __builtin_trap();
  (void)v;
  return 0;
}
