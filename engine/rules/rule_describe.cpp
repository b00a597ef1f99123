/*
 * Writes compiled rules back as readable text and traces where they came from. Pattern text grows
 * from the inside out: a marker takes its name from the rule's source, an element sets its anchor
 * before the marker, and a walk over the elements rebuilds the square brackets from their signed
 * levels. An origin is sought among the built-in entries first, then read from the rule's recorded
 * site and its chain of emitters. The only state kept between calls is the table of built-in
 * places.
 */
#include "rules/rule_describe.hpp"

#include <unordered_map>
#include <vector>

#include "rules/ruleset.hpp"

namespace vx {
namespace {

int absLevel(int l) { return l < 0 ? -l : l; }

std::string markerForm(const Rule& rule, const MatchMarker& m) {
  const std::string name = markerName(rule, m.number());
  switch (m.type) {
    case kList: return "<" + name + ",...>";
    case kWild: return "<*" + name + "*>";
    case kExtended: return "<(" + name + ")>";
    case kRestricted: {
      // Marker x with the words ON and OFF reads <x: ON, OFF>; without a word list it reads <x:>.
      std::string s = "<" + name + ":";
      if (m.words)
        for (size_t i = 0; i < m.words->size(); ++i) s += (i ? ", " : " ") + (*m.words)[i];
      return s + ">";
    }
    default: return "<" + name + ">";
  }
}

std::string elementOnly(const Rule& rule, const MatchMarker& m) {
  if (m.type == kLiteral) return m.anchor ? *m.anchor : std::string();
  // "(" reads tight to its marker, as in NAME(<a>, <b>).
  std::string s = m.anchor ? *m.anchor + (*m.anchor == "(" ? "" : " ") : std::string();
  return s + markerForm(rule, m);
}

// Elements first..last (0-based, inclusive) with their brackets, the depth
// counted from base.
std::string elementsText(const Rule& rule, size_t first, size_t last, int base) {
  const auto& mk = rule.match.markers;
  std::string out;
  int depth = base;
  // No space follows an opening bracket or precedes a comma or closing parenthesis, so a parameter
  // list joins up as (<a>, <b>).
  auto add = [&](const std::string& piece) {
    const bool tight = !piece.empty() && (piece[0] == ',' || piece[0] == ')');
    if (!out.empty() && out.back() != '[' && !tight) out += ' ';
    out += piece;
  };
  for (size_t i = first; i <= last && i < mk.size(); ++i) {
    const int l = mk[i].level;
    // The depth that may stay open before this element. A positive level starts a new clause and
    // so closes an earlier one of equal depth: levels 0, 1, 1 read a [b] [c], while 0, 1, -1 read
    // a [b c].
    const int want = l > 0 ? l - 1 : absLevel(l);
    while (depth > want && depth > base) {
      out += ']';
      --depth;
    }
    if (l > 0) {
      while (depth < l - 1) {
        add("[");
        ++depth;
      }
      add("[");
      depth = l;
    }
    add(elementOnly(rule, mk[i]));
  }
  while (depth > base) {
    out += ']';
    --depth;
  }
  return out;
}

struct BuiltinPlace {
  const char* set;
  char table;
  size_t position;
};

// Every entry of the built-in sets, by identity: built once, when a
// provenance is first asked for.
const std::unordered_map<const Rule*, BuiltinPlace>& builtinPlaces() {
  // The sets are read in their compiled form, so the first call pays for compiling every built-in
  // rule.
  static const auto places = [] {
    std::unordered_map<const Rule*, BuiltinPlace> m;
    auto add = [&](const char* name, const RuleSet& set) {
      for (size_t i = 0; i < set.defines.size(); ++i) m.emplace(set.defines[i].get(), BuiltinPlace{name, 'D', i + 1});
      for (size_t i = 0; i < set.translates.size(); ++i)
        m.emplace(set.translates[i].get(), BuiltinPlace{name, 'T', i + 1});
      for (size_t i = 0; i < set.commands.size(); ++i) m.emplace(set.commands[i].get(), BuiltinPlace{name, 'C', i + 1});
    };
    add("standard", standardRuleSet());
    add("run-time", runtimeRuleSet());
    add("class-syntax", classRuleSet());
    add("FiveWin", fiveWinRuleSet());
    return m;
  }();
  return places;
}

std::string originAt(const RulePtr& rule, int depth) {
  if (!rule) return "unknown";
  const auto& places = builtinPlaces();
  // The lookup goes by object, not by value: a rule that merely equals a built-in one is not found
  // here and reports its own site.
  if (auto it = places.find(rule.get()); it != places.end())
    return std::string(it->second.set) + " " + tableName(it->second.table) + " " + std::to_string(it->second.position);
  if (!rule->source) return "rule tables set from arrays";
  const RuleSite& site = rule->source->site;
  std::string where;
  if (!site.file.empty())
    where = site.file + (site.line > 0 ? " line " + std::to_string(site.line) : std::string());
  else if (site.line > 0)
    where = "script line " + std::to_string(site.line);
  else
    where = "predefined";
  // Counting from depth 0, up to four emitters are followed by their own origin; a fifth still
  // shows its table and position, then (...).
  if (site.emitter) {
    where += ", emitted by ";
    where += tableName(site.emitterTable);
    where += " " + std::to_string(site.emitterIndex);
    // An emitter's own origin, a few levels deep (emitters can chain).
    where += depth < 4 ? " (" + originAt(site.emitter, depth + 1) + ")" : std::string(" (...)");
  }
  return where;
}

}  // namespace

const char* tableName(char table) {
  switch (table) {
    case 'D': return "define";
    case 'T': return "translate";
    case 'C': return "command";
    default: return "rule";
  }
}

std::string markerName(const Rule& rule, int number) {
  if (rule.source && number >= 1 && static_cast<size_t>(number) <= rule.source->names.size() &&
      !rule.source->names[static_cast<size_t>(number) - 1].empty())
    return rule.source->names[static_cast<size_t>(number) - 1];
  return std::to_string(number);
}

std::string patternText(const Rule& rule) {
  std::string out = rule.match.key;
  if (rule.match.markers.empty()) return out;
  std::string rest = elementsText(rule, 0, rule.match.markers.size() - 1, 0);
  // A define's parameter list reads as written: NAME(a, b).
  if (!rest.empty() && rest[0] != '(') out += ' ';
  return out + rest;
}

std::string clauseText(const Rule& rule, size_t element) {
  const auto& mk = rule.match.markers;
  if (element < 1 || element > mk.size()) return {};
  size_t i = element - 1;
  const int L = absLevel(mk[i].level);
  if (L == 0) return elementOnly(rule, mk[i]);
  size_t first = i;
  while (first > 0 && mk[first].level != L) --first;
  size_t last = first;
  while (last + 1 < mk.size()) {
    const int l = mk[last + 1].level;
    // Only an element of a deeper clause, or a further element of this one, extends the range.
    // With levels 0, 1, 2, -2, -1, 1, asking for element 5 walks back to element 2 and stops
    // before element 6, giving [b [c d] e].
    if ((l >= 0 && l <= L) || (l < 0 && -l < L)) break;
    ++last;
  }
  // Starting at L - 1 leaves out the brackets of the enclosing clauses, so only this clause and
  // those nested in it are bracketed.
  return elementsText(rule, first, last, L - 1);
}

std::string elementText(const Rule& rule, size_t element) {
  const auto& mk = rule.match.markers;
  if (element < 1 || element > mk.size()) return {};
  return elementOnly(rule, mk[element - 1]);
}

std::string ruleOrigin(const RulePtr& rule) { return originAt(rule, 0); }

}  // namespace vx
