// One attempt of one rule on a line (MATCHRULE's element loop), with the
// helpers the matcher's candidate loop shares with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pp/chars.hpp"
#include "pp/messages.hpp"
#include "pp/ppstate.hpp"
#include "rules/diag.hpp"
#include "rules/match_observer.hpp"
#include "rules/output.hpp"
#include "rules/scan_memo.hpp"
#include "rules/scanner.hpp"

namespace vx::matching {

[[gnu::always_inline]] inline bool keyMatches(const RuleEntry& r, std::string_view key) {
  if (r.exact) return r.key == key;
  size_t n = key.size() > 4 ? key.size() : 4;
  return std::string_view(r.key).substr(0, n) == key;
}

inline bool anchorMatches(std::string_view token, std::string_view anchor) {
  size_t n = token.size() > 4 ? token.size() : 4;
  return anchor.substr(0, n) == token;
}
inline int absLevel(int l) { return l < 0 ? -l : l; }
const char* startOf(std::string_view s);

void debugLine(const std::string& text, bool wait);
// A trace line of several values, separated by one blank.
void debugValues(std::initializer_list<std::string> parts, bool wait);
std::string num(long n);
std::string opt(const std::optional<std::string>& s);
// A repeatable slot shows as the runtime shows an array.
std::string valueText(const MatchValue& v);

// The values NEXTEXP found during one MATCHRULE call. Candidates often scan
// the same expression at the same place of the line (the row and column of
// the @ commands, the name after METHOD); a scan is a pure function of the
// text, the mode, the stop word and the array-prefix flag, so a repeat is
// answered from here. A scan under another stop word is a repeat too when
// the kept scan met no token that word could be where it looked for its own.
// Scans that reported anything are not kept, so every report still happens.
// Beside the call's scans it holds those kept across calls by their text
// (ScanMemo), which reset() leaves alone.
class ExpCache {
 public:
  ScanMemo& acrossCalls() { return acrossCalls_; }
  const ExpValue* find(std::string_view at, char mode, const std::string* stop, bool flag, size_t& used,
                       bool& flagOut, bool& wroteFlag) const {
    for (size_t i = 0; i < used_; ++i) {
      const Entry& e = entries_[i];
      if (e.at != at.data() || e.len != at.size() || e.mode != mode || e.flagIn != flag) continue;
      const bool sameStop = e.hasStop == (stop != nullptr) && (!stop || e.stop == *stop);
      if (!sameStop && !e.probes.allows(stop, mode)) continue;
      used = e.used;
      flagOut = e.flagOut;
      wroteFlag = e.wroteFlag;
      return &e.value;
    }
    return nullptr;
  }
  bool full() const { return used_ >= kMostEntries; }
  // The probes of the scan about to be kept (the cache is not full).
  StopProbes& nextProbes() {
    if (used_ == entries_.size()) entries_.emplace_back();
    StopProbes& p = entries_[used_].probes;
    p.clear();
    return p;
  }
  // Keeps the scan whose probes nextProbes() gave out.
  void add(std::string_view at, char mode, const std::string* stop, bool flag, const ExpValue& v, size_t used,
           bool flagOut, bool wroteFlag) {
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
  static constexpr size_t kMostEntries = 64;
  struct Entry {
    const char* at = nullptr;
    size_t len = 0;
    char mode = 0;
    bool flagIn = false;
    bool hasStop = false;
    std::string stop;
    StopProbes probes;
    ExpValue value;
    size_t used = 0;
    bool flagOut = false;
    bool wroteFlag = false;
  };
  std::vector<Entry> entries_;
  size_t used_ = 0;
  ScanMemo acrossCalls_;
};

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
  bool run(std::string& out);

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
  // The output followed by the unconsumed rest, in out.
  void output(bool withBlanks, std::string& out) {
    for (size_t p = 1; p <= count_; ++p) {
      const MatchMarker& m = mk_[p - 1];
      if (m.id > 1000 && m.level > 0) {
        const size_t n = valueCount(m.number());
        if (n > 0) alignNested(p, n);
      }
    }
    if (track_) track_->observer->matched(values_);
    out.clear();
    vxOutTo(rule_.result, values_, out);
    if (withBlanks) out += blanks_;
    out.append(rest_);
  }
};

}  // namespace vx::matching
