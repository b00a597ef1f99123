// The rule matcher (MATCHRULE).
#pragma once

#include <string>
#include <string_view>

#include "pp/ppstate.hpp"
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

// False when a call of matchRule on the define table with key and its
// candidates (table.candidates(key)) would surely apply nothing and change
// nothing: every candidate's key must be met whole and is another, and no
// trace or observer watches the call.
bool defineMayTake(std::string_view key, const RuleTable& table, const std::vector<uint32_t>& cands);

// The prefilter leaves lines longer than this alone (a runaway rewrite grows
// them): its scans of the line would cost more than the attempts they save.
inline constexpr size_t kFilteredLineLimit = 4096;

// The prefilter may leave candidates untried on a call of upper (a table
// read in capitals) on line: it is on, nothing traces the matcher, and the
// line is short enough for its scans to pay.
inline bool prefilterApplies(bool upper, std::string_view line) {
  const auto& st = ppState();
  return upper && st.bRulePrefilter && !st.matchObserver && !st.bDebugMatch && !st.bDebugExp &&
         line.size() <= kFilteredLineLimit;
}

inline int MATCHRULE(std::string_view key, std::string& line, const RuleTable& table, bool statement, bool upper) {
  return matchRule(key, line, table, statement, upper);
}

// Bound on the element steps of one attempt; an attempt that exceeds it
// counts as a mismatch.
inline constexpr long kMatchStepBudget = 1 << 16;

}  // namespace vx
