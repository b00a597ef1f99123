// Conversion between the internal rule entries and the positional arrays
// that scripts, the rule export and tests see:
//   rule   { cKey, aMarkers, lExact }, marker { nId, nLevel, cAnchor, cType, aWords }
//   result { aItems, aKinds, aValues }, item { nGroup, xValue }
#pragma once

#include <optional>

#include "rules/rule.hpp"
#include "rules/tables.hpp"
#include "xrt/value.hpp"

namespace vx {

xrt::Value ruleEntryToArray(const RuleEntry& r);
xrt::Value resultEntryToArray(const ResultEntry& r);
// Nothing when the arrays do not have the documented shape.
std::optional<RuleEntry> ruleEntryFromArray(const xrt::Value& v);
std::optional<ResultEntry> resultEntryFromArray(const xrt::Value& v);

// A table as its two parallel arrays.
xrt::Value tableRulesToArray(const RuleTable& t);
xrt::Value tableResultsToArray(const RuleTable& t);
// Replaces the table by the entries of two parallel arrays; false (table
// unchanged) when they are not well-formed or differ in length.
bool tableFromArrays(RuleTable& t, const xrt::Value& rules, const xrt::Value& results);

}  // namespace vx
