/*
 * Turns the match and result halves of a rule into array-literal text by way of their positional
 * arrays.
 */
#include "entry_arrays.hpp"

#include "rules/convert.hpp"
#include "rulesets/array_literal.hpp"

namespace vx::testing {

std::string ruleEntryText(const RuleEntry& e) { return rulesets::formatArrayLiteral(ruleEntryToArray(e)); }
std::string resultEntryText(const ResultEntry& e) { return rulesets::formatArrayLiteral(resultEntryToArray(e)); }

}  // namespace vx::testing
