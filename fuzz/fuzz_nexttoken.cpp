// NEXTTOKEN, NEXTIDENTIFIER and NATSKIPSTR over arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.hpp"
#include "pp/tokenizer.hpp"

// Runs each scanner across the whole input and traps when a returned position lies outside the
// text or fails to advance, which would make these loops endless. Tokens are scanned twice, once
// per array-prefix setting.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::quiet();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string token;
  for (bool flag : {false, true}) {
    vx::setArrayPrefix(flag);
    std::string_view rest = text;
    while (true) {
      size_t n = vx::nextToken(rest, token);
      if (n == std::string_view::npos) break;
      if (n > rest.size()) __builtin_trap();
      if (n == 0 && !rest.empty()) __builtin_trap();  // no progress
      rest.remove_prefix(n);
    }
  }
  std::string_view ids = text;
  size_t start = 0, stop = 0;
  while (vx::nextIdentifier(ids, start, stop)) {
    // Since start is below stop, stop is at least 1 and each pass shortens ids.
    if (stop > ids.size() || start >= stop) __builtin_trap();
    ids.remove_prefix(stop);
  }
  for (const char* find : {";", "//", "/*", "\n"}) {
    size_t p = vx::natSkipStr(find, text);
    // A result equal to the text's size is accepted, but npos would trap.
    if (p > text.size()) __builtin_trap();
  }
  std::string copy(text);
  vx::dropExtraTrailingWs(copy);
  vx::dropTrailingWs(copy);
  return 0;
}
