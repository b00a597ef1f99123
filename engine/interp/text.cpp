/*
 * Splits and classifies pieces of script text without being misled by separators or brackets
 * inside string literals. Plain searches go through natSkipStr, while argument splitting and
 * parenthesis matching share walkOutside, which also counts nesting. The assignment test runs its
 * own scan, where an unclosed or top-level literal ends the search. The trimmed and split pieces
 * are views into the caller's text, which must outlive them.
 */
#include "interp/text.hpp"

#include "pp/tokenizer.hpp"

namespace vx::text {
namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

size_t findOutside(std::string_view text, std::string_view what, size_t start) {
  // natSkipStr counts positions from 1 and gives 0 for no match, hence the shift by one each way.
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
  // The rest after the last separator is kept even when empty, so "a,,b" gives "a", "" and "b".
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

namespace {

// Walks text outside string literals, calling f(position, character, depth)
// for each character, depth counted in (), [] and {}; stops when f returns
// false. "[" opens a string unless it follows a name, a number or a closer.
template <class F>
void walkOutside(std::string_view s, F&& f) {
  int depth = 0;
  // Holds the latest non-blank character, so in "a [1]" the bracket is an index, while at the
  // start of the text it opens a string.
  char last = ' ';
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool index = isLetter(last) || isDigit(last) || std::string_view("])}_.").find(last) != std::string_view::npos;
    if (c == '"' || c == '\'' || (c == '[' && !index)) {
      size_t close = s.find(c == '[' ? ']' : c, i + 1);
      // An unclosed literal swallows the rest of the text and ends the walk.
      if (close == std::string_view::npos) close = s.size() - 1;
      i = close;
      last = ']';
      continue;
    }
    // Closers lower the depth before f and openers raise it after, so f sees both brackets of a
    // pair at the depth outside them.
    if (c == ')' || c == ']' || c == '}') --depth;
    if (!f(i, c, depth)) return;
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (!isBlank(c)) last = c;
  }
}

}  // namespace

std::vector<std::string_view> splitArguments(std::string_view list) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  walkOutside(list, [&](size_t i, char c, int depth) {
    if (c == ',' && depth == 0) {
      parts.push_back(list.substr(from, i - from));
      from = i + 1;
    }
    return true;
  });
  parts.push_back(list.substr(from));
  return parts;
}

size_t closingParen(std::string_view text) {
  size_t at = npos;
  if (text.empty() || text[0] != '(') return npos;
  walkOutside(text, [&](size_t i, char c, int depth) {
    // In "(a(b))" the ")" at 4 is reported at depth 1 and the one at 5 at depth 0, so 5 is the
    // match.
    if (c == ')' && depth == 0) {
      at = i;
      return false;
    }
    return true;
  });
  return at;
}

bool isVariableName(std::string_view s) {
  s = trim(s);
  if (isIdentifier(s)) return true;
  size_t arrow = s.find("->");
  if (arrow == npos) return false;
  std::string_view alias = trim(s.substr(0, arrow));
  // The length is settled first, so the loop below reads exactly six characters; clearing bit 0x20
  // there makes the match ignore case.
  bool memvar = alias.size() == 1 ? (alias[0] == 'M' || alias[0] == 'm') : alias.size() == 6;
  if (alias.size() == 6)
    for (size_t i = 0; i < 6; ++i) memvar = memvar && (alias[i] & ~0x20) == "MEMVAR"[i];
  return memvar && isIdentifier(trim(s.substr(arrow + 2)));
}

size_t assigningEquals(std::string_view s) {
  int depth = 0;
  char last = ' ';  // the last character outside strings and blanks
  // Whether the text read so far can be a target: a name or a closing "]" can, while ")" clears
  // both, so "f(x) = 1" gives npos.
  bool endsInName = false, endsInGroup = false;
  bool any = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"' || c == '\'' || (c == '[' && !(isLetter(last) || isDigit(last) || std::string_view("])}_.").find(last) != std::string_view::npos))) {
      // A string literal: skipped, and not part of a target at the top.
      const size_t close = s.find(c == '[' ? ']' : c, i + 1);
      if (close == std::string_view::npos) return npos;
      if (depth == 0) return npos;
      i = close;
      last = ']';
      continue;
    }
    if (c == '(' || c == '[' || c == '{') {
      // At the top, a group follows a name (a call or an index) or opens
      // an alias expression.
      if (depth == 0 && c == '{') return npos;
      ++depth;
      last = c;
      continue;
    }
    if (c == ')' || c == ']' || c == '}') {
      if (--depth < 0) return npos;
      if (depth == 0) {
        endsInName = false;
        endsInGroup = c == ']';
      }
      last = c;
      continue;
    }
    // Inside a group only last is tracked, so the "=" in "a[x = 1]" is passed over.
    if (depth > 0) {
      if (!isBlank(c)) last = c;
      continue;
    }
    if (isBlank(c)) continue;
    if (c == '=') {
      if (i + 1 < s.size() && s[i + 1] == '=') return npos;  // ==
      // For "a[i + 1] = 5" the "]" has set endsInGroup, so the result is 9.
      return any && (endsInName || endsInGroup) ? i : npos;
    }
    any = true;
    if (isLetter(c) || isDigit(c) || c == '_') {
      // A name after a blank that ends a name is a second operand.
      if ((endsInName || endsInGroup) && isBlank(s[i - 1])) return npos;
      endsInName = true;
      endsInGroup = false;
    } else if (c == ':' || c == '&' || c == '.') {
      if (c == ':' && i + 1 < s.size() && s[i + 1] == '=') return npos;  // :=
      // A name must still follow, so "o: = 1" gives npos.
      endsInName = endsInGroup = false;
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '>') {
      ++i;
      endsInName = endsInGroup = false;
    } else {
      return npos;  // an operator: the "=" compares
    }
    last = c;
  }
  return npos;
}

}  // namespace vx::text
