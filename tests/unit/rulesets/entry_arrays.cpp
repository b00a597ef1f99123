#include "entry_arrays.hpp"

#include <vector>

#include "rulesets/array_literal.hpp"

namespace vx::testing {
namespace {

xrt::Value optString(const std::optional<std::string>& s) {
  return s ? xrt::Value::string(*s) : xrt::Value();
}

xrt::Value markerArray(const MatchMarker& m) {
  xrt::Value words;
  if (m.words) {
    std::vector<xrt::Value> w;
    for (const std::string& s : *m.words) w.push_back(xrt::Value::string(s));
    words = xrt::Value::array(std::move(w));
  }
  return xrt::Value::array({
      xrt::Value::integer(m.id),
      xrt::Value::integer(m.level),
      optString(m.anchor),
      m.type == kLiteral ? xrt::Value() : xrt::Value::string(std::string(1, m.type)),
      words,
  });
}

}  // namespace

xrt::Value ruleEntryArray(const RuleEntry& e) {
  xrt::Value markers;
  if (!e.markersNil) {
    std::vector<xrt::Value> v;
    for (const MatchMarker& m : e.markers) v.push_back(markerArray(m));
    markers = xrt::Value::array(std::move(v));
  }
  return xrt::Value::array({xrt::Value::string(e.key), markers, xrt::Value::logical(e.exact)});
}

xrt::Value resultEntryArray(const ResultEntry& e) {
  xrt::Value items, kinds, values;
  if (!e.itemsNil) {
    std::vector<xrt::Value> it, k;
    for (const ResultItem& item : e.items) {
      it.push_back(xrt::Value::array({xrt::Value::integer(item.group),
                                      item.isMarker ? xrt::Value::integer(item.marker)
                                                    : xrt::Value::string(item.text)}));
      k.push_back(xrt::Value::integer(item.kind));
    }
    items = xrt::Value::array(std::move(it));
    kinds = xrt::Value::array(std::move(k));
  }
  if (!e.valuesNil) values = xrt::Value::array(std::vector<xrt::Value>(e.valueSlots));
  return xrt::Value::array({items, kinds, values});
}

std::string ruleEntryText(const RuleEntry& e) { return rulesets::formatArrayLiteral(ruleEntryArray(e)); }
std::string resultEntryText(const ResultEntry& e) { return rulesets::formatArrayLiteral(resultEntryArray(e)); }

}  // namespace vx::testing
