#include "rules/matcher.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "pp/chars.hpp"
#include "pp/messages.hpp"
#include "pp/ppstate.hpp"
#include "pp/tokenizer.hpp"
#include "rules/diag.hpp"
#include "rules/match_observer.hpp"
#include "rules/output.hpp"
#include "rules/scanner.hpp"

namespace vx {
namespace {

[[gnu::always_inline]] inline bool keyMatches(const RuleEntry& r, std::string_view key) {
  if (r.exact) return r.key == key;
  size_t n = key.size() > 4 ? key.size() : 4;
  return std::string_view(r.key).substr(0, n) == key;
}

const char* startOf(std::string_view s) { return trimLeft(s).data(); }

bool anchorMatches(std::string_view token, std::string_view anchor) {
  size_t n = token.size() > 4 ? token.size() : 4;
  return anchor.substr(0, n) == token;
}

int absLevel(int l) { return l < 0 ? -l : l; }

void debugLine(const std::string& text, bool wait) {
  consoleLine(text);
  if (wait) waitKey();
}

// A trace line of several values, separated by one blank.
void debugValues(std::initializer_list<std::string> parts, bool wait) {
  std::string line;
  for (const auto& p : parts) {
    if (!line.empty()) line += ' ';
    line += p;
  }
  debugLine(line, wait);
}

std::string num(long n) { return std::to_string(n); }
std::string opt(const std::optional<std::string>& s) { return s ? *s : std::string("NIL"); }

// A repeatable slot shows as the runtime shows an array.
std::string valueText(const MatchValue& v) {
  if (v.kind == MatchValue::Rep) return "{ Array of " + std::to_string(v.reps.size()) + " Items }";
  return matchValueText(v);
}

// The values NEXTEXP found during one MATCHRULE call. Candidates often scan
// the same expression at the same place of the line (the row and column of
// the @ commands); a scan is a pure function of the text, the mode, the stop
// word and the array-prefix flag, so a repeat is answered from here. Scans
// that reported anything are not kept, so every report still happens.
class ExpCache {
 public:
  const ExpValue* find(std::string_view at, char mode, const std::string* stop, bool flag, size_t& used,
                       bool& flagOut, bool& wroteFlag) const {
    for (size_t i = 0; i < used_; ++i) {
      const Entry& e = entries_[i];
      if (e.at == at.data() && e.len == at.size() && e.mode == mode && e.flagIn == flag && e.hasStop == (stop != nullptr) &&
          (!stop || e.stop == *stop)) {
        used = e.used;
        flagOut = e.flagOut;
        wroteFlag = e.wroteFlag;
        return &e.value;
      }
    }
    return nullptr;
  }
  void add(std::string_view at, char mode, const std::string* stop, bool flag, const ExpValue& v, size_t used,
           bool flagOut, bool wroteFlag) {
    if (used_ >= 64) return;
    if (used_ == entries_.size()) entries_.emplace_back();
    Entry& e = entries_[used_++];
    e.at = at.data();
    e.len = at.size();
    e.mode = mode;
    e.flagIn = flag;
    e.hasStop = stop != nullptr;
    e.stop.assign(stop ? *stop : std::string());
    e.value = v;
    e.used = used;
    e.flagOut = flagOut;
    e.wroteFlag = wroteFlag;
  }
  void reset() { used_ = 0; }

 private:
  struct Entry {
    const char* at = nullptr;
    size_t len = 0;
    char mode = 0;
    bool flagIn = false;
    bool hasStop = false;
    std::string stop;
    ExpValue value;
    size_t used = 0;
    bool flagOut = false;
    bool wroteFlag = false;
  };
  std::vector<Entry> entries_;
  size_t used_ = 0;
};

ExpValue scanValue(ExpCache& cache, std::string_view& rest, const MatchMarker& m, const std::string* following,
                   bool exact) {
  const char mode = m.type;
  const bool cacheable = (mode == kRegular || mode == kExtended || mode == kList) && !ppState().bDebugExp;
  if (!cacheable) return nextExp(rest, mode, m.words ? &*m.words : nullptr, following, exact);
  const bool flag = arrayPrefix();
  size_t used = 0;
  bool flagOut = false;
  bool wroteFlag = false;
  if (const ExpValue* hit = cache.find(rest, mode, following, flag, used, flagOut, wroteFlag)) {
    rest.remove_prefix(used);
    // As the scan left it (a scan that read nothing leaves it alone).
    if (wroteFlag) setArrayPrefix(flagOut);
    return *hit;
  }
  const std::string_view at = rest;
  const unsigned long reports = ppState().nDiagnostics;
  const unsigned long writes = ppState().nArrayPrefixWrites;
  ExpValue v = nextExp(rest, mode, nullptr, following, exact);
  if (ppState().nDiagnostics == reports)
    cache.add(at, mode, following, flag, v, at.size() - rest.size(), arrayPrefix(), ppState().nArrayPrefixWrites != writes);
  return v;
}

// Why an attempt failed, kept only while an observer watches.
struct FailureTrack {
  MatchObserver* observer = nullptr;
  MatchFailure failure;
  struct OptionalFailure {
    size_t element;
    const char* at;
  };
  std::vector<OptionalFailure> optional;
};

class Attempt {
 public:
  Attempt(const Rule& rule, std::string_view line, std::string& blanks, std::vector<std::string_view>& saved,
          bool statement, int candidate, std::vector<MatchValue>& values, ExpCache& cache, const std::string& key,
          FailureTrack* track)
      : key_(key),
        rule_(rule),
        mk_(rule.match.markers),
        count_(mk_.size()),
        rest_(line),
        blanks_(blanks),
        saved_(saved),
        statement_(statement),
        candidate_(candidate),
        debug_(ppState().bDebugMatch),
        values_(values),
        cache_(cache),
        track_(track) {
    if (track_) {
      track_->failure = MatchFailure{};
      track_->optional.clear();
    }
    // Every slot NIL; the strings keep their buffers for the next attempt.
    const size_t slots = rule.result.valuesNil ? 0 : rule.result.valueSlots;
    if (values_.size() > slots) values_.resize(slots);
    for (auto& v : values_) {
      v.kind = MatchValue::Nil;
      v.str.clear();
      v.list.clear();
      v.reps.clear();
    }
    values_.resize(slots);
  }

  // A runaway text stopped the expression scanner: no rule can take the line.
  bool aborted() const { return aborted_; }
  // The attempt restored a saved remainder it had not saved itself (one an
  // earlier attempt of the call left).
  bool readEarlierRemainder() const { return earlierRemainder_; }
  // The attempt moved the blanks of an anchor token into the call's blanks.
  bool readAnchorBlanks() const { return blanksRead_; }

  // True when the rule applies; out then holds the replacement text.
  bool run(std::string& out) {
    size_t pos = 1;
    int cur = 0;
    std::optional<std::string> stopper;
    bool nextRule = false;
    long steps = 0;
    std::string token;
    auto lvl = [&](size_t p) { return mk_[p - 1].level; };
    // Back to the first clause of the run of sibling clauses at level L:
    // the run ends (going back) at an element of a shallower level, the
    // further elements of a parent clause included.
    auto rewind = [&](int L) {
      auto outside = [&](size_t p) { return absLevel(lvl(p)) < L; };
      while (pos > 1) {
        --pos;
        if (outside(pos)) break;
      }
      if (outside(pos)) ++pos;
      if (debug_) debugLine("Rewinded to: " + std::to_string(pos), false);
    };
    // A nested clause (level L of 2 or more) that ended with the rule's
    // elements leaves the rest to the sibling clauses of its parent: the run
    // of the parent level is tried again, once per position of the line.
    const char* parentRetry = nullptr;
    auto retryParentRun = [&](int L) {
      if (L < 2 || !statement_ || isBlankText(rest_) || rest_.data() == parentRetry) return false;
      parentRetry = rest_.data();
      rewind(L - 1);
      if (debug_) debugLine("Nested clause done, parent run from: " + std::to_string(pos), false);
      return true;
    };

    while (true) {
      if (++steps > kMatchStepBudget) {
        if (track_) track_->failure = {MatchFailure::Reason::Budget, 0, {}, {}};
        nextRule = true;
        break;
      }
      const MatchMarker& m = mk_[pos - 1];
      const int id = m.id;
      const int level = m.level;

      // Used check.
      if (id >= 1 && id <= 999 && slotUsed(id)) {
        if (debug_)
          debugValues({"Used:", num(static_cast<long>(pos)), num(id), valueText(values_[static_cast<size_t>(id) - 1]),
                       num(cur), num(level)},
                      true);
        if (cur != 0 && level < 0) restoreSaved(absLevel(cur));
        if (level > 0 && pos != count_) {
          cur = level;
          ++pos;
          // Past the clause: up to a sibling clause, a shallower element or
          // a further element of the parent clause.
          while (pos <= count_ && !(lvl(pos) >= 0 && lvl(pos) <= absLevel(cur)) &&
                 !(lvl(pos) < 0 && -lvl(pos) < absLevel(cur)))
            ++pos;
          if (pos > count_) break;
          if (debug_) skipped(pos, cur);
          continue;
        }
        if (pos == count_) break;
        ++pos;
        continue;
      }

      // Stopper check.
      if (level > 0 && !m.anchor && m.type != kRestricted && m.words && !m.words->empty()) {
        std::string_view look = rest_;
        if (debug_) {
          std::string peeked;
          size_t used = 0;
          upperToken(rest_, peeked, used, true);
          debugLine("Stopper?: '" + peeked + "'", false);
        }
        int w = matchWords(look, *m.words, rule_.match.exact);
        if (w >= 0) {
          rest_ = look;
          stopper = (*m.words)[static_cast<size_t>(w)];
          if (debug_) debugLine("Found stopper: " + *stopper, false);
          const int L = absLevel(level);
          rewind(L);
          while (pos < count_) {
            ++pos;
            const MatchMarker& o = mk_[pos - 1];
            if (!o.anchor && o.type == kRestricted && o.words && contains(*o.words, *stopper)) break;
            if (o.level >= 0 && o.level <= L && o.anchor && *o.anchor == *stopper) break;
          }
          cur = 0;
          continue;
        }
        if (debug_) {
          debugValues({"Not a stopper."}, false);
          debugLine("Reverted: " + std::string(rest_), true);
        }
        stopper.reset();
      }

      if (debug_)
        debugValues({num(static_cast<long>(pos)), "of", num(static_cast<long>(count_)),
                     m.anchor ? "Searching for Anchore: '" + *m.anchor + "'" : std::string("NO Anchore!"),
                     num(m.number()), num(cur), num(level), opt(stopper),
                     pos < count_ ? opt(mk_[pos].anchor) : std::string("NIL")},
                    true);

      // Anchor test.
      const std::string_view before = rest_;
      bool pass = true;
      if (m.anchor && !stopper) {
        size_t used = nextToken(rest_, token);
        if (used == std::string_view::npos) {
          pass = false;
        } else {
          rest_.remove_prefix(used);
          size_t tb = dropTrailingWs(token);
          blanks_.assign(tb, ' ');
          blanksRead_ = true;
          for (char& c : token) c = toUpperAscii(c);
          pass = anchorMatches(token, *m.anchor);
        }
      }

      // Value test.
      MatchValue value;
      if (pass && m.type != kLiteral) {
        if (!m.anchor && stopper) {
          value.kind = MatchValue::Str;
          value.str = *stopper;
        } else {
          const std::string* following = (pos < count_ && mk_[pos].anchor) ? &*mk_[pos].anchor : nullptr;
          ExpValue e = scanValue(cache_, rest_, m, following, rule_.match.exact);
          if (e.aborted) {
            if (track_) track_->failure = {MatchFailure::Reason::Aborted, pos, std::string(before), {}};
            aborted_ = true;
            return false;
          }
          if (e.nil) {
            pass = false;
          } else if (e.isList) {
            value.kind = MatchValue::List;
            value.list = std::move(e.list);
          } else {
            value.kind = MatchValue::Str;
            value.str = std::move(e.text);
          }
        }
      }

      if (pass) {
        if (stopper && debug_) debugLine("Using MultiStopper: " + *stopper, false);
        stopper.reset();
        if (value.kind == MatchValue::Str) dropTrailingWs(value.str);
        if (debug_) {
          debugValues({"sKey =", key_, "Anchor =", opt(m.anchor), "nMarkerId =", num(m.number()), "sToken =", token,
                       "xMarker =", valueText(value), "<="},
                      false);
          debugValues({"Accepted:", token, valueText(value)}, false);
        }
        if (m.type != kLiteral) {
          if (m.id > 1000 && level > 0) alignNested(pos, valueCount(m.number()));
          store(m, std::move(value));
        }
        if (level > 0 && (cur < 0 || level >= cur)) {
          cur = level;
          if (saved_.size() <= static_cast<size_t>(level)) saved_.resize(static_cast<size_t>(level) + 1);
          saved_[static_cast<size_t>(level)] = before;
          savedLevels_ |= levelBit(level);
          if (debug_) debugLine("*** Saved: " + std::string(before), true);
        }
        if (level != 0) {
          const bool lastOfClause = pos == count_ || (lvl(pos + 1) >= 0 && lvl(pos + 1) <= absLevel(level)) ||
                                    (lvl(pos + 1) < 0 && absLevel(lvl(pos + 1)) < absLevel(level));
          if (lastOfClause) {
            if (debug_) debugLine("Optional", false);
            rewind(absLevel(level));
            cur = 0;
            continue;
          }
        }
        if (pos == count_) {
          if (statement_ && !isBlankText(rest_)) {
            if (debug_) {
              debugValues({"Key: >", key_, "< ***2 Unmatched remainder: >", std::string(rest_), "<"}, false);
              debugLine("Statement failed, try next rule...'", true);
            }
            if (track_) remainder();
            nextRule = true;
            rest_ = {};
            break;
          }
          if (statement_) rest_ = {};
          out = output(true);
          return true;
        }
        ++pos;
        if (debug_) waitKey();
        continue;
      }

      if (debug_)
        debugValues({"NO MATCH:", num(static_cast<long>(pos)), "of", num(static_cast<long>(count_)), opt(m.anchor), token,
                     num(m.number()), valueText(value), num(cur), num(level)},
                    false);
      if (level == 0) {
        if (debug_) debugLine("Match failed, try next rule...", true);
        if (track_) track_->failure = {MatchFailure::Reason::Element, pos, std::string(before), {}};
        nextRule = true;
        break;
      }
      if (track_) track_->optional.push_back({pos, startOf(before)});
      // An optional element failed: undo its clause.
      if (cur != 0 && level < 0) {
        restoreSaved(absLevel(cur));
        // Back to the first element of the failed element's clause, past
        // nested clauses; a marker of a nested clause loses a value only when
        // it matched in the repetition being undone (it then holds as many
        // values as the clause's first element).
        const int clauseLevel = absLevel(level);
        size_t start = pos - 1;
        while (start > 1 && mk_[start - 1].level != clauseLevel) --start;
        const size_t startCount = mk_[start - 1].id > 1000 ? valueCount(mk_[start - 1].number()) : 0;
        for (size_t q = pos - 1; q >= start; --q) {
          const MatchMarker& o = mk_[q - 1];
          const bool nested = absLevel(o.level) > clauseLevel;
          if (o.id > 1000 && (!nested || valueCount(o.number()) >= startCount)) dropLastValue(o.id - 1000);
          if (q == start) break;
        }
      } else {
        rest_ = before;
        if (debug_) debugLine("*** Reclaimed token/marker: " + std::string(rest_), true);
      }
      if (pos == count_) {
        if (level > 0 && retryParentRun(level)) {
          cur = 0;
          continue;
        }
        if (statement_ && !isBlankText(rest_)) {
          if (debug_) {
            debugValues({"***3 Unmatched remainder: >", std::string(rest_), "<"}, false);
            debugLine("Statement failed, try next rule...", true);
          }
          if (track_) remainder();
          nextRule = true;
          break;
        }
        if (statement_) rest_ = {};
        out = output(false);
        return true;
      }
      if (level >= 2) {
        ++pos;
        while (pos < count_ && (lvl(pos) == -level || lvl(pos) > level)) ++pos;
        --pos;
        if (pos + 1 <= count_ && lvl(pos + 1) > 0 && lvl(pos + 1) < level) {
          --cur;
          auto reached = [&] { return lvl(pos) == 0 || (lvl(pos) > 0 && lvl(pos) < cur); };
          while (pos > 1) {
            --pos;
            if (reached()) break;
          }
          if (reached()) ++pos;
          if (debug_) debugLine("Nested last optional, Rewinded to: " + std::to_string(pos), false);
          cur = 0;
          continue;
        }
      }
      cur = level;
      auto endsClause = [&](size_t p) {
        const int l = lvl(p);
        return (l < 0 && -l < absLevel(cur)) || (l >= 0 && l <= absLevel(cur));
      };
      while (pos < count_) {
        ++pos;
        if (endsClause(pos)) break;
      }
      // The skip stops at the rule's last element also when that element
      // still belongs to the failed clause: the clause (a repeated one
      // included) is done, and its later elements are not tried on their own.
      if (pos == count_ && !endsClause(pos)) {
        if (retryParentRun(absLevel(level))) {
          cur = 0;
          continue;
        }
        if (debug_) {
          debugLine("Partial not allowed", false);
          debugLine("Reached End of Rule", false);
        }
        break;
      }
      cur = lvl(pos);
      if (debug_) skipped(pos, cur);
    }

    if (nextRule || (statement_ && !isBlankText(rest_))) {
      if (track_ && !nextRule) remainder();
      if (debug_) {
        if (nextRule) {
          debugLine("NEXT Rule requested.", false);
        } else {
          debugValues({"***4 Unmatched remainder: >", std::string(rest_), "<"}, false);
          debugLine("Statement failed, try next rule...", true);
        }
      }
      return false;
    }
    if (debug_) debugLine("EOL.", true);
    out = output(true);
    return true;
  }

 private:
  const std::string& key_;
  const Rule& rule_;
  const std::vector<MatchMarker>& mk_;
  const size_t count_;
  std::string_view rest_;
  std::string& blanks_;
  std::vector<std::string_view>& saved_;
  const bool statement_;
  const int candidate_;
  const bool debug_;
  std::vector<MatchValue>& values_;
  ExpCache& cache_;
  FailureTrack* const track_;
  bool aborted_ = false;
  uint64_t savedLevels_ = 0;  // the levels whose remainder this attempt saved
  bool earlierRemainder_ = false;
  bool blanksRead_ = false;

  static uint64_t levelBit(int level) { return uint64_t{1} << (level < 63 ? level : 63); }

  // The statement goes on after the rule: the optional elements that failed
  // where the left-over text starts are what the line likely misspelt.
  void remainder() {
    track_->failure = {MatchFailure::Reason::Remainder, 0, std::string(rest_), {}};
    const char* at = startOf(rest_);
    auto& found = track_->failure.clauseElements;
    for (const auto& f : track_->optional)
      if (f.at == at && std::find(found.begin(), found.end(), f.element) == found.end()) found.push_back(f.element);
    std::sort(found.begin(), found.end());
  }

  void skipped(size_t pos, int cur) const {
    debugValues({"Skipped to", num(static_cast<long>(pos)), "of", num(static_cast<long>(count_)), num(mk_[pos - 1].level),
                 opt(mk_[pos - 1].anchor), num(cur)},
                false);
  }
  static bool contains(const std::vector<std::string>& words, const std::string& w) {
    for (const auto& x : words)
      if (x == w) return true;
    return false;
  }
  bool slotUsed(int number) const {
    return number >= 1 && static_cast<size_t>(number) <= values_.size() &&
           values_[static_cast<size_t>(number) - 1].kind != MatchValue::Nil;
  }
  void dropLastValue(int number) {
    if (number < 1 || static_cast<size_t>(number) > values_.size()) return;
    MatchValue& v = values_[static_cast<size_t>(number) - 1];
    if (v.kind == MatchValue::Rep && !v.reps.empty()) {
      if (debug_) debugLine("Removed repeatble: " + (v.reps.back().kind == MatchValue::Str ? v.reps.back().str : std::string()), true);
      v.reps.pop_back();
    }
  }
  void restoreSaved(int level) {
    if (level >= 63 || !(savedLevels_ & levelBit(level))) earlierRemainder_ = true;
    if (static_cast<size_t>(level) < saved_.size()) rest_ = saved_[static_cast<size_t>(level)];
    if (debug_) debugLine("* Reverted: " + std::string(rest_), true);
  }
  void store(const MatchMarker& m, MatchValue value) {
    if (rule_.result.valuesNil) return;
    const int number = m.id > 1000 ? m.id - 1000 : m.id;
    if (number < 1 || static_cast<size_t>(number) > values_.size()) {
      traceTexts({"Oops", std::to_string(candidate_), rule_.match.key, std::to_string(number), "A",
                  std::to_string(values_.size())});
      showMessage("Unexpected case [" + std::to_string(5) + "]");
      return;
    }
    MatchValue& slot = values_[static_cast<size_t>(number) - 1];
    if (m.id > 1000) {
      if (slot.kind != MatchValue::Rep) slot = MatchValue{MatchValue::Rep, {}, {}, {}};
      if (debug_) debugValues({num(number), "Repetable added: ", valueText(value), num(static_cast<long>(slot.reps.size() + 1))}, false);
      slot.reps.push_back(std::move(value));
    } else {
      slot = std::move(value);
    }
  }
  size_t valueCount(int number) const {
    if (number < 1 || static_cast<size_t>(number) > values_.size()) return 0;
    const MatchValue& v = values_[static_cast<size_t>(number) - 1];
    return v.kind == MatchValue::Rep ? v.reps.size() : 0;
  }
  // A repeated clause that starts at position start with a marker g holds
  // nested optional clauses whose markers the result writes in g's clause
  // (DELETE TAG t [IN b], ...): each such marker gets one value per
  // repetition of g, NIL where its nested clause was absent, so the result
  // pairs each value with its own repetition. Pads them to count values.
  void alignNested(size_t start, size_t count) {
    if (rule_.result.itemsNil || rule_.result.valuesNil) return;
    const int g = mk_[start - 1].number();
    const int L = mk_[start - 1].level;
    size_t end = start;
    while (end < count_) {
      const int l = mk_[end].level;
      if ((l >= 0 && l <= L) || (l < 0 && -l < L)) break;
      ++end;
    }
    if (end == start) return;
    for (const ResultItem& it : rule_.result.items) {
      if (it.group != g || !it.isMarker || it.marker == g) continue;
      for (size_t q = start + 1; q <= end; ++q) {
        if (mk_[q - 1].id <= 1000 || mk_[q - 1].number() != it.marker) continue;
        if (static_cast<size_t>(it.marker) > values_.size()) break;
        MatchValue& slot = values_[static_cast<size_t>(it.marker) - 1];
        if (slot.kind != MatchValue::Rep) slot = MatchValue{MatchValue::Rep, {}, {}, {}};
        while (slot.reps.size() < count) slot.reps.emplace_back();
        break;
      }
    }
  }
  std::string output(bool withBlanks) {
    for (size_t p = 1; p <= count_; ++p) {
      const MatchMarker& m = mk_[p - 1];
      if (m.id > 1000 && m.level > 0) {
        const size_t n = valueCount(m.number());
        if (n > 0) alignNested(p, n);
      }
    }
    if (track_) track_->observer->matched(values_);
    std::string out = vxOut(rule_.result, values_);
    if (withBlanks) out += blanks_;
    out.append(rest_);
    return out;
  }
};

// A line the prefilter has found quiet (no scan of it can report), with the
// spans of its string literals: a later line that is a suffix of it, cut
// outside a string, is quiet too.
struct QuietLine {
  std::string text;
  std::vector<std::pair<size_t, size_t>> strings;  // [open, close] of each literal

  bool covers(std::string_view line) const {
    if (line.size() > text.size()) return false;
    const size_t cut = text.size() - line.size();
    if (text.compare(cut, line.size(), line) != 0) return false;
    for (const auto& [open, close] : strings)
      if (cut > open && cut <= close) return false;
    return true;
  }
  void remember(std::string_view line) {
    text.assign(line);
    strings.clear();
    for (size_t i = 0; i < line.size(); ++i)
      if (line[i] == '"' || line[i] == '\'') {
        const size_t close = line.find(line[i], i + 1);
        strings.emplace_back(i, close);
        i = close;
      }
  }
};

struct MatchScratch {
  std::vector<std::string_view> saved;
  std::vector<MatchValue> values;
  ExpCache cache;
  FailureTrack track;
  std::string upperLine;
  QuietLine quiet;
};

MatchScratch& matchScratch() {
  static MatchScratch s;
  return s;
}

// One MATCHRULE call: the candidates, newest first.
//
// The prefilter: a candidate whose filter the line does not pass cannot
// match, and is left untried when that changes nothing. An attempt also
// changes the call's blanks, the array-prefix flag and the saved
// remainders, which later attempts (and the caller) see; so skipping is
// done only on a quiet line (no attempt can report, and the flag decides
// nothing while the line is read), and the skipped candidates are tried
// after all (replayed) as soon as their effects could show: before the
// next candidate that runs an attempt or writes its output, and before the
// call returns without a match unless the caller reads the line's first
// token next. A first-anchor mismatch sets the blanks and the flag itself,
// so the candidates skipped before it need no replay. An attempt that
// restores a remainder saved by an earlier attempt of the call, after
// candidates were skipped, makes the call start again without skipping.
class MatchCall {
 public:
  MatchCall(const std::string& key, std::string& line, std::string& blanks, const RuleTable& table,
            const std::vector<uint32_t>& cands, bool statement, bool upper, NoMatchNext next)
      : key_(key),
        line_(line),
        blanks_(blanks),
        table_(table),
        cands_(cands),
        statement_(statement),
        next_(next),
        scratch_(matchScratch()),
        observer_(ppState().matchObserver),
        debug_(ppState().bDebugMatch) {
    scratch_.saved.clear();
    scratch_.cache.reset();
    // A command word written short and followed at once by "(" is a call of
    // the function of that name (Decl(), Stat()), not the command.
    callSyntax_ = statement && blanks.empty() && !line.empty() && line[0] == '(';
    quickFirst_ = key.size() < 4 && !observer_ && !debug_;
    // Defines are left out: after them the flag goes on to the statement's
    // first token, wherever it stands.
    filtering_ = upper && ppState().bRulePrefilter && !observer_ && !debug_ && !ppState().bDebugExp;
  }

  int run() {
    const std::string entryBlanks = blanks_;
    const bool entryFlag = arrayPrefix();
    int found = loop();
    if (found == kRestart) {
      blanks_ = entryBlanks;
      setArrayPrefix(entryFlag);
      scratch_.saved.clear();
      filtering_ = false;
      skipped_ = false;
      replayFrom_ = kNone;
      found = loop();
    }
    if (debug_ && found <= 0) debugLine("No Prospects, returning: " + line_, true);
    return found > 0 ? found : 0;
  }

 private:
  static constexpr int kRestart = -1;
  static constexpr size_t kNone = static_cast<size_t>(-1);
  enum class Step { Next, Matched, Aborted, Restart };

  const std::string& key_;
  std::string& line_;
  std::string& blanks_;
  const RuleTable& table_;
  const std::vector<uint32_t>& cands_;
  const bool statement_;
  const NoMatchNext next_;
  MatchScratch& scratch_;
  MatchObserver* const observer_;
  const bool debug_;
  bool callSyntax_ = false;
  bool filtering_ = false;
  bool skipped_ = false;            // a candidate was left untried in this call
  size_t replayFrom_ = kNone;       // the first candidate skipped since the state was last exact
  // The state when that candidate was skipped.
  struct {
    std::string blanks;
    bool flag = false;
    std::vector<std::string_view> saved;
  } snapshot_;
  enum class Quiet { Unknown, Yes, No } quiet_ = Quiet::Unknown;
  bool upperReady_ = false;
  int matched_ = 0;

  // The first token of the line, read once for the candidates whose first
  // element is a mandatory anchor: such a candidate fails at once when the
  // token does not fit, leaving the blanks and the array-prefix flag as
  // reading the token leaves them.
  enum class First { Unread, None, Read } first_ = First::Unread;
  std::string firstToken_;
  std::string firstBlanks_;
  bool firstFlag_ = false;
  uint32_t firstHead_ = 0;
  bool quickFirst_ = false;

  // The candidates from the last one down; the 1-based rule index, 0, or
  // kRestart.
  int loop() {
    for (size_t c = cands_.size(); c-- > 0;) {
      switch (step(c, filtering_)) {
        case Step::Next: continue;
        case Step::Matched: return matched_;
        case Step::Aborted: return 0;
        case Step::Restart: return kRestart;
      }
    }
    if (replayFrom_ != kNone && next_ == NoMatchNext::FlagMatters) {
      switch (replay(0)) {
        case Step::Matched: return matched_;
        case Step::Restart: return kRestart;
        default: break;
      }
    }
    return 0;
  }

  // Tries the skipped candidates from replayFrom_ down to stop (exclusive
  // of stop - 1's successor: positions replayFrom_ .. stop).
  Step replay(size_t stop) {
    const size_t from = replayFrom_;
    replayFrom_ = kNone;
    blanks_ = snapshot_.blanks;
    setArrayPrefix(snapshot_.flag);
    scratch_.saved = snapshot_.saved;
    for (size_t c = from + 1; c-- > stop;) {
      const Step s = step(c, false);
      if (s != Step::Next) return s;
    }
    return Step::Next;
  }

  // Makes the state exact before candidate c runs an attempt or writes its
  // output.
  Step settle(size_t c) { return replayFrom_ == kNone ? Step::Next : replay(c + 1); }

  std::string_view upperLine() {
    if (!upperReady_) {
      scratch_.upperLine.assign(line_);
      for (char& ch : scratch_.upperLine) ch = toUpperAscii(ch);
      upperReady_ = true;
    }
    return scratch_.upperLine;
  }

  bool quietLine() {
    if (quiet_ == Quiet::Unknown) {
      if (scratch_.quiet.covers(line_)) {
        quiet_ = Quiet::Yes;
      } else if (scansQuietly(line_)) {
        scratch_.quiet.remember(line_);
        quiet_ = Quiet::Yes;
      } else {
        quiet_ = Quiet::No;
      }
    }
    return quiet_ == Quiet::Yes;
  }

  Step step(size_t c, bool filtering) {
    const size_t idx = cands_[c];
    // A key shorter than four characters is the whole key of every entry of
    // its bucket; an entry whose first anchor cannot take the first token
    // fails as the test below fails it.
    if (quickFirst_ && first_ == First::Read) {
      const uint32_t head = table_.filter(idx).firstHead;
      if (head && head != firstHead_) {
        blanks_ = firstBlanks_;
        setArrayPrefix(firstFlag_);
        replayFrom_ = kNone;
        return Step::Next;
      }
    }
    const Rule& rule = table_.at(idx);
    if (!keyMatches(rule.match, key_)) return Step::Next;
    if (callSyntax_ && !rule.match.exact && key_.size() < rule.match.key.size()) return Step::Next;
    const int candidate = static_cast<int>(idx) + 1;
    if (observer_) observer_->tried(table_, idx, key_, line_);
    const auto& markers = rule.match.markers;
    if (!debug_ && !markers.empty() && markers[0].level == 0 && markers[0].anchor) {
      if (first_ == First::Unread) {
        const bool flag = arrayPrefix();
        size_t used = nextToken(line_, firstToken_);
        if (used == std::string_view::npos) {
          first_ = First::None;
        } else {
          first_ = First::Read;
          firstBlanks_.assign(dropTrailingWs(firstToken_), ' ');
          for (char& ch : firstToken_) ch = toUpperAscii(ch);
          firstFlag_ = arrayPrefix();
          firstHead_ = textHead(firstToken_);
        }
        setArrayPrefix(flag);
      }
      if (first_ == First::None) return Step::Next;
      if (!anchorMatches(firstToken_, *markers[0].anchor)) {
        blanks_ = firstBlanks_;
        setArrayPrefix(firstFlag_);
        // The blanks and the flag are as the skipped candidates would have
        // left them after this one; the saved remainders play no part here.
        replayFrom_ = kNone;
        if (observer_) observer_->failed({MatchFailure::Reason::Element, 1, line_, {}});
        return Step::Next;
      }
    }
    if (debug_) debugLine("KEY: " + key_ + " Matching Rule: " + padNum(candidate, 3) + " with: " + line_, true);
    if (markers.empty()) {
      if (statement_ && !isBlankText(line_)) {
        if (debug_) {
          debugValues({"***1 Unmatched remainder: >", line_, "<"}, false);
          debugLine("Statement failed", true);
        }
        if (observer_) observer_->failed({MatchFailure::Reason::TextAfterKey, 0, line_, {}});
        return Step::Next;
      }
      if (const Step s = settle(c); s != Step::Next) return s;
      std::vector<MatchValue>& values = scratch_.values;
      values.assign(rule.result.valuesNil ? 0 : rule.result.valueSlots, MatchValue{});
      if (observer_) observer_->matched(values);
      std::string out = vxOut(rule.result, values);
      out += blanks_;
      if (!statement_) out += line_;
      line_ = std::move(out);
      if (debug_) debugValues({"TRANSLATED to:", line_}, true);
      matched_ = candidate;
      return Step::Matched;
    }
    if (filtering && !filterAdmits(table_.filter(idx), upperLine()) && quietLine()) {
      if (replayFrom_ == kNone) {
        replayFrom_ = c;
        snapshot_.blanks = blanks_;
        snapshot_.flag = arrayPrefix();
        snapshot_.saved = scratch_.saved;
      }
      skipped_ = true;
      return Step::Next;
    }
    std::string out;
    if (observer_) scratch_.track.observer = observer_;
    Attempt attempt(rule, line_, blanks_, scratch_.saved, statement_, candidate, scratch_.values, scratch_.cache, key_,
                    observer_ ? &scratch_.track : nullptr);
    const unsigned long writes = ppState().nArrayPrefixWrites;
    const bool ok = attempt.run(out);
    if (skipped_ && attempt.readEarlierRemainder()) return Step::Restart;
    if (replayFrom_ != kNone) {
      // On a quiet line the attempt went as it would have after the skipped
      // candidates; when it also set the blanks and the flag itself, they are
      // exact now. Otherwise the skipped candidates are tried and this one
      // again after them.
      if (!attempt.readAnchorBlanks() || ppState().nArrayPrefixWrites == writes) {
        if (const Step s = replay(c + 1); s != Step::Next) return s;
        return step(c, false);
      }
      replayFrom_ = kNone;
    }
    if (ok) {
      line_ = std::move(out);
      if (debug_) debugValues({"TRANSLATED to:", line_}, true);
      matched_ = candidate;
      return Step::Matched;
    }
    if (observer_) observer_->failed(scratch_.track.failure);
    return attempt.aborted() ? Step::Aborted : Step::Next;
  }
};

}  // namespace

bool ruleKeyMatches(const RuleEntry& rule, std::string_view key) { return keyMatches(rule, key); }

int matchRule(std::string_view keyIn, std::string& line, const RuleTable& table, bool statement, bool upper,
              NoMatchNext next) {
  if (table.empty() || keyIn.empty()) return 0;
  std::string_view bare = trimRight(keyIn);
  std::string blanks(keyIn.size() - bare.size(), ' ');
  std::string key(bare);
  if (upper)
    for (char& c : key) c = toUpperAscii(c);
  const bool debug = ppState().bDebugMatch;
  if (debug) debugLine("Matching Key: '" + key + "' Line: " + line, true);
  const auto* cands = table.candidates(key);
  if (!cands) {
    if (debug) debugLine("No Prospects, returning: " + line, true);
    return 0;
  }
  return MatchCall(key, line, blanks, table, *cands, statement, upper, next).run();
}

}  // namespace vx
