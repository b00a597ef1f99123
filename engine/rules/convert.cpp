/*
 * Turns rule and result entries into nested positional arrays and back. Writing puts a default
 * Value wherever a list, anchor, type or word list is absent, so absence stays distinct from an
 * empty array. Reading tests sizes before it indexes and gives up the whole entry at the first
 * misfit it checks for. The table functions apply this entry by entry, pairing rules and results
 * by index.
 */
#include "rules/convert.hpp"

using xrt::Value;

namespace vx {
namespace {

Value str(const std::string& s) { return Value::string(s); }
Value num(long n) { return Value::integer(n); }

Value wordsToArray(const std::vector<std::string>& w) {
  std::vector<Value> items;
  items.reserve(w.size());
  for (const auto& s : w) items.push_back(str(s));
  return Value::array(std::move(items));
}

// Null stands for "not an array", so callers test the type and reach the items in one step.
const std::vector<Value>* asArray(const Value& v) { return v.isArray() ? &v.items() : nullptr; }

}  // namespace

Value ruleEntryToArray(const RuleEntry& r) {
  Value markers;
  if (!r.markersNil) {
    std::vector<Value> ms;
    ms.reserve(r.markers.size());
    for (const auto& m : r.markers) {
      ms.push_back(Value::array({num(m.id), num(m.level), m.anchor ? str(*m.anchor) : Value(),
                                 m.type ? str(std::string(1, m.type)) : Value(),
                                 m.words ? wordsToArray(*m.words) : Value()}));
    }
    markers = Value::array(std::move(ms));
  }
  return Value::array({str(r.key), markers, Value::logical(r.exact)});
}

Value resultEntryToArray(const ResultEntry& r) {
  Value items, kinds, values;
  if (!r.itemsNil) {
    std::vector<Value> is, ks;
    for (const auto& it : r.items) {
      // The type of the second element tells the two sorts of item apart: a number is a marker, a
      // string is literal text. The reader chooses by that same test.
      is.push_back(Value::array({num(it.group), it.isMarker ? num(it.marker) : str(it.text)}));
      ks.push_back(num(it.kind));
    }
    items = Value::array(std::move(is));
    kinds = Value::array(std::move(ks));
  }
  // Only the number of slots is carried: valueSlots 2 becomes an array of length 2, and reading it
  // back takes just the length.
  if (!r.valuesNil) values = Value::newArray(r.valueSlots);
  return Value::array({items, kinds, values});
}

std::optional<RuleEntry> ruleEntryFromArray(const Value& in) {
  const auto* a = asArray(in.deref());
  if (!a || a->size() < 3 || !(*a)[0].isString()) return std::nullopt;
  RuleEntry r;
  r.key = (*a)[0].str();
  // Anything but a logical here reads as false; it does not reject the entry.
  r.exact = (*a)[2].isLogical() && (*a)[2].asLogical();
  const Value& ms = (*a)[1];
  if (ms.isNil()) {
    r.markersNil = true;
    return r;
  }
  const auto* list = asArray(ms);
  if (!list) return std::nullopt;
  for (const Value& mv : *list) {
    const auto* m = asArray(mv);
    if (!m || m->size() < 5 || !(*m)[0].isNumber() || !(*m)[1].isNumber()) return std::nullopt;
    MatchMarker mk;
    mk.id = static_cast<int>((*m)[0].toInt());
    mk.level = static_cast<int>((*m)[1].toInt());
    if ((*m)[2].isString()) mk.anchor = (*m)[2].str();
    // Only the first character counts; an empty string leaves the type as constructed.
    if ((*m)[3].isString() && !(*m)[3].str().empty()) mk.type = (*m)[3].str()[0];
    if (const auto* w = asArray((*m)[4])) {
      // Made before the loop, so that an empty array gives a word list that is present but empty.
      // Elements that are not strings are dropped.
      mk.words.emplace();
      for (const Value& s : *w)
        if (s.isString()) mk.words->push_back(s.str());
    }
    r.markers.push_back(std::move(mk));
  }
  return r;
}

std::optional<ResultEntry> resultEntryFromArray(const Value& in) {
  const auto* a = asArray(in.deref());
  if (!a || a->size() < 3) return std::nullopt;
  ResultEntry r;
  if (const auto* items = asArray((*a)[0])) {
    const auto* kinds = asArray((*a)[1]);
    r.itemsNil = false;
    for (size_t i = 0; i < items->size(); ++i) {
      const auto* it = asArray((*items)[i]);
      if (!it || it->size() < 2) return std::nullopt;
      ResultItem ri;
      ri.group = static_cast<int>((*it)[0].toInt());
      if ((*it)[1].isNumber()) {
        ri.isMarker = true;
        ri.marker = static_cast<int>((*it)[1].toInt());
      } else if ((*it)[1].isString()) {
        ri.text = (*it)[1].str();
      }
      // kinds may be absent or shorter than items: with three items and two kinds, the third item
      // gets kKindLiteral.
      ri.kind = (kinds && i < kinds->size()) ? static_cast<int>((*kinds)[i].toInt()) : kKindLiteral;
      r.items.push_back(std::move(ri));
    }
  }
  if (const auto* values = asArray((*a)[2])) {
    r.valuesNil = false;
    r.valueSlots = values->size();
  }
  return r;
}

Value tableRulesToArray(const RuleTable& t) {
  std::vector<Value> out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) out.push_back(ruleEntryToArray(t.at(i).match));
  return Value::array(std::move(out));
}

Value tableResultsToArray(const RuleTable& t) {
  std::vector<Value> out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) out.push_back(resultEntryToArray(t.at(i).result));
  return Value::array(std::move(out));
}

bool tableFromArrays(RuleTable& t, const Value& rules, const Value& results) {
  const auto* rs = asArray(rules.deref());
  const auto* xs = asArray(results.deref());
  if (!rs || !xs || rs->size() != xs->size()) return false;
  // Entries are gathered here first, because a misfit in a late pair must return before t is
  // cleared.
  std::vector<RulePtr> entries;
  for (size_t i = 0; i < rs->size(); ++i) {
    auto m = ruleEntryFromArray((*rs)[i]);
    auto r = resultEntryFromArray((*xs)[i]);
    if (!m || !r) return false;
    entries.push_back(shareRule(Rule{std::move(*m), std::move(*r)}));
  }
  t.clear();
  t.appendAll(entries);
  return true;
}

}  // namespace vx
