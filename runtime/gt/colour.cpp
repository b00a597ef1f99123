// Colours: SETCOLOR() strings, the palette of colour slots.
#include <string>

#include "xrt/gt.hpp"

namespace xrt::gt {
namespace {

constexpr int kDefaultSlots = 5;

const ColorPair kDefaults[kDefaultSlots] = {{7, 0}, {0, 7}, {0, 0}, {0, 0}, {0, 7}};

// Letters of the eight base colours, by value.
const char* const kNames[8] = {"N", "B", "G", "BG", "R", "RB", "GR", "W"};

// Parses one "fg/bg" entry; letters combine (B+G = BG), '+' brightens the
// foreground, '*' the background, digits give a colour number. Characters
// outside the colour vocabulary (quotes, blanks) are ignored.
ColorPair parsePair(std::string_view s) {
  ColorPair c{0, 0};
  int* side = &c.fg;
  bool number = false;
  int value = 0;
  auto endNumber = [&] {
    if (number) *side = (*side & 8) | (value & 7) | (value >= 8 ? 8 : 0);
    number = false;
    value = 0;
  };
  for (char raw : s) {
    char ch = raw >= 'a' && raw <= 'z' ? static_cast<char>(raw - 'a' + 'A') : raw;
    if (ch >= '0' && ch <= '9') {
      number = true;
      value = value * 10 + (ch - '0');
      if (value > 15) value = 15;
      continue;
    }
    endNumber();
    switch (ch) {
      case 'B': *side |= 1; break;
      case 'G': *side |= 2; break;
      case 'R': *side |= 4; break;
      case 'W': *side |= 7; break;
      case 'N': break;
      case 'U': *side = (*side & 8) | 1; break;  // underline shows as blue
      case 'I': c = {0, 7}; break;               // inverse
      case 'X': c = {0, 0}; break;               // blank
      case '+': c.fg |= 8; break;
      case '*': c.bg |= 8; break;
      case '/': side = &c.bg; break;
      default: break;
    }
  }
  endNumber();
  return c;
}

}  // namespace

std::string colorPairText(const ColorPair& c) {
  std::string s = kNames[c.fg & 7];
  if (c.fg & 8) s += '+';
  s += '/';
  s += kNames[c.bg & 7];
  if (c.bg & 8) s += '*';
  return s;
}

// The last colour string parseColor() read: output in one colour calls it
// with the same string again and again.
struct LastColor {
  std::string spec;
  ColorPair fallback;
  ColorPair pair;
};

LastColor& lastColor() {
  static LastColor last;
  return last;
}

ColorPair parseColor(std::string_view spec, ColorPair fallback) {
  LastColor& last = lastColor();
  if (spec == last.spec && fallback == last.fallback) return last.pair;
  std::string_view first = spec.substr(0, spec.find(','));
  ColorPair pair = fallback;
  for (char ch : first)
    if (ch != ' ' && ch != '"' && ch != '\'') {
      pair = parsePair(first);
      break;
    }
  last = {std::string(spec), fallback, pair};
  return pair;
}

Palette::Palette() : pairs(kDefaults, kDefaults + kDefaultSlots) {}

void Palette::apply(std::string_view spec) {
  current = 0;
  bool blank = true;
  for (char ch : spec)
    if (ch != ' ' && ch != '"' && ch != '\'') blank = false;
  if (blank) {
    pairs.assign(kDefaults, kDefaults + kDefaultSlots);
    return;
  }
  size_t slot = 0;
  size_t start = 0;
  constexpr size_t kMaxSlots = 16;
  while (slot < kMaxSlots) {
    size_t comma = spec.find(',', start);
    std::string_view part = spec.substr(start, comma == std::string_view::npos ? spec.npos : comma - start);
    bool empty = true;
    for (char ch : part)
      if (ch != ' ') empty = false;
    if (!empty) {
      if (slot >= pairs.size()) pairs.resize(slot + 1);
      pairs[slot] = parsePair(part);
    }
    ++slot;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Naming the enhanced colour without the unselected one makes them equal.
  if (slot >= 2 && slot < kDefaultSlots) pairs[4] = pairs[1];
}

std::string Palette::text() const {
  std::string s;
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i) s += ',';
    s += colorPairText(pairs[i]);
  }
  return s;
}

}  // namespace xrt::gt
