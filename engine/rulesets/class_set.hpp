// The directive texts of the class-syntax rule set, in table order (the set
// itself is vx::classRuleSet() of rules/ruleset.hpp). Every translate is an
// #xtranslate and every command an #xcommand.
#pragma once

#include <span>

namespace vx::rulesets {

std::span<const char* const> classDefineTexts();     // 47 #define texts
std::span<const char* const> classTranslateTexts();  // 21 #xtranslate texts
std::span<const char* const> classCommandTexts();    // 67 #xcommand texts

}  // namespace vx::rulesets
