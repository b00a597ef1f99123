// Helpers of the pickers (MENU TO, ACHOICE, ALERT).
#include "picker.hpp"

#include <cstdlib>

#include "str_util.hpp"
#include "xrt/gt.hpp"

namespace xrt::rtl {
namespace {

// Skips leading blanks and upper-cases what follows. An empty or all-blank item gives '\0', which
// lies outside the keys itemByLetter() accepts.
char firstChar(std::string_view s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string_view::npos ? '\0' : upperChar(s[i]);
}

}  // namespace

bool streamConsole() { return !gt::screen().driver->fullScreen(); }

uint8_t pairAttr(std::string_view spec, int n) {
  gt::Screen& s = gt::screen();
  size_t start = 0;
  // Each pass moves start just past the next comma: for "W/N,N/W" and n = 1 the comma is at 3 and
  // start becomes 4. With too few commas start stays npos and the palette's pair is used.
  for (int i = 0; i < n && start != std::string_view::npos; ++i) {
    start = spec.find(',', start);
    if (start != std::string_view::npos) ++start;
  }
  const auto& pairs = s.palette.pairs;
  // An n beyond the palette falls back to its first pair.
  gt::ColorPair fallback = static_cast<size_t>(n) < pairs.size() ? pairs[static_cast<size_t>(n)] : pairs[0];
  if (start == std::string_view::npos || start >= spec.size()) return fallback.attr();
  std::string_view part = spec.substr(start, spec.find(',', start) - start);
  // A blank field between commas counts as absent, so a colour string can set later pairs and
  // leave this one alone.
  if (part.find_first_not_of(' ') == std::string_view::npos) return fallback.attr();
  return gt::parseColor(part, fallback).attr();
}

bool readAnswerLine(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    int key = gt::inkey(0, gt::keys::INKEY_KEYBOARD);
    // Key 0 ends the input. A last line without Enter still counts, since any is set by the first
    // key.
    if (key == 0) return any;
    any = true;
    if (key == gt::keys::K_ENTER) return true;
    if (key == gt::keys::K_BS) {
      if (!line.empty()) line.pop_back();
    } else if (key >= 32 && key <= 255 && line.size() < 256) {
      line += static_cast<char>(key);
    }
  }
}

size_t answerItem(std::string_view line, const std::vector<std::string>& items) {
  size_t b = line.find_first_not_of(' ');
  if (b == std::string_view::npos) return 0;
  line = line.substr(b);
  if (line[0] >= '0' && line[0] <= '9') {
    // The copy gives strtol the terminator a string_view lacks. A leading digit settles the
    // matter: "3x" picks item 3, and a number out of range gives 0 without trying the letters.
    long n = std::strtol(std::string(line).c_str(), nullptr, 10);
    return n >= 1 && static_cast<size_t>(n) <= items.size() ? static_cast<size_t>(n) : 0;
  }
  // The unsigned cast keeps bytes above 127 positive, so they pass the range test in
  // itemByLetter().
  return itemByLetter(static_cast<unsigned char>(line[0]), items, 0);
}

size_t itemByLetter(int key, const std::vector<std::string>& items, size_t from) {
  if (key < 32 || key > 255 || items.empty()) return 0;
  char want = upperChar(static_cast<char>(key));
  for (size_t k = 1; k <= items.size(); ++k) {
    // Since from is 1-based, it is also the index of the item after it. With 3 items and from = 2
    // the order is index 2, 0, 1, so the current item is tried last.
    size_t i = (from + k - 1) % items.size();
    if (firstChar(items[i]) == want) return i + 1;
  }
  return 0;
}

}  // namespace xrt::rtl
