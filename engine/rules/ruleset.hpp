// Built-in rule sets: the hand-over point between the rule sets, written as
// directive text in engine/rulesets/, and the rule tables that load them.
//
// Each set is compiled once per process (on first use) with compileRule()
// and compileDefine() below; loading a set appends its shared, immutable
// entries to the tables.
#pragma once

#include <string_view>
#include <vector>

#include "rules/rule.hpp"

namespace vx {

struct RuleSet {
  std::vector<RulePtr> defines;
  std::vector<RulePtr> translates;
  std::vector<RulePtr> commands;
};

// Defined in engine/rulesets/.
const RuleSet& standardRuleSet();  // 41 defines, 238 commands
const RuleSet& runtimeRuleSet();   // 11 translates, 41 commands
const RuleSet& classRuleSet();     // 47 defines, 21 translates, 67 commands
const RuleSet& fiveWinRuleSet();   // 311 defines, 4 translates, 131 commands

// Compiles the text of one #command / #translate directive (the text after
// the directive word). Returns the rule, or nothing after a reported pattern
// error; throws xrt::Break when the compile is abandoned.
// site: where the directive was met (kept as the rule's provenance).
std::optional<Rule> compileRule(std::string_view text, bool exact, bool upper = true, RuleSite site = {});

// Builds the entry pair of a #define from the text after "#define".
// *name receives the define's name (empty when the text holds none).
Rule compileDefine(std::string_view text, std::string* name = nullptr, RuleSite site = {});

}  // namespace vx
