// The standard rule set: the Set() number defines and the standard commands,
// each rewritten into calls of the runtime's functions.
#include <array>

#include "rules/ruleset.hpp"
#include "rulesets/builtin_compile.hpp"
#include "rulesets/standard_set.hpp"

namespace vx {
namespace rulesets {
namespace {

constexpr std::string_view kSetName = "standard";

// Defines 1..39: a name and its value, one literal result item each.
struct ValueDefine {
  const char* name;
  const char* value;
};
constexpr std::array<ValueDefine, 39> kValueDefines = {{
    {"_SET_EXACT", "1"},        {"_SET_FIXED", "2"},       {"_SET_DECIMALS", "3"},
    {"_SET_DATEFORMAT", "4"},   {"_SET_EPOCH", "5"},       {"_SET_PATH", "6"},
    {"_SET_DEFAULT", "7"},      {"_SET_EXCLUSIVE", "8"},   {"_SET_SOFTSEEK", "9"},
    {"_SET_UNIQUE", "10"},      {"_SET_DELETED", "11"},    {"_SET_CANCEL", "12"},
    {"_SET_DEBUG", "13"},       {"_SET_TYPEAHEAD", "14"},  {"_SET_COLOR", "15"},
    {"_SET_CURSOR", "16"},      {"_SET_CONSOLE", "17"},    {"_SET_ALTERNATE", "18"},
    {"_SET_ALTFILE", "19"},     {"_SET_DEVICE", "20"},     {"_SET_EXTRA", "21"},
    {"_SET_EXTRAFILE", "22"},   {"_SET_PRINTER", "23"},    {"_SET_PRINTFILE", "24"},
    {"_SET_MARGIN", "25"},      {"_SET_BELL", "26"},       {"_SET_CONFIRM", "27"},
    {"_SET_ESCAPE", "28"},      {"_SET_INSERT", "29"},     {"_SET_EXIT", "30"},
    {"_SET_INTENSITY", "31"},   {"_SET_SCOREBOARD", "32"}, {"_SET_DELIMITERS", "33"},
    {"_SET_DELIMCHARS", "34"},  {"_SET_WRAP", "35"},       {"_SET_MESSAGE", "36"},
    {"_SET_MCENTER", "37"},     {"_SET_SCROLLBREAK", "38"},
    // Historically equal to _SET_SCROLLBREAK.
    {"_SET_COUNT", "38"},
}};

// The #define texts the define entries stand for, positions 1..41.
constexpr std::array<const char*, 41> kStandardDefines = {
    "_SET_EXACT 1",        "_SET_FIXED 2",       "_SET_DECIMALS 3",     "_SET_DATEFORMAT 4",
    "_SET_EPOCH 5",        "_SET_PATH 6",        "_SET_DEFAULT 7",      "_SET_EXCLUSIVE 8",
    "_SET_SOFTSEEK 9",     "_SET_UNIQUE 10",     "_SET_DELETED 11",     "_SET_CANCEL 12",
    "_SET_DEBUG 13",       "_SET_TYPEAHEAD 14",  "_SET_COLOR 15",       "_SET_CURSOR 16",
    "_SET_CONSOLE 17",     "_SET_ALTERNATE 18",  "_SET_ALTFILE 19",     "_SET_DEVICE 20",
    "_SET_EXTRA 21",       "_SET_EXTRAFILE 22",  "_SET_PRINTER 23",     "_SET_PRINTFILE 24",
    "_SET_MARGIN 25",      "_SET_BELL 26",       "_SET_CONFIRM 27",     "_SET_ESCAPE 28",
    "_SET_INSERT 29",      "_SET_EXIT 30",       "_SET_INTENSITY 31",   "_SET_SCOREBOARD 32",
    "_SET_DELIMITERS 33",  "_SET_DELIMCHARS 34", "_SET_WRAP 35",        "_SET_MESSAGE 36",
    "_SET_MCENTER 37",     "_SET_SCROLLBREAK 38", "_SET_COUNT 38",
    "_SET_CH",
    "_DFSET(x, y) Set(_SET_DATEFORMAT, if(__SetCentury(), x, y))",
};

Rule valueDefine(const ValueDefine& d) {
  Rule r;
  r.match.key = d.name;
  r.match.exact = true;
  r.result.itemsNil = false;
  r.result.items = {literalItem(0, d.value)};
  r.result.valuesNil = false;
  return r;
}

// Defined, expanding to nothing.
Rule emptyDefine(const char* name) {
  Rule r;
  r.match.key = name;
  r.match.exact = true;
  r.result = removingResult();
  return r;
}

// _DFSET(x, y): the pseudo-function of the SET DATE commands, its expansion
// held token by token as a define with parameters holds it.
Rule dateFormatDefine() {
  Rule r;
  r.match.key = "_DFSET";
  r.match.exact = true;
  r.match.markers = {
      valueMarker(1, 0, "(", kRegular),
      valueMarker(2, 0, ",", kRegular),
      literalMarker(0, 0, ")"),
  };
  r.result.itemsNil = false;
  for (const char* token : {"Set", "(", "_SET_DATEFORMAT", ",", "if", "(", "__SetCentury", "(", ")", ","})
    r.result.items.push_back(literalItem(0, token));
  r.result.items.push_back(markerItem(0, 1, kKindRegular));
  r.result.items.push_back(literalItem(0, ","));
  r.result.items.push_back(markerItem(0, 2, kKindRegular));
  r.result.items.push_back(literalItem(0, ")"));
  r.result.items.push_back(literalItem(0, ")"));
  r.result.valuesNil = false;
  r.result.valueSlots = 2;
  return r;
}

// #command texts, table positions 1..238.
constexpr std::array<const char*, 238> kStandardCommands = {
#include "rulesets/standard_commands.inc"
};

constexpr size_t kTypeToFilePosition = 144;

// TYPE <(file)> [<print: TO PRINTER>] [TO FILE <(dest)>]: its result clause
// is driven by the mandatory file marker, which therefore carries the
// repeatable flag while staying at level 0 -- a form the compiler does not
// make from the text (it would turn the marker optional).
Rule typeToFileRule() {
  Rule r;
  r.match.key = "TYPE";
  r.match.exact = false;
  r.match.markers = {
      valueMarker(1001, 0, std::nullopt, kExtended),
      valueMarker(2, 1, std::nullopt, kRestricted, std::vector<std::string>{"TO PRINTER"}),
      literalMarker(1000, 1, "TO"),
      valueMarker(1003, -1, "FILE", kExtended),
  };
  r.result.itemsNil = false;
  r.result.items = {
      literalItem(0, "__TypeFile( "),
      markerItem(0, 1, kKindSmartString),
      literalItem(0, ", "),
      markerItem(0, 2, kKindLogify),
      literalItem(0, " ) "),
      literalItem(1, " ; COPY FILE "),
      markerItem(1, 1, kKindSmartString),
      literalItem(1, " TO "),
      markerItem(1, 3, kKindSmartString),
  };
  r.result.valuesNil = false;
  r.result.valueSlots = 3;
  return r;
}

// Result entries of the standard set: one that writes text carries a value
// vector of one slot per marker (empty when the rule has none); one that
// removes its statement is { NIL, NIL, NIL }.
void normaliseStandardResult(Rule& r) {
  if (r.result.itemsNil || r.result.items.empty()) {
    r.result = removingResult();
    return;
  }
  r.result.valuesNil = false;
  r.result.valueSlots = static_cast<size_t>(markerCount(r.match));
}

Rule standardDefine(size_t position) {
  if (position <= kValueDefines.size()) return valueDefine(kValueDefines[position - 1]);
  return position == kValueDefines.size() + 1 ? emptyDefine("_SET_CH") : dateFormatDefine();
}

Rule standardCommand(size_t position) {
  Rule r = position == kTypeToFilePosition
               ? typeToFileRule()
               : compileBuiltinRule(kSetName, static_cast<int>(position), kStandardCommands[position - 1], false);
  normaliseStandardResult(r);
  return r;
}

BuiltinSet layOutStandardSet() {
  BuiltinSet set;
  set.defines = layOutTable(kStandardDefines, standardDefine, true);
  set.commands = layOutTable(kStandardCommands, standardCommand, false);
  settleArrayPrefix(set.commands.back());  // the last directive of the set
  return set;
}

}  // namespace

std::span<const char* const> standardDefineTexts() { return kStandardDefines; }
std::span<const char* const> standardCommandTexts() { return kStandardCommands; }

}  // namespace rulesets

const BuiltinSet& standardBuiltins() {
  static const BuiltinSet set = rulesets::layOutStandardSet();
  return set;
}

const RuleSet& standardRuleSet() {
  static const RuleSet set = compileBuiltinSet(standardBuiltins());
  return set;
}

}  // namespace vx
