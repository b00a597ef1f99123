// Compiling the built-in rule sets from their directive text.
//
// Each set is written as the text of its directives and compiled once per
// process by the rule compiler; the few entries the compiler cannot produce
// are built as data. A directive of a built-in set that fails to compile is
// a defect of the set, reported by BuiltinRuleError.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "rules/rule.hpp"
#include "rules/ruleset.hpp"

namespace vx::rulesets {

enum class RuleKind { translate, xtranslate, command, xcommand };

struct RuleText {
  RuleKind kind;
  const char* text;  // the directive's argument: everything after its word
};

struct BuiltinRuleError : std::logic_error {
  using std::logic_error::logic_error;
};

inline bool isExactKind(RuleKind k) { return k == RuleKind::xtranslate || k == RuleKind::xcommand; }
inline bool isTranslateKind(RuleKind k) { return k == RuleKind::translate || k == RuleKind::xtranslate; }

// Compiles one directive of a built-in set; setName and position identify it
// in the error.
Rule compileBuiltinRule(std::string_view setName, int position, std::string_view text, bool exact);

// Lays out one table of a set: entry k holds the key of texts[k] (a #define
// text when defines, else a directive text), built by build(k + 1).
std::vector<BuiltinEntry> layOutTable(std::span<const char* const> texts, BuiltinEntry::Builder build, bool defines);

// Lays out the translates and commands of a list of directives of both
// kinds: each is built by build(its 1-based position in the list).
void layOutRules(std::span<const RuleText> texts, BuiltinEntry::Builder build, BuiltinSet& set);

// Ends the first load of a set: the tokenizer's array-prefix flag is left as
// compiling last, the set's last directive, sets it (what compiling the
// whole set at its first load left).
void settleArrayPrefix(const BuiltinEntry& last);

// A result that removes what it matched. valueSlots < 0: { NIL, NIL, NIL };
// otherwise no items and a value vector of that many slots.
ResultEntry removingResult(int valueSlots = -1);

// The number of value-carrying markers of a rule (its highest marker number).
int markerCount(const RuleEntry& match);

// Builders for entries held as data.
MatchMarker literalMarker(int id, int level, std::string anchor);
MatchMarker valueMarker(int id, int level, std::optional<std::string> anchor, char type,
                        std::optional<std::vector<std::string>> words = std::nullopt);
ResultItem literalItem(int group, std::string text);
ResultItem markerItem(int group, int marker, int kind);

}  // namespace vx::rulesets
