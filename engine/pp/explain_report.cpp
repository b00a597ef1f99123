/*
 * Turns the records of explained lines into three renderings: indented text, a JSON object and
 * nested runtime arrays. The three walk the same steps and why-not rules and share the wording of
 * whyNotReason and notTriedText, so a changed phrase shows up in all of them. Indexes of rules and
 * pattern elements are 1-based in the records, with 0 standing for none. The functions keep no
 * state and print nothing; the caller gets the result.
 */
#include "pp/explain_report.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "pp/chars.hpp"
#include "rules/rule_describe.hpp"

namespace vx {
namespace {

using xrt::Value;

// A quoted piece of a line for the reports, cut when long.
std::string quoted(std::string_view s) {
  // Trimming comes first, so surrounding blanks do not count towards the limit of 60 bytes. A text
  // of 61 bytes loses its last one and gains "...".
  s = trimBoth(s);
  constexpr size_t kMax = 60;
  // Double quotes, or single ones around a text that holds double quotes.
  const char q = s.find('"') != std::string_view::npos && s.find('\'') == std::string_view::npos ? '\'' : '"';
  std::string out(1, q);
  out += s.size() > kMax ? std::string(s.substr(0, kMax)) + "..." : std::string(s);
  return out + q;
}

const char* kindName(ExplainStep::Kind k) {
  switch (k) {
    case ExplainStep::Kind::Rewrite: return "rewrite";
    case ExplainStep::Kind::Directive: return "directive";
    case ExplainStep::Kind::Next: return "next";
    case ExplainStep::Kind::Done: return "done";
    case ExplainStep::Kind::Skipped: return "skipped";
  }
  return "";
}

std::string valueText(const MatchValue& v) {
  switch (v.kind) {
    case MatchValue::Nil: return "(absent)";
    case MatchValue::Str: return v.str;
    case MatchValue::List: {
      std::string s = "{";
      for (size_t i = 0; i < v.list.size(); ++i) s += (i ? ", " : "") + std::string(trimRight(v.list[i]));
      return s + "}";
    }
    // valueLines spreads repeats over lines of their own, so they give no text here.
    case MatchValue::Rep: break;
  }
  return {};
}

void valueLines(const ExplainValue& v, std::string& out) {
  if (v.value.kind != MatchValue::Rep) {
    out += "    " + v.name + " = " + valueText(v.value) + "\n";
    return;
  }
  // Repeats are numbered from 1, as in "name[1] = a"; a value that repeated zero times writes no
  // line.
  for (size_t i = 0; i < v.value.reps.size(); ++i)
    out += "    " + v.name + "[" + std::to_string(i + 1) + "] = " + valueText(v.value.reps[i]) + "\n";
}

std::string ruleHead(char table, size_t index, const std::string& origin, const std::string& pattern) {
  return std::string(tableName(table)) + " " + std::to_string(index) + " (" + origin + "): " + pattern;
}

std::string jsonValue(const MatchValue& v) {
  switch (v.kind) {
    case MatchValue::Nil: return "null";
    case MatchValue::Str: return jsonString(v.str);
    case MatchValue::List: {
      std::string s = "[";
      for (size_t i = 0; i < v.list.size(); ++i) s += (i ? "," : "") + jsonString(trimRight(v.list[i]));
      return s + "]";
    }
    // The object keeps repeats apart from a plain list: a list of two is ["a","b"], while a value
    // repeated twice is {"repeats":["a","b"]}. The function calls itself, so a repeat may hold
    // lists or further repeats.
    case MatchValue::Rep: {
      std::string s = "{\"repeats\":[";
      for (size_t i = 0; i < v.reps.size(); ++i) s += (i ? "," : "") + jsonValue(v.reps[i]);
      return s + "]}";
    }
  }
  return "null";
}

Value arrayValue(const MatchValue& v) {
  switch (v.kind) {
    case MatchValue::Nil: return Value();
    case MatchValue::Str: return Value::string(v.str);
    case MatchValue::List: {
      std::vector<Value> items;
      for (const auto& e : v.list) items.push_back(Value::string(trimRight(e)));
      return Value::array(std::move(items));
    }
    // Unlike in the JSON form, repeats and lists both become plain arrays, so a host cannot tell
    // them apart by shape.
    case MatchValue::Rep: {
      std::vector<Value> items;
      for (const auto& e : v.reps) items.push_back(arrayValue(e));
      return Value::array(std::move(items));
    }
  }
  return Value();
}

// Edit distance of two short words (capitals compared), capped.
size_t distance(std::string_view a, std::string_view b) {
  // Longer words are not measured: 99 is far above what closestWord accepts, so they count as
  // unlike, and the quadratic work below stays small.
  if (a.size() > 32 || b.size() > 32) return 99;
  // One row of the edit table is enough. Before round i, row[j] is the cost of turning the first i
  // - 1 letters of a into the first j of b; at the start that is j insertions.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous round's row[j - 1], which the inner loop has already overwritten when the
    // substitution cost needs it.
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      const bool same = toUpperAscii(a[i - 1]) == toUpperAscii(b[j - 1]);
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

// The word the line holds where a clause failed, when it is close to that
// clause's anchor: a misspelling.
std::string closestWord(const Rule& rule, const MatchFailure& f) {
  std::string_view met = trimLeft(f.met);
  size_t n = 0;
  while (n < met.size() && (isLetter(met[n]) || isDigit(met[n]) || met[n] == '_')) ++n;
  std::string_view word = met.substr(0, n);
  if (word.size() < 2) return {};
  // Starting at 3 accepts distances up to 2, and the strict comparison below lets the first of
  // equally close anchors win. FORM against FROM costs two substitutions and is offered; FORM
  // against WHERE costs 4 and is ignored.
  size_t best = 3;
  std::string anchor;
  for (size_t e : f.clauseElements) {
    // Elements are numbered from 1 but markers are stored from 0. A marker without an anchor has
    // no word to compare.
    const auto& m = rule.match.markers[e - 1];
    if (!m.anchor) continue;
    const size_t d = distance(word, *m.anchor);
    if (d < best) best = d, anchor = *m.anchor;
  }
  if (anchor.empty()) return {};
  return "; \"" + std::string(word) + "\" looks like a misspelling of " + anchor;
}

std::string failureText(const WhyNotRule& rule, const MatchFailure& f) {
  using R = MatchFailure::Reason;
  switch (f.reason) {
    case R::Element: {
      // With no rule at hand the clause cannot be named, and the sentence falls back to "the
      // pattern".
      std::string what = rule.rule ? clauseText(*rule.rule, f.element) : std::string();
      std::string at = isBlankText(f.met) ? std::string("at the end of the statement") : "at " + quoted(f.met);
      return (what.empty() ? std::string("the pattern") : what) + " did not match " + at;
    }
    case R::Remainder: {
      std::string s = "the rule ends before " + quoted(f.met);
      // Without clauses to list, or without the rule to describe them, just the leftover text is
      // reported. Otherwise the clauses are named, and closestWord may add a guess at a misspelt
      // anchor.
      if (f.clauseElements.empty() || !rule.rule) return s;
      std::string clauses;
      for (size_t e : f.clauseElements) clauses += (clauses.empty() ? "" : ", ") + clauseText(*rule.rule, e);
      s += f.clauseElements.size() == 1 ? "; its clause " + clauses + " did not match there"
                                        : "; none of its clauses " + clauses + " matched there";
      return s + closestWord(*rule.rule, f);
    }
    case R::TextAfterKey: return "nothing may follow the key, but the statement goes on with " + quoted(f.met);
    case R::Budget: return "the attempt ran out of steps";
    case R::Aborted: return "the expression scanner gave up at " + quoted(f.met);
  }
  return "did not match";
}

std::string notTriedText(const WhyNotRule& r) {
  // takenBy is the index of a rule in the same table, and 0 means that no other rule took the
  // text. Callers ask for this text when the rule has no attempts.
  if (r.takenBy) return "not tried: " + std::string(tableName(r.table)) + " " + std::to_string(r.takenBy) + " took the text first";
  return std::string("not tried: the line never offered the word to the ") + tableName(r.table) + " table";
}

}  // namespace

std::string jsonString(std::string_view s) {
  std::string out = "\"";
  auto hex = [&](unsigned cp) {
    char buf[8];
    // The escape takes six characters and the terminator one, so eight bytes hold it for the byte
    // values passed in.
    std::snprintf(buf, sizeof buf, "\\u%04x", cp);
    out += buf;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    // The byte must be unsigned: where char is signed, values from 0x80 up would be negative and
    // pass the test for control characters.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7f) hex(c);
    else if (c < 0x80) out += static_cast<char>(c);
    else {
      // A well-formed UTF-8 sequence passes; any other byte is Latin-1.
      size_t n = (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : (c & 0xf8) == 0xf0 ? 4 : 0;
      // n is 0 for a byte that cannot lead a sequence. A sequence running past the end is refused
      // here, before its later bytes are read. 0xc0 and 0xc1 could only start overlong forms, and
      // leads above 0xf4 lie beyond U+10FFFF.
      bool ok = n > 0 && i + n <= s.size() && !(c == 0xc0 || c == 0xc1 || c > 0xf4);
      for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xc0) == 0x80;
      if (ok && n == 3) {
        const auto c1 = static_cast<unsigned char>(s[i + 1]);
        // After 0xe0 a second byte below 0xa0 makes an overlong form; after 0xed one from 0xa0 up
        // encodes a surrogate, U+D800 to U+DFFF. Neither is valid UTF-8.
        ok = !(c == 0xe0 && c1 < 0xa0) && !(c == 0xed && c1 >= 0xa0);
      }
      if (ok && n == 4) {
        const auto c1 = static_cast<unsigned char>(s[i + 1]);
        // After 0xf0 a second byte below 0x90 is overlong, and after 0xf4 one from 0x90 up goes
        // beyond U+10FFFF.
        ok = !(c == 0xf0 && c1 < 0x90) && !(c == 0xf4 && c1 >= 0x90);
      }
      if (ok) {
        out.append(s.substr(i, n));
        // The loop's own increment accounts for the last byte of the sequence.
        i += n - 1;
      } else {
        hex(c);
      }
    }
  }
  return out + "\"";
}

std::string whyNotReason(const WhyNotRule& rule, const WhyNotAttempt& attempt) {
  return attempt.matched ? std::string("matched") : failureText(rule, attempt.failure);
}

std::string explainText(const ExplainLine& line) {
  std::string out = "line " + std::to_string(line.line) + (line.file.empty() ? std::string() : " of " + line.file) +
                    ": " + line.text + "\n";
  for (const ExplainStep& st : line.steps) {
    switch (st.kind) {
      case ExplainStep::Kind::Rewrite:
        out += "  " + ruleHead(st.table, st.index, st.origin, st.pattern) + "\n";
        for (const ExplainValue& v : st.values) valueLines(v, out);
        out += "    -> " + st.text + "\n";
        break;
      case ExplainStep::Kind::Directive:
        out += "  directive: " + st.text + "\n";
        // A directive that added no rule has index 0 and prints no second line.
        if (st.index) out += "    adds " + ruleHead(st.table, st.index, st.origin, st.pattern) + "\n";
        break;
      case ExplainStep::Kind::Next: out += "  next statement: " + st.text + "\n"; break;
      case ExplainStep::Kind::Done: out += "  done: " + st.text + "\n"; break;
      case ExplainStep::Kind::Skipped: out += "  skipped (#ifdef): " + st.text + "\n"; break;
    }
  }
  out += line.abandoned ? std::string("output: (the line was abandoned)\n") : "output: " + line.output + "\n";
  if (line.whyNotAsked) {
    out += "why not " + line.whyNotWord + ":\n";
    if (line.whyNot.empty()) out += "  no rule has the key " + line.whyNotWord + "\n";
    for (const WhyNotRule& r : line.whyNot) {
      out += "  " + ruleHead(r.table, r.index, r.origin, r.pattern) + "\n";
      // A rule can be listed without attempts: it has the asked key but was not tried, and the
      // reason for that takes their place.
      if (r.attempts.empty()) out += "    " + notTriedText(r) + "\n";
      for (const WhyNotAttempt& a : r.attempts) out += "    on " + quoted(a.text) + ": " + whyNotReason(r, a) + "\n";
    }
  }
  return out;
}

std::string explainJson(const ExplainLine& line) {
  std::string out = "{\"file\":" + jsonString(line.file) + ",\"line\":" + std::to_string(line.line) +
                    ",\"text\":" + jsonString(line.text) + ",\"steps\":[";
  for (size_t i = 0; i < line.steps.size(); ++i) {
    const ExplainStep& st = line.steps[i];
    if (i) out += ',';
    out += "{\"kind\":\"" + std::string(kindName(st.kind)) + "\"";
    // Yields the rule's fields without braces, since a rewrite puts them straight into its step
    // while a directive wraps them in the "adds" object.
    auto rule = [&] {
      return "\"table\":\"" + std::string(tableName(st.table)) + "\",\"rule\":" + std::to_string(st.index) +
             ",\"origin\":" + jsonString(st.origin) + ",\"pattern\":" + jsonString(st.pattern);
    };
    if (st.kind == ExplainStep::Kind::Rewrite) {
      out += "," + rule() + ",\"values\":[";
      for (size_t k = 0; k < st.values.size(); ++k)
        out += (k ? "," : "") + std::string("{\"name\":") + jsonString(st.values[k].name) +
               ",\"value\":" + jsonValue(st.values[k].value) + "}";
      out += "]";
    } else if (st.kind == ExplainStep::Kind::Directive) {
      out += ",\"adds\":" + (st.index ? "{" + rule() + "}" : std::string("null"));
    }
    out += ",\"text\":" + jsonString(st.text) + "}";
  }
  // null marks an abandoned line, which leaves the empty string for a line that ended normally
  // with no output.
  out += "],\"output\":" + (line.abandoned ? std::string("null") : jsonString(line.output));
  out += std::string(",\"abandoned\":") + (line.abandoned ? "true" : "false");
  // The key is left out unless the question was asked, so an empty rules list means that no rule
  // has the word as its key.
  if (line.whyNotAsked) {
    out += ",\"whyNot\":{\"word\":" + jsonString(line.whyNotWord) + ",\"rules\":[";
    for (size_t i = 0; i < line.whyNot.size(); ++i) {
      const WhyNotRule& r = line.whyNot[i];
      out += (i ? "," : "") + std::string("{\"table\":\"") + tableName(r.table) + "\",\"rule\":" +
             std::to_string(r.index) + ",\"origin\":" + jsonString(r.origin) + ",\"pattern\":" + jsonString(r.pattern) +
             ",\"attempts\":[";
      for (size_t k = 0; k < r.attempts.size(); ++k) {
        const WhyNotAttempt& a = r.attempts[k];
        out += (k ? "," : "") + std::string("{\"text\":") + jsonString(trimBoth(a.text)) +
               ",\"matched\":" + (a.matched ? "true" : "false") + ",\"reason\":" + jsonString(whyNotReason(r, a));
        // The failing element gives the clause when the failure names one. Otherwise the first of
        // the listed clauses stands for them in this field, while the reason text names the whole
        // list.
        if (!a.matched && a.failure.element && r.rule)
          out += ",\"clause\":" + jsonString(clauseText(*r.rule, a.failure.element));
        else if (!a.matched && !a.failure.clauseElements.empty() && r.rule)
          out += ",\"clause\":" + jsonString(clauseText(*r.rule, a.failure.clauseElements.front()));
        if (!a.matched) out += ",\"met\":" + jsonString(trimBoth(a.failure.met));
        out += "}";
      }
      // notTried is null as soon as there is one attempt, so a reader finds the explanation in one
      // place or the other.
      out += "],\"notTried\":" + (r.attempts.empty() ? jsonString(notTriedText(r)) : std::string("null")) + "}";
    }
    out += "]}";
  }
  return out + "}";
}

Value explainArray(const ExplainLine& line) {
  std::vector<Value> steps;
  for (const ExplainStep& st : line.steps) {
    std::vector<Value> values;
    for (const ExplainValue& v : st.values)
      values.push_back(Value::array({Value::string(v.name), arrayValue(v.value)}));
    // Hosts read the fields by position, so a step without a rule keeps the four rule fields as
    // NIL rather than dropping them.
    const bool rule = st.index > 0;
    steps.push_back(Value::array({Value::string(kindName(st.kind)),
                                  rule ? Value::string(tableName(st.table)) : Value(),
                                  rule ? Value::integer(static_cast<long>(st.index)) : Value(),
                                  rule ? Value::string(st.origin) : Value(), rule ? Value::string(st.pattern) : Value(),
                                  Value::array(std::move(values)), Value::string(st.text)}));
  }
  std::vector<Value> whyNot;
  for (const WhyNotRule& r : line.whyNot) {
    std::vector<Value> attempts;
    for (const WhyNotAttempt& a : r.attempts)
      attempts.push_back(Value::array(
          {Value::string(trimBoth(a.text)), Value::logical(a.matched), Value::string(whyNotReason(r, a))}));
    if (attempts.empty()) attempts.push_back(Value::array({Value(), Value::logical(false), Value::string(notTriedText(r))}));
    whyNot.push_back(Value::array({Value::string(tableName(r.table)), Value::integer(static_cast<long>(r.index)),
                                   Value::string(r.origin), Value::string(r.pattern), Value::array(std::move(attempts))}));
  }
  // An abandoned line has NIL as its output, not an empty string. whyNotAsked is not passed on, so
  // an empty aWhyNot does not tell whether the question was asked.
  return Value::array({Value::integer(line.line), Value::string(line.text), Value::array(std::move(steps)),
                       line.abandoned ? Value() : Value::string(line.output), Value::array(std::move(whyNot))});
}

}  // namespace vx
