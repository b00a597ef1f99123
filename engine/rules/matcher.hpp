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

inline int MATCHRULE(std::string_view key, std::string& line, const RuleTable& table, bool statement, bool upper) {
  return matchRule(key, line, table, statement, upper);
}

// Bound on the element steps of one attempt; an attempt that exceeds it
// counts as a mismatch.
inline constexpr long kMatchStepBudget = 1 << 16;

}  // namespace vx
