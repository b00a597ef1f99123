// Character classes shared by the tokenizer, the scanner and the matcher.
// Bytes above 127 count as letters, so national characters in names never
// reach the tokenizer's unexpected-character pause.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vx {

constexpr bool isAsciiAlpha(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
constexpr bool isLetter(char ch) {
  auto c = static_cast<unsigned char>(ch);
  return isAsciiAlpha(c) || c >= 128;
}
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isBlank(char c) { return c == ' '; }
// Each byte in capitals (ASCII letters only): one load per byte where keys
// and lines are put in capitals.
constexpr std::array<char, 256> upperAsciiTable() {
  std::array<char, 256> t{};
  for (size_t b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    t[b] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  return t;
}
inline constexpr std::array<char, 256> kUpperAscii = upperAsciiTable();
inline char toUpperAscii(char c) { return kUpperAscii[static_cast<unsigned char>(c)]; }
inline bool oneOf(char c, std::string_view set) {
  for (char x : set)
    if (x == c) return true;
  return false;
}

// A set of characters as a 256-bit table, for the scanners' hot loops.
class CharSet {
 public:
  constexpr explicit CharSet(std::string_view chars) {
    for (char c : chars) bits_[static_cast<unsigned char>(c) >> 6] |= uint64_t{1} << (static_cast<unsigned char>(c) & 63);
  }
  // The same set with every byte above 127 added (they count as letters).
  constexpr CharSet withHighBytes() const {
    CharSet c = *this;
    c.bits_[2] = c.bits_[3] = ~uint64_t{0};
    return c;
  }
  constexpr bool has(char c) const {
    return (bits_[static_cast<unsigned char>(c) >> 6] >> (static_cast<unsigned char>(c) & 63)) & 1;
  }

 private:
  uint64_t bits_[4] = {0, 0, 0, 0};
};

// Case-insensitive (ASCII) comparison of a with the upper-case text u.
inline bool equalsUpper(std::string_view a, std::string_view u) {
  if (a.size() != u.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (toUpperAscii(a[i]) != u[i]) return false;
  return true;
}
inline bool startsWithUpper(std::string_view a, std::string_view u) {
  return a.size() >= u.size() && equalsUpper(a.substr(0, u.size()), u);
}

// Text that is empty or holds only blanks, tabs, carriage returns and line feeds.
inline bool isBlankText(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

inline std::string_view trimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}
inline std::string_view trimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}
inline std::string_view trimBoth(std::string_view s) { return trimRight(trimLeft(s)); }

// The seventeen two-character operators the tokenizer reads as one token.
inline bool isTwoCharOperator(char a, char b) {
  switch (a) {
    case '+': return b == '+' || b == '=';
    case '-': return b == '-' || b == '>' || b == '=';
    case ':': return b == '=';
    case '=': return b == '=';
    case '!': return b == '=';
    case '<': return b == '>' || b == '=';
    case '>': return b == '=';
    case '*': return b == '=' || b == '*';
    case '^': return b == '=';
    case '/': return b == '=';
    case '%': return b == '=';
    case '?': return b == '?';
    default: return false;
  }
}

}  // namespace vx
