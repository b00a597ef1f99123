// The directive texts of the standard rule set, in table order (the set
// itself is vx::standardRuleSet() of rules/ruleset.hpp). Command position 144
// is held as data; its text is kept here for reference.
#pragma once

#include <span>

namespace vx::rulesets {

std::span<const char* const> standardDefineTexts();   // 41 #define texts
std::span<const char* const> standardCommandTexts();  // 238 #command texts

}  // namespace vx::rulesets
