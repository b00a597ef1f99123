/*
 * Turns a rule's result items and the matched values into output text. vxOutTo walks the items in
 * order, appending literal text as it stands and passing a marker's slot to writeValue, which
 * picks the written form by the item's kind. Neighbouring items that share a positive group form a
 * clause, repeated once for each occurrence held by the slot of that number. Clauses take
 * occurrences out of values as they go, so the vector is working state as well as input, and slots
 * other than the driving one may hold less afterwards.
 */
#include "rules/output.hpp"

#include "pp/chars.hpp"
#include "pp/ppstate.hpp"

namespace vx {

// s in the quotes it does not hold, appended to out.
void appendQuoted(std::string& out, std::string_view s) {
  const bool dq = s.find('"') != std::string_view::npos;
  const bool sq = s.find('\'') != std::string_view::npos;
  const bool br = s.find(']') != std::string_view::npos;
  std::string_view open = "\"", close = "\"";
  // The delimiter depends on which quote characters the text holds: it's becomes "it's", say "hi"
  // goes into single quotes, and text with both kinds goes into brackets.
  if (dq && sq && br && (s.empty() || s[0] != '[')) {
    open = "[[", close = "]]";
  } else if (dq && sq) {
    open = "[", close = "]";
  } else if (dq) {
    open = close = "'";
  }
  out += open;
  out += s;
  out += close;
}

std::string quoteText(std::string_view s) {
  std::string out;
  appendQuoted(out, s);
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

// Writers of one string of a value, each appending to out.
void appendMacro(std::string& out, std::string_view s) {
  // Drops the leading & and one closing period, so &name. gives name. The text must not be empty
  // here; callers test isMacro first.
  s.remove_prefix(1);
  if (!s.empty() && s.back() == '.') s.remove_suffix(1);
  out += s;
}

bool isMacro(std::string_view s) { return !s.empty() && s[0] == '&'; }

void appendSmart(std::string& out, std::string_view s) {
  if (!s.empty() && oneOf(s[0], "('[\"")) {
    out += s;
  } else if (isMacro(s)) {
    appendMacro(out, s);
  } else {
    out += '"';
    out += trimRight(s);
    out += '"';
  }
}

void appendAsIs(std::string& out, std::string_view s) { out += s; }
// Strings of a list lose their trailing blanks before quoting; writeValue quotes a single string
// for the same kind untrimmed.
void appendNormal(std::string& out, std::string_view s) {
  if (isMacro(s)) appendMacro(out, s);
  else appendQuoted(out, trimRight(s));
}
void appendBlock(std::string& out, std::string_view s) {
  out += "{||";
  out += s;
  out += '}';
}
// Ignores the text: each string of a list gives .T., while writeValue tests a single string for
// blanks.
void appendLogical(std::string& out, std::string_view) { out += ".T."; }

// The strings of a value seen as a list, joined by ", " with each written by
// append: lists as they are, the occurrences of a repeatable marker
// flattened.
void appendJoined(std::string& out, const MatchValue& v, void (*append)(std::string&, std::string_view)) {
  bool first = true;
  auto one = [&](const std::string& s) {
    if (!first) out += ", ";
    first = false;
    append(out, s);
  };
  if (v.kind == MatchValue::List) {
    for (const std::string& s : v.list) one(s);
    return;
  }
  // NIL occurrences are passed over before the separator is written, so they leave no stray comma.
  // Lists inside occurrences are flattened one level deep.
  for (const auto& r : v.reps) {
    if (r.kind == MatchValue::Str) one(r.str);
    else if (r.kind == MatchValue::List)
      for (const std::string& s : r.list) one(s);
  }
}

void writeValue(std::string& out, const MatchValue& v, int kind) {
  // NIL still has a text for two kinds, an empty quoted string and .F.; for the others nothing is
  // written.
  if (v.kind == MatchValue::Nil) {
    if (kind == kKindDumbString) out += "\"\"";
    else if (kind == kKindLogify) out += ".F.";
    return;
  }
  if (v.kind == MatchValue::Str) {
    const std::string& s = v.str;
    switch (kind) {
      case kKindRegular: out += s; break;
      case kKindDumbString: appendQuoted(out, s); break;
      case kKindNormalString:
        if (isMacro(s)) appendMacro(out, s);
        else appendQuoted(out, s);
        break;
      case kKindSmartString: appendSmart(out, s); break;
      case kKindBlockify: appendBlock(out, s); break;
      case kKindLogify: out += isBlankText(s) ? ".F." : ".T."; break;
      default: break;
    }
    return;
  }
  switch (kind) {
    case kKindRegular: appendJoined(out, v, appendAsIs); break;
    // Joins first and quotes once, so a and b give "a, b" as one string, where the normal string
    // kind gives "a", "b".
    case kKindDumbString: {
      std::string joined;
      appendJoined(joined, v, appendAsIs);
      appendQuoted(out, joined);
      break;
    }
    case kKindNormalString: appendJoined(out, v, appendNormal); break;
    case kKindSmartString: appendJoined(out, v, appendSmart); break;
    case kKindBlockify: appendJoined(out, v, appendBlock); break;
    case kKindLogify: appendJoined(out, v, appendLogical); break;
    default: break;
  }
}

// How many passes a slot can feed. A string or a list counts as one value, even when empty; only
// repeated values count their occurrences.
size_t valueCount(const MatchValue& v) {
  switch (v.kind) {
    case MatchValue::Nil: return 0;
    case MatchValue::Rep: return v.reps.size();
    default: return 1;
  }
}

// Removes and returns the first value of a slot.
MatchValue takeFirst(MatchValue& slot) {
  // A slot without repeats gives up its whole value and turns NIL, so it counts 0 from then on. A
  // repeated slot must hold at least one occurrence, which the caller ensures by checking
  // valueCount first.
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
  // Marker numbers are 1-based; one outside the vector reads as NIL instead of indexing past the
  // end.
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
    // Outside a clause the slot is only read, so the same marker can be written again later.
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
    // The passes below eat the driving slot, so it is kept here and put back after the last pass;
    // a later clause or item with the same number then sees it whole.
    const MatchValue copy = values[static_cast<size_t>(g) - 1];
    while (n > 0) {
      // Values taken in this pass, by marker number: a marker that occurs twice in the clause
      // writes the same occurrence twice instead of using up the next one.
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
        // A slot with fewer values than passes left ends this pass, dropping the rest of the
        // clause but keeping what was already written. With x, y, z in the driving slot, p, q in a
        // second one and a clause naming both in that order, the passes write x, then y with p,
        // then z with q.
        if (valueCount(slot) < n) break;
        MatchValue v = takeFirst(slot);
        // Cuts a longer slot to the passes still to come. With 5 occurrences and 3 passes, the
        // first pass takes one and trims the other 4 to 2, so the last two are never written.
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
