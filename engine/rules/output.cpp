#include "rules/output.hpp"

#include "pp/chars.hpp"
#include "pp/ppstate.hpp"

namespace vx {

std::string quoteText(std::string_view s) {
  const bool dq = s.find('"') != std::string_view::npos;
  const bool sq = s.find('\'') != std::string_view::npos;
  const bool br = s.find(']') != std::string_view::npos;
  std::string out;
  if (dq && sq && br && (s.empty() || s[0] != '[')) {
    out = "[[";
    out += s;
    out += "]]";
  } else if (dq && sq) {
    out = "[";
    out += s;
    out += "]";
  } else if (dq) {
    out = "'";
    out += s;
    out += "'";
  } else {
    out = "\"";
    out += s;
    out += "\"";
  }
  return out;
}

std::string matchValueText(const MatchValue& v) {
  switch (v.kind) {
    case MatchValue::Nil: return "NIL";
    case MatchValue::Str: return v.str;
    case MatchValue::List: {
      std::string out = "{";
      for (size_t i = 0; i < v.list.size(); ++i) out += (i ? "," : "") + v.list[i];
      return out + "}";
    }
    case MatchValue::Rep: {
      std::string out = "{";
      for (size_t i = 0; i < v.reps.size(); ++i) out += (i ? "," : "") + matchValueText(v.reps[i]);
      return out + "}";
    }
  }
  return "";
}

char matchValueType(const MatchValue& v) {
  switch (v.kind) {
    case MatchValue::Nil: return 'U';
    case MatchValue::Str: return 'C';
    default: return 'A';
  }
}

namespace {

std::string macroText(std::string_view s) {
  s.remove_prefix(1);
  if (!s.empty() && s.back() == '.') s.remove_suffix(1);
  return std::string(s);
}

bool isMacro(std::string_view s) { return !s.empty() && s[0] == '&'; }

std::string smart(std::string_view s) {
  if (!s.empty() && oneOf(s[0], "('[\"")) return std::string(s);
  if (isMacro(s)) return macroText(s);
  return "\"" + std::string(trimRight(s)) + "\"";
}

std::string joinList(const std::vector<std::string>& list, std::string (*each)(std::string_view)) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ", ";
    out += each(list[i]);
  }
  return out;
}

std::string asIs(std::string_view s) { return std::string(s); }
std::string normal(std::string_view s) { return isMacro(s) ? macroText(s) : quoteText(trimRight(s)); }
std::string block(std::string_view s) { return "{||" + std::string(s) + "}"; }
std::string logical(std::string_view) { return ".T."; }

// A value seen as a list of strings: lists as they are, the occurrences of a
// repeatable marker flattened.
std::vector<std::string> flatten(const MatchValue& v) {
  std::vector<std::string> out;
  if (v.kind == MatchValue::List) return v.list;
  for (const auto& r : v.reps) {
    if (r.kind == MatchValue::Str) out.push_back(r.str);
    else if (r.kind == MatchValue::List) out.insert(out.end(), r.list.begin(), r.list.end());
  }
  return out;
}

void writeValue(std::string& out, const MatchValue& v, int kind) {
  if (v.kind == MatchValue::Nil) {
    if (kind == kKindDumbString) out += "\"\"";
    else if (kind == kKindLogify) out += ".F.";
    return;
  }
  if (v.kind == MatchValue::Str) {
    const std::string& s = v.str;
    switch (kind) {
      case kKindRegular: out += s; break;
      case kKindDumbString: out += quoteText(s); break;
      case kKindNormalString: out += isMacro(s) ? macroText(s) : quoteText(s); break;
      case kKindSmartString: out += smart(s); break;
      case kKindBlockify: out += block(s); break;
      case kKindLogify: out += isBlankText(s) ? ".F." : ".T."; break;
      default: break;
    }
    return;
  }
  std::vector<std::string> list = flatten(v);
  switch (kind) {
    case kKindRegular: out += joinList(list, asIs); break;
    case kKindDumbString: out += quoteText(joinList(list, asIs)); break;
    case kKindNormalString: out += joinList(list, normal); break;
    case kKindSmartString: out += joinList(list, smart); break;
    case kKindBlockify: out += joinList(list, block); break;
    case kKindLogify: out += joinList(list, logical); break;
    default: break;
  }
}

size_t valueCount(const MatchValue& v) {
  switch (v.kind) {
    case MatchValue::Nil: return 0;
    case MatchValue::Rep: return v.reps.size();
    default: return 1;
  }
}

// Removes and returns the first value of a slot.
MatchValue takeFirst(MatchValue& slot) {
  if (slot.kind != MatchValue::Rep) {
    MatchValue v = slot;
    slot = MatchValue{};
    return v;
  }
  MatchValue v = std::move(slot.reps.front());
  slot.reps.erase(slot.reps.begin());
  return v;
}

const MatchValue& slotOf(std::vector<MatchValue>& values, int m) {
  static const MatchValue nil;
  return (m >= 1 && static_cast<size_t>(m) <= values.size()) ? values[static_cast<size_t>(m) - 1] : nil;
}

void debugLine(const std::string& line) {
  consoleLine(line);
  waitKey();
}

// A trace line of values separated by one blank.
void debugValues(std::initializer_list<std::string> parts) {
  std::string line;
  for (const auto& p : parts) {
    if (!line.empty()) line += ' ';
    line += p;
  }
  debugLine(line);
}

std::string num(size_t n) { return std::to_string(n); }

std::string vectorText(const std::vector<MatchValue>& values) {
  std::string out = "{";
  for (size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + matchValueText(values[i]);
  return out + "}";
}

}  // namespace

std::string vxOut(const ResultEntry& result, std::vector<MatchValue>& values) {
  std::string out;
  vxOutTo(result, values, out);
  return out;
}

void vxOutTo(const ResultEntry& result, std::vector<MatchValue>& values, std::string& out) {
  if (result.itemsNil) return;
  // Room for the literal text and a value or two per marker, so that the
  // text seldom grows in steps.
  size_t room = out.size();
  for (const ResultItem& it : result.items) room += it.isMarker ? 16 : it.text.size();
  out.reserve(room);
  const bool trace = ppState().bDebugOut;
  const auto& items = result.items;
  size_t i = 0;
  while (i < items.size()) {
    const ResultItem& it = items[i];
    if (it.group <= 0) {
      if (trace) debugValues({num(i + 1), "Result:", out, "0", "0"});
      if (!it.isMarker) {
        out += it.text;
      } else {
        const MatchValue& v = slotOf(values, it.marker);
        if (trace) debugValues({"Outputing:", num(i + 1), matchValueText(v), "0", "0"});
        writeValue(out, v, it.kind);
        if (trace) debugValues({"Bottom: ", num(i + 1), matchValueText(v), "0", "0"});
      }
      ++i;
      continue;
    }
    const int g = it.group;
    size_t end = i;
    while (end < items.size() && items[end].group == g) ++end;
    size_t n = valueCount(slotOf(values, g));
    const MatchValue& driving = slotOf(values, g);
    if (trace) debugValues({num(i + 1), std::to_string(g), vectorText(values), std::string(1, matchValueType(driving)), num(n)});
    if (n == 0 || static_cast<size_t>(g) > values.size()) {
      if (trace) debugValues({"Skipping other dependants"});
      i = end;
      continue;
    }
    const MatchValue copy = values[static_cast<size_t>(g) - 1];
    while (n > 0) {
      std::vector<std::pair<int, MatchValue>> taken;
      for (size_t k = i; k < end; ++k) {
        const ResultItem& ci = items[k];
        if (trace) debugValues({num(k + 1), "Result:", out, num(i + 1), num(n)});
        if (!ci.isMarker) {
          out += ci.text;
          continue;
        }
        const MatchValue* again = nullptr;
        for (const auto& t : taken)
          if (t.first == ci.marker) again = &t.second;
        if (again) {
          if (trace) debugValues({"Outputing:", num(k + 1), matchValueText(*again), num(i + 1), num(n)});
          writeValue(out, *again, ci.kind);
          if (trace) debugValues({"Bottom: ", num(k + 1), matchValueText(*again), num(i + 1), num(n)});
          continue;
        }
        if (ci.marker < 1 || static_cast<size_t>(ci.marker) > values.size()) break;
        MatchValue& slot = values[static_cast<size_t>(ci.marker) - 1];
        if (valueCount(slot) < n) break;
        MatchValue v = takeFirst(slot);
        if (slot.kind == MatchValue::Rep && slot.reps.size() > n - 1) slot.reps.resize(n - 1);
        if (trace) debugValues({"Outputing:", num(k + 1), matchValueText(v), num(i + 1), num(n)});
        writeValue(out, v, ci.kind);
        if (trace) debugValues({"Bottom: ", num(k + 1), matchValueText(v), num(i + 1), num(n)});
        taken.emplace_back(ci.marker, std::move(v));
      }
      --n;
      if (trace && n > 0) debugValues({"Looping to: ", num(i + 1), num(n)});
    }
    if (trace) debugValues({"Repeats Finished: "});
    values[static_cast<size_t>(g) - 1] = copy;
    i = end;
  }
  if (trace) debugValues({"*** OUT: " + out});
}

}  // namespace vx
