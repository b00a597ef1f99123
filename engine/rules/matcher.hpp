// The rule matcher (MATCHRULE).
#pragma once

#include <string>
#include <string_view>

#include "rules/tables.hpp"

namespace vx {

// What the caller does when no rule applies: LineReadNext when it reads the
// first token of line next (the translate pass), which sets the
// array-prefix flag anew; the matcher then need not leave the flag exactly
// as every untried candidate would have.
enum class NoMatchNext { FlagMatters, LineReadNext };

// MATCHRULE(key, @line, rules, results, statement, upper): tries the rules
// of table whose key fits, newest first. Returns the 1-based index of the
// rule applied (line then holds its output followed by the unconsumed rest)
// or 0 (line unchanged).
int matchRule(std::string_view key, std::string& line, const RuleTable& table, bool statement, bool upper,
              NoMatchNext next = NoMatchNext::FlagMatters);
// The same on a view of the line: the rule's output followed by the
// unconsumed rest goes to result (untouched when no rule applies).
int matchRule(std::string_view key, std::string_view line, std::string& result, const RuleTable& table,
              bool statement, bool upper, NoMatchNext next = NoMatchNext::FlagMatters);

// The translate pass's walk over one statement (the caller reads the
// statement's tokens in order and calls matchRule with NoMatchNext::
// LineReadNext on the rest after each key). Tells before a call that it
// cannot apply a rule and leaves nothing the walk's next read does not set
// anew, so the call can be left out. What it learns of the statement (its
// quiet rests, where a "{" follows an operand, its capitals) serves every
// key of the walk; the statement must stay unchanged while it is used.
class TranslateWalk {
 public:
  explicit TranslateWalk(std::string_view statement);
  // matchRule(key, statement.substr(at), ...) on table would return 0.
  bool passesOver(const RuleTable& table, std::string_view key, size_t at);

 private:
  bool quietAt(size_t at);
  bool braceAt(size_t at) const;
  bool holdsAt(std::string_view literal, size_t at);
  std::string_view statement_;
  bool enabled_;
  // The quiet rests are learnt from the first rest asked about (at base_):
  // the walk asks about later rests only.
  bool learnt_ = false;
  size_t base_ = 0;
  size_t quietFrom_ = 0;
  size_t braceFrom_ = 0;
  bool upperReady_ = false;
};

inline int MATCHRULE(std::string_view key, std::string& line, const RuleTable& table, bool statement, bool upper) {
  return matchRule(key, line, table, statement, upper);
}

// Bound on the element steps of one attempt; an attempt that exceeds it
// counts as a mismatch.
inline constexpr long kMatchStepBudget = 1 << 16;

}  // namespace vx
