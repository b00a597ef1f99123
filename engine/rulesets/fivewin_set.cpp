// The FiveWin rule set: the constants of the GUI library's headers and its
// commands, each rewritten into calls of the library's classes and functions,
// and window forms of a few console commands. The library itself is not part
// of the engine: these rules only produce the text that calls it.
#include <iterator>

#include "rules/ruleset.hpp"
#include "rulesets/builtin_compile.hpp"
#include "rulesets/fivewin_set.hpp"

namespace vx {
namespace rulesets {
namespace {

constexpr std::string_view kSetName = "FiveWin";

constexpr const char* kFiveWinDefines[] = {
#include "rulesets/fivewin_defines.inc"
};
static_assert(std::size(kFiveWinDefines) == 311);

constexpr RuleText kFiveWinRules[] = {
#include "rulesets/fivewin_commands.inc"
};
static_assert(std::size(kFiveWinRules) == 4 + 131);

// A rule without markers carries no value vector; one that removes what it
// matched is { NIL, NIL, NIL }.
void normaliseFiveWinResult(Rule& r) {
  if (r.result.itemsNil || r.result.items.empty()) {
    r.result = removingResult();
    return;
  }
  if (markerCount(r.match) == 0) {
    r.result.valuesNil = true;
    r.result.valueSlots = 0;
  }
}

Rule fiveWinDefine(size_t position) { return compileDefine(kFiveWinDefines[position - 1]); }

Rule fiveWinRule(size_t position) {
  const RuleText& rt = kFiveWinRules[position - 1];
  Rule r = compileBuiltinRule(kSetName, static_cast<int>(position), rt.text, isExactKind(rt.kind));
  normaliseFiveWinResult(r);
  return r;
}

BuiltinSet layOutFiveWinSet() {
  BuiltinSet set;
  set.defines = layOutTable(kFiveWinDefines, fiveWinDefine, true);
  layOutRules(kFiveWinRules, fiveWinRule, set);
  settleArrayPrefix(set.commands.back());  // the last directive of the set
  return set;
}

}  // namespace

std::span<const char* const> fiveWinDefineTexts() { return kFiveWinDefines; }
std::span<const RuleText> fiveWinRuleTexts() { return kFiveWinRules; }

}  // namespace rulesets

const BuiltinSet& fiveWinBuiltins() {
  static const BuiltinSet set = rulesets::layOutFiveWinSet();
  return set;
}

const RuleSet& fiveWinRuleSet() {
  static const RuleSet set = compileBuiltinSet(fiveWinBuiltins());
  return set;
}

}  // namespace vx
