// An observer of the matcher's attempts: what `vx --explain` and the
// "why not" answer are built from. The matcher reports to it only while one
// is installed (ppState().matchObserver); otherwise it costs a pointer test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/output.hpp"
#include "rules/tables.hpp"

namespace vx {

// Why an attempt of one rule failed.
struct MatchFailure {
  enum class Reason {
    Element,      // a mandatory element did not match
    Remainder,    // the statement goes on after the rule's last element
    TextAfterKey, // the rule has nothing after its key, the statement has
    Budget,       // the attempt ran out of steps
    Aborted,      // the expression scanner gave up on the line
  };
  Reason reason = Reason::Element;
  size_t element = 0;  // 1-based element that failed (Element), else 0
  std::string met;     // the text at that point (Element, Remainder, TextAfterKey)
  // The optional elements that failed at the place where the remainder
  // starts (Remainder), in pattern order: the likely misspelt clauses.
  std::vector<size_t> clauseElements;
};

class MatchObserver {
 public:
  virtual ~MatchObserver() = default;
  // A candidate whose key fits: table entry index (0-based), the key as
  // taken from the line and the text after it.
  virtual void tried(const RuleTable& table, size_t index, std::string_view key, std::string_view text) = 0;
  virtual void failed(const MatchFailure& failure) = 0;
  // The candidate matched: its values before the result generator reads them.
  virtual void matched(const std::vector<MatchValue>& values) = 0;
};

// Whether a rule's key fits a key taken from a line, as the matcher
// compares them (key in capitals for translates and commands).
bool ruleKeyMatches(const RuleEntry& rule, std::string_view key);

}  // namespace vx
