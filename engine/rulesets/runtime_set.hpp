// The directive texts of the run-time statement set, rules 1..52 in table
// order (the set itself is vx::runtimeRuleSet() of rules/ruleset.hpp).
#pragma once

#include <span>

#include "rulesets/builtin_compile.hpp"

namespace vx::rulesets {

std::span<const RuleText> runtimeRuleTexts();

}  // namespace vx::rulesets
