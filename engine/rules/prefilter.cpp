#include "rules/prefilter.hpp"

#include <algorithm>

#include "pp/chars.hpp"

namespace vx {
namespace {

int absLevel(int l) { return l < 0 ? -l : l; }

bool isIdentStart(char c) { return isLetter(c) || c == '_'; }
bool isIdentChar(char c) { return isLetter(c) || isDigit(c) || c == '_' || c == '\\'; }

// An anchor the check can look for as written: the tokenizer hands such a
// token over with its own characters (".NOT." becomes "!", quotes are
// rewritten), and it is one token.
bool searchable(std::string_view anchor) {
  if (anchor.empty()) return false;
  for (char c : anchor)
    if (c == ' ' || c == '!' || c == '"' || c == '\'') return false;
  return true;
}

bool stopperOwner(const MatchMarker& o, int level, const std::string& word) {
  if (!o.anchor && o.type == kRestricted && o.words && std::find(o.words->begin(), o.words->end(), word) != o.words->end())
    return true;
  return o.level >= 0 && o.level <= level && o.anchor && *o.anchor == word;
}

// The matcher's stopper jump (rewind to the start of the run, then search
// the owner of the phrase) never passes a mandatory element without reading
// its anchor: the search stops at an owner before any element of level 0,
// or at a level-0 owner itself.
bool stopperJumpsKeepAnchors(const std::vector<MatchMarker>& mk) {
  const size_t n = mk.size();
  auto lvl = [&](size_t p) { return mk[p - 1].level; };
  for (size_t i = 1; i <= n; ++i) {
    const MatchMarker& m = mk[i - 1];
    if (!(m.level > 0 && !m.anchor && m.type != kRestricted && m.words && !m.words->empty())) continue;
    const int L = m.level;
    size_t start = i;
    auto outside = [&](size_t p) { return absLevel(lvl(p)) < L; };
    while (start > 1) {
      --start;
      if (outside(start)) break;
    }
    if (outside(start)) ++start;
    for (const std::string& word : *m.words) {
      size_t p = start;
      bool owned = false;
      while (p < n) {
        ++p;
        if (stopperOwner(mk[p - 1], L, word)) {
          owned = true;
          break;
        }
        if (mk[p - 1].level == 0) return false;
      }
      if (!owned && mk[n - 1].level == 0) return false;
    }
  }
  return true;
}

// The identifier token of upperLine at i (or nothing when i cannot start a
// token) matches anchor as the matcher compares them.
bool identifierTokenAt(std::string_view line, size_t i, std::string_view anchor) {
  if (i > 0) {
    const char p = line[i - 1];
    if (p == '\\') return false;
    if ((isLetter(p) || p == '_') && !(i >= 2 && line[i - 2] == '\\')) return false;
  }
  size_t r = 0;
  while (i + r < line.size() && isIdentChar(line[i + r])) ++r;
  if (anchor.size() < 4 ? r != anchor.size() : (r < 4 || r > anchor.size())) return false;
  return line.compare(i, r, anchor.substr(0, r)) == 0;
}

// Some "{" of line follows a character that can end an expression: not at
// the start, and not after a comma, an opening bracket or an operator, after
// which the scanner reads the "{" as an operand (or fails without it).
bool braceAfterOperand(std::string_view line) { return lastBraceAfterOperandStart(line) != std::string_view::npos; }

bool holdsToken(std::string_view line, std::string_view anchor) {
  if (!isIdentStart(anchor[0])) return line.find(anchor) != std::string_view::npos;
  const std::string_view head = anchor.substr(0, std::min<size_t>(anchor.size(), 4));
  for (size_t at = line.find(head); at != std::string_view::npos; at = line.find(head, at + 1))
    if (identifierTokenAt(line, at, anchor)) return true;
  return false;
}

}  // namespace

size_t lastBraceAfterOperandStart(std::string_view line) {
  constexpr CharSet kNoOperandEnd(",(=*/^<>$%#!@");
  size_t last = std::string_view::npos;
  for (size_t at = line.find('{'); at != std::string_view::npos; at = line.find('{', at + 1)) {
    size_t p = at;
    while (p > 0 && (line[p - 1] == ' ' || line[p - 1] == '\t')) --p;
    // A rest that begins at p - 1 or before holds the operand's end.
    if (p > 0 && !kNoOperandEnd.has(line[p - 1]) && (last == std::string_view::npos || p - 1 > last)) last = p - 1;
  }
  return last;
}

RuleFilter ruleFilter(const Rule& rule) {
  RuleFilter f;
  const auto& mk = rule.match.markers;
  if (!mk.empty() && mk[0].level == 0 && mk[0].anchor && !mk[0].anchor->empty()) f.firstHead = textHead(*mk[0].anchor);
  if (rule.match.exact) f.exactKeyTag = keyTag(rule.match.key);
  // A marker number beyond the value vector makes an attempt report; such a
  // rule is always tried.
  if (!rule.result.valuesNil)
    for (const MatchMarker& m : mk)
      if (m.id > 0 && static_cast<size_t>(m.number()) > rule.result.valueSlots) return f;
  if (!stopperJumpsKeepAnchors(mk)) return f;
  // The first element is always read first, from the start of the line.
  f.braceAfterOperand = mk.size() >= 2 && mk[0].level == 0 && !mk[0].anchor && mk[0].type == kRegular &&
                        mk[0].id > 0 && mk[1].level == 0 && mk[1].anchor && *mk[1].anchor == "{";
  for (const MatchMarker& m : mk) {
    if (m.level != 0 || !m.anchor || !searchable(*m.anchor)) continue;
    // A marker whose slot another element fills first is passed over unread.
    if (m.id > 0) {
      const int number = m.number();
      if (std::count_if(mk.begin(), mk.end(), [&](const MatchMarker& o) { return o.id > 0 && o.number() == number; }) > 1)
        continue;
    }
    std::string upper(*m.anchor);
    for (char& c : upper) c = toUpperAscii(c);
    if (std::find(f.literals.begin(), f.literals.end(), upper) == f.literals.end()) f.literals.push_back(std::move(upper));
  }
  return f;
}

std::string checksText(const Rule& rule, const RuleFilter& filter) {
  // Fields end with a byte no key, anchor or literal holds.
  constexpr char kEnd = '\x01';
  const auto& mk = rule.match.markers;
  std::string text(rule.match.key);
  text += kEnd;
  text += rule.match.exact ? 'x' : 'a';
  text += mk.empty() ? 'e' : 'm';
  text += filter.braceAfterOperand ? 'b' : '-';
  if (!mk.empty() && mk[0].level == 0 && mk[0].anchor) text.append(1, '<').append(*mk[0].anchor);
  text += kEnd;
  for (const std::string& literal : filter.literals) text.append(literal) += kEnd;
  return text;
}

bool filterAdmitsBrace(const RuleFilter& filter, std::string_view line) {
  return !filter.braceAfterOperand || braceAfterOperand(line);
}

bool holdsLiteral(std::string_view upperLine, std::string_view literal) { return holdsToken(upperLine, literal); }

bool filterAdmitsLiterals(const RuleFilter& filter, std::string_view upperLine) {
  for (const std::string& literal : filter.literals)
    if (!holdsToken(upperLine, literal)) return false;
  return true;
}

bool filterAdmits(const RuleFilter& filter, std::string_view upperLine) {
  return filterAdmitsBrace(filter, upperLine) && filterAdmitsLiterals(filter, upperLine);
}

}  // namespace vx
