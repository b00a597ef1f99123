// Rule entries as the positional arrays scripts and the rule export see:
// rule entry { cKey, aMarkers, lExact }, result entry { aItems, aKinds,
// aValues }, written in the array-literal notation for comparison.
#pragma once

#include <string>

#include "rules/rule.hpp"
#include "xrt/value.hpp"

namespace vx::testing {

xrt::Value ruleEntryArray(const RuleEntry& e);
xrt::Value resultEntryArray(const ResultEntry& e);

// Both entries in array-literal notation.
std::string ruleEntryText(const RuleEntry& e);
std::string resultEntryText(const ResultEntry& e);

}  // namespace vx::testing
