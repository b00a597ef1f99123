// What a rule needs to find in a line before an attempt can succeed: the
// anchors of its mandatory elements. A line that lacks one of them cannot
// take the rule, so the matcher may leave the rule untried (matcher.cpp
// decides when that changes nothing else).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/rule.hpp"

namespace vx {

struct RuleFilter {
  // Anchors (in capitals) every successful attempt reads as a token of the
  // line; empty when the rule gives no such guarantee.
  std::vector<std::string> literals;
};

RuleFilter ruleFilter(const Rule& rule);

// False when upperLine (a line in capitals) lacks one of the filter's
// literals as a token, so no attempt of the rule can succeed on it.
bool filterAdmits(const RuleFilter& filter, std::string_view upperLine);

}  // namespace vx
