/*
 * Lays out built-in rule tables from directive texts and compiles single directives on demand,
 * turning compiler failures into errors that name the set, position and text. Laying out stores
 * each entry's key, builder and 1-based position, and the builder later uses that position to find
 * its text again. The small functions at the end assemble markers and results directly, for
 * entries not taken from compiled text.
 */
#include "rulesets/builtin_compile.hpp"

#include <algorithm>

#include "pp/tokenizer.hpp"
#include "rules/ruleset.hpp"
#include "xrt/error.hpp"

namespace vx::rulesets {
namespace {

std::string describe(std::string_view setName, int position, std::string_view text) {
  std::string s(setName);
  s += " rule ";
  s += std::to_string(position);
  s += " (";
  s += text;
  s += ")";
  return s;
}

}  // namespace

Rule compileBuiltinRule(std::string_view setName, int position, std::string_view text, bool exact) {
  std::optional<Rule> rule;
  // The compiler can fail in two ways, by throwing Break or by returning no rule; both end as
  // BuiltinRuleError.
  try {
    rule = compileRule(text, exact, true);
  } catch (const xrt::Break&) {
    throw BuiltinRuleError("built-in " + describe(setName, position, text) + " abandoned by the rule compiler");
  }
  if (!rule) throw BuiltinRuleError("built-in " + describe(setName, position, text) + " does not compile");
  return std::move(*rule);
}

std::vector<BuiltinEntry> layOutTable(std::span<const char* const> texts, BuiltinEntry::Builder build, bool defines) {
  std::vector<BuiltinEntry> table(texts.size());
  for (size_t k = 0; k < texts.size(); ++k)
    table[k].define(defines ? defineKey(texts[k]) : ruleKey(texts[k]), build, k + 1);
  return table;
}

void layOutRules(std::span<const RuleText> texts, BuiltinEntry::Builder build, BuiltinSet& set) {
  size_t translates = 0;
  // Counting first lets both tables be created at full size and their entries defined in place.
  for (const RuleText& rt : texts) translates += isTranslateKind(rt.kind) ? 1 : 0;
  set.translates = std::vector<BuiltinEntry>(translates);
  set.commands = std::vector<BuiltinEntry>(texts.size() - translates);
  size_t t = 0, c = 0;
  for (size_t k = 0; k < texts.size(); ++k) {
    BuiltinEntry& e = isTranslateKind(texts[k].kind) ? set.translates[t++] : set.commands[c++];
    // The position is the one in the joint list, not in the table: for translate, command,
    // translate the translates get 1 and 3 and the command gets 2.
    e.define(ruleKey(texts[k].text), build, k + 1);
  }
}

void settleArrayPrefix(const BuiltinEntry& last) { setArrayPrefix(last.arrayPrefixAfter()); }

ResultEntry removingResult(int valueSlots) {
  ResultEntry r;
  r.itemsNil = true;
  // A negative count means no value vector at all, which is distinct from 0, a vector without
  // slots.
  r.valuesNil = valueSlots < 0;
  r.valueSlots = valueSlots < 0 ? 0 : static_cast<size_t>(valueSlots);
  return r;
}

// Takes the highest number rather than counting markers, so numbers 1, 2, 2 give 2; without
// markers it is 0.
int markerCount(const RuleEntry& match) {
  int n = 0;
  for (const MatchMarker& m : match.markers) n = std::max(n, m.number());
  return n;
}

MatchMarker literalMarker(int id, int level, std::string anchor) {
  MatchMarker m;
  m.id = id;
  m.level = level;
  m.anchor = std::move(anchor);
  m.type = kLiteral;
  return m;
}

MatchMarker valueMarker(int id, int level, std::optional<std::string> anchor, char type,
                        std::optional<std::vector<std::string>> words) {
  MatchMarker m;
  m.id = id;
  m.level = level;
  m.anchor = std::move(anchor);
  m.type = type;
  m.words = std::move(words);
  return m;
}

ResultItem literalItem(int group, std::string text) {
  ResultItem it;
  it.group = group;
  it.text = std::move(text);
  it.kind = kKindLiteral;
  return it;
}

ResultItem markerItem(int group, int marker, int kind) {
  ResultItem it;
  it.group = group;
  it.isMarker = true;
  it.marker = marker;
  it.kind = kind;
  return it;
}

}  // namespace vx::rulesets
