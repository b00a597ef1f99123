// Rule entries as the positional arrays scripts and the rule export see,
// written in the array-literal notation for comparison.
#pragma once

#include <string>

#include "rules/rule.hpp"

namespace vx::testing {

std::string ruleEntryText(const RuleEntry& e);
std::string resultEntryText(const ResultEntry& e);

}  // namespace vx::testing
