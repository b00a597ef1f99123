#include "interp/text.hpp"

#include "pp/tokenizer.hpp"

namespace vx::text {
namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

size_t findOutside(std::string_view text, std::string_view what, size_t start) {
  size_t at = natSkipStr(what, text, start + 1);
  return at == 0 ? npos : at - 1;
}

std::vector<std::string_view> splitOutside(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::string_view what(&sep, 1);
  size_t from = 0;
  for (;;) {
    size_t at = findOutside(text, what, from);
    if (at == npos) break;
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  parts.push_back(text.substr(from));
  return parts;
}

std::string_view trimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  return s.substr(i);
}

std::string_view trimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && isBlank(s[n - 1])) --n;
  return s.substr(0, n);
}

std::string_view trim(std::string_view s) { return trimRight(trimLeft(s)); }

bool isIdentifier(std::string_view s) {
  if (s.empty() || !(isLetter(s[0]) || s[0] == '_')) return false;
  for (char c : s)
    if (!(isLetter(c) || isDigit(c) || c == '_')) return false;
  return true;
}

}  // namespace vx::text
