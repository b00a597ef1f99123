// The define compiler: the text after "#define" into a define entry pair.
#include <string>
#include <vector>

#include "pp/chars.hpp"
#include "pp/tokenizer.hpp"
#include "rules/ruleset.hpp"

namespace vx {
namespace {

ResultItem literalItem(std::string text) {
  ResultItem it;
  it.text = std::move(text);
  it.kind = kKindLiteral;
  return it;
}

// The first token of a #define text (its name, trailing blanks included)
// and the text after it.
std::string_view splitName(std::string_view text, std::string& token) {
  std::string_view rest = trimLeft(text);
  size_t used = nextToken(rest, token);
  // With no token nothing is cut off: remove_prefix must not be given more than the length of
  // rest.
  if (used == std::string_view::npos) used = 0;
  rest.remove_prefix(used);
  return rest;
}

}  // namespace

// Splits the text as compileDefine does, so the result equals the match.key of the rule compiled
// from the same text.
std::string defineKey(std::string_view text) {
  std::string token;
  splitName(text, token);
  return std::string(trimRight(token));
}

// Splits off the name, then compiles either a parameter list or a constant. "ADD(x,y) x+y" gives
// the markers "(" with id 1, "," with id 2 and a closing ")", and the result items marker 1, "+",
// marker 2 with two value slots.
Rule compileDefine(std::string_view text, std::string* nameOut, RuleSite site) {
  std::string token;
  std::string_view rest = splitName(text, token);
  std::string name(trimRight(token));
  if (nameOut) *nameOut = name;

  Rule rule;
  rule.match.key = name;
  rule.match.exact = true;
  auto source = std::make_shared<RuleSource>();
  source->site = std::move(site);
  std::string_view definition = rest;
  // The first ")" ends the parameter list; without one, the text is taken as a constant.
  size_t closeParen = definition.find(')');
  // A parameter list opens right after the name; "NAME (1+2)" is a constant
  // whose value starts with a parenthesis, as in box.ch's B_SINGLE.
  const bool paramsFollow = token.size() == name.size();
  if (paramsFollow && !definition.empty() && definition.front() == '(' && closeParen != std::string_view::npos) {
    std::string_view list = trimBoth(definition.substr(1, closeParen - 1));
    std::string_view value = trimLeft(definition.substr(closeParen + 1));
    std::vector<std::string> params;
    if (!list.empty()) {
      size_t start = 0;
      while (true) {
        size_t comma = list.find(',', start);
        params.emplace_back(trimBoth(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
      }
    }
    source->names = params;
    auto& m = rule.match.markers;
    // Each parameter is anchored by the character before it: "(" for the first, "," for the later
    // ones. The closing ")" has id 0, as does "(" when there are no parameters, since neither
    // captures a value.
    if (params.empty()) {
      m.push_back({0, 0, std::string("("), kLiteral, std::nullopt});
    } else {
      m.push_back({1, 0, std::string("("), kRegular, std::nullopt});
      for (size_t k = 2; k <= params.size(); ++k) m.push_back({static_cast<int>(k), 0, std::string(","), kRegular, std::nullopt});
    }
    m.push_back({0, 0, std::string(")"), kLiteral, std::nullopt});
    if (!value.empty()) {
      auto& r = rule.result;
      r.itemsNil = false;
      r.valuesNil = false;
      r.valueSlots = params.size();
      if (params.empty()) {
        r.items.push_back(literalItem(std::string(value)));
      } else {
        std::string tok;
        while (!value.empty()) {
          size_t n = nextToken(value, tok);
          // A token of no length would leave value as long as before and the loop would not end.
          if (n == std::string_view::npos || n == 0) break;
          value.remove_prefix(n);
          std::string_view bare = trimRight(tok);
          // Numbered from 1 to agree with the marker ids above, which leaves 0 for "no parameter".
          // Names are compared with case, and the first equal one wins.
          int param = 0;
          for (size_t k = 0; k < params.size(); ++k)
            if (params[k] == bare) {
              param = static_cast<int>(k) + 1;
              break;
            }
          if (param > 0) {
            ResultItem it;
            it.isMarker = true;
            it.marker = param;
            it.kind = kKindRegular;
            r.items.push_back(it);
          } else if (!bare.empty()) {
            r.items.push_back(literalItem(std::string(bare)));
          }
        }
      }
    }
  } else if (!definition.empty()) {
    rule.result.itemsNil = false;
    // The constant is kept as one literal and not split into tokens, as there are no parameters to
    // look for in it.
    rule.result.items.push_back(literalItem(std::string(definition)));
    rule.result.valuesNil = true;
  }
  rule.source = std::move(source);
  return rule;
}

}  // namespace vx
