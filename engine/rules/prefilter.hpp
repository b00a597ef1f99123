// What a rule needs to find in a line before an attempt can succeed: the
// anchors of its mandatory elements. A line that lacks one of them cannot
// take the rule, so the matcher may leave the rule untried (matcher.cpp
// decides when that changes nothing else).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/rule.hpp"

namespace vx {

struct RuleFilter {
  // Anchors (in capitals) every successful attempt reads as a token of the
  // line; empty when the rule gives no such guarantee.
  std::vector<std::string> literals;
  // The first four bytes of the anchor of the first element, when that
  // element is a mandatory anchor (0 otherwise): a first token with other
  // first bytes fails it.
  uint32_t firstHead = 0;
  // For an entry whose key must be met whole, the tag of that key (never
  // 0); 0 for a key that may be written short. A call key of another tag
  // cannot take the entry.
  uint32_t exactKeyTag = 0;
  // The rule begins with an expression marker followed at once by the
  // anchor "{" (the Class{ args } forms): a successful attempt reads that
  // "{" right after the expression, so some "{" of the line follows a token
  // that can end an operand.
  bool braceAfterOperand = false;
  // The table's number for what the matcher reads of the entry before an
  // attempt (see checksText): entries of one number pass or fail those
  // checks alike on any line. 0 until the table numbers the entry.
  uint32_t checks = 0;

  // False when every line passes.
  bool checksLine() const { return !literals.empty() || braceAfterOperand; }
};

// The first four bytes of text (fewer padded with zeros), as firstHead holds them.
inline uint32_t textHead(std::string_view text) {
  uint32_t h = 0;
  for (size_t i = 0; i < text.size() && i < 4; ++i) h |= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
  return h;
}

// The tag of a key as exactKeyTag holds it, taken a character at a time.
class KeyTagger {
 public:
  void add(char c) { h_ = (h_ ^ static_cast<unsigned char>(c)) * 16777619u; }
  uint32_t tag() const { return h_ | 1; }

 private:
  uint32_t h_ = 2166136261u;
};

inline uint32_t keyTag(std::string_view key) {
  KeyTagger t;
  for (char c : key) t.add(c);
  return t.tag();
}

// What the entries of one key bucket need to find after the key before any
// of them reaches an attempt, summed up from their filters: a line that
// offers none of it turns every entry away before an attempt.
struct BucketNeeds {
  // Some entry reaches an attempt (or matches) on any line.
  bool anyLine = false;
  // The firstHead of each entry whose first element is a mandatory anchor:
  // a first token of other first bytes fails all of them.
  std::vector<uint32_t> firstHeads;
  // The line filters of the other entries, one per checks number: on a
  // quiet line, an entry whose filter turns the line away is not tried.
  struct LineFilter {
    bool braceAfterOperand = false;
    std::vector<std::string> literals;
  };
  std::vector<LineFilter> filters;
};

RuleFilter ruleFilter(const Rule& rule);
// Everything the matcher's checks before an attempt read of an entry, as
// one text: its key and exactness, whether it has elements, the anchor of a
// mandatory first element, and its filter. Two entries of one text pass or
// fail those checks alike.
std::string checksText(const Rule& rule, const RuleFilter& filter);

// False when upperLine (a line in capitals) lacks one of the filter's
// literals as a token, so no attempt of the rule can succeed on it.
bool filterAdmits(const RuleFilter& filter, std::string_view upperLine);
// The two halves of that test: the "{" check needs no capitals (line as
// written), the literals do.
bool filterAdmitsBrace(const RuleFilter& filter, std::string_view line);
// The last start of a rest of line that the "{" check admits (npos when no
// rest is): every rest beginning at or before it holds a "{" after an
// operand, no later one does.
size_t lastBraceAfterOperandStart(std::string_view line);
bool filterAdmitsLiterals(const RuleFilter& filter, std::string_view upperLine);
// One literal of a filter: upperLine holds it as a token.
bool holdsLiteral(std::string_view upperLine, std::string_view literal);

}  // namespace vx
