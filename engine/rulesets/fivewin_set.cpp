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

RuleSet buildFiveWinSet() {
  RuleSet set;
  set.defines.reserve(std::size(kFiveWinDefines));
  for (const char* text : kFiveWinDefines) set.defines.push_back(shareRule(compileDefine(text)));
  int position = 0;
  for (const RuleText& rt : kFiveWinRules) {
    ++position;
    Rule r = compileBuiltinRule(kSetName, position, rt.text, isExactKind(rt.kind));
    normaliseFiveWinResult(r);
    (isTranslateKind(rt.kind) ? set.translates : set.commands).push_back(shareRule(std::move(r)));
  }
  return set;
}

}  // namespace

std::span<const char* const> fiveWinDefineTexts() { return kFiveWinDefines; }
std::span<const RuleText> fiveWinRuleTexts() { return kFiveWinRules; }

}  // namespace rulesets

const RuleSet& fiveWinRuleSet() {
  static const RuleSet set = rulesets::buildFiveWinSet();
  return set;
}

}  // namespace vx
