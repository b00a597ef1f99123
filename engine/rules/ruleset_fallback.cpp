// Link-time fallbacks for the built-in sets: the definitions in
// engine/rulesets/ replace these; without them the sets are empty.
#include "rules/ruleset.hpp"

namespace vx {

__attribute__((weak)) const RuleSet& standardRuleSet() {
  static const RuleSet s;
  return s;
}

__attribute__((weak)) const RuleSet& runtimeRuleSet() {
  static const RuleSet s;
  return s;
}

}  // namespace vx
