// The directive texts of the FiveWin rule set, in table order (the set itself
// is vx::fiveWinRuleSet() of rules/ruleset.hpp).
#pragma once

#include <span>

#include "rulesets/builtin_compile.hpp"

namespace vx::rulesets {

std::span<const char* const> fiveWinDefineTexts();  // 311 #define texts
std::span<const RuleText> fiveWinRuleTexts();       // 4 translates, then 131 commands

}  // namespace vx::rulesets
