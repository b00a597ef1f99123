// The run-time statement set: declarations and control statements rewritten
// into the line compiler's marker statements and interpreter calls.
#include <array>

#include "rules/ruleset.hpp"
#include "rulesets/builtin_compile.hpp"
#include "rulesets/runtime_set.hpp"

namespace vx {
namespace rulesets {
namespace {

constexpr std::string_view kSetName = "run-time";

constexpr auto kRuntimeRules = std::to_array<RuleText>({
#include "rulesets/runtime_rules.inc"
});

// ELSE and OTHERWISE: nothing follows the key, held as NIL markers.
constexpr size_t kElsePosition = 20;
constexpr size_t kOtherwisePosition = 25;

// A rule that removes what it matched keeps one value slot per marker but no
// items; a rule that writes text keeps the compiler's value vector.
void normaliseRuntimeResult(Rule& r) {
  if (r.result.itemsNil || r.result.items.empty()) r.result = removingResult(markerCount(r.match));
}

Rule runtimeRule(size_t position) {
  const RuleText& rt = kRuntimeRules[position - 1];
  Rule r = compileBuiltinRule(kSetName, static_cast<int>(position), rt.text, isExactKind(rt.kind));
  if (position == kElsePosition || position == kOtherwisePosition) {
    r.match.markers.clear();
    r.match.markersNil = true;
  }
  normaliseRuntimeResult(r);
  return r;
}

BuiltinSet layOutRuntimeSet() {
  BuiltinSet set;
  layOutRules(kRuntimeRules, runtimeRule, set);
  settleArrayPrefix(set.commands.back());  // the last directive of the set
  return set;
}

}  // namespace

std::span<const RuleText> runtimeRuleTexts() { return kRuntimeRules; }

}  // namespace rulesets

const BuiltinSet& runtimeBuiltins() {
  static const BuiltinSet set = rulesets::layOutRuntimeSet();
  return set;
}

const RuleSet& runtimeRuleSet() {
  static const RuleSet set = compileBuiltinSet(runtimeBuiltins());
  return set;
}

}  // namespace vx
