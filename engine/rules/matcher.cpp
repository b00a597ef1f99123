// The rule matcher: the candidates of one MATCHRULE call, newest first,
// and the prefilter that leaves untried those that cannot match.
#include "rules/matcher.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "pp/chars.hpp"
#include "pp/messages.hpp"
#include "pp/ppstate.hpp"
#include "pp/tokenizer.hpp"
#include "rules/attempt.hpp"
#include "rules/match_observer.hpp"
#include "rules/output.hpp"
#include "rules/prefilter.hpp"
#include "rules/scanner.hpp"

namespace vx {
namespace {

using namespace matching;

// Buckets of at most this many entries are checked entry by entry, without
// keeping the outcomes by checks number.
constexpr size_t kFewCandidates = 8;

// The last line whose quiet rests the prefilter worked out: a later line
// that is a rest of it (the translate pass calls with ever shorter rests of
// one statement) is answered without a scan.
struct QuietLine {
  std::string text;
  size_t from = 0;                                  // rests from here on are quiet
  std::vector<std::pair<size_t, size_t>> strings;   // [open, close] of each literal
  QuietProbes probes;

  size_t braceFrom = std::string_view::npos;     // rests up to here pass the "{" check

  // Where line begins in text, npos when it is no rest of text.
  size_t cutOf(std::string_view line) const {
    if (line.size() > text.size()) return std::string_view::npos;
    const size_t cut = text.size() - line.size();
    return text.compare(cut, line.size(), line) == 0 ? cut : std::string_view::npos;
  }
  // 1 quiet, 0 not, -1 line is no rest of text.
  int answer(std::string_view line) const {
    const size_t cut = cutOf(line);
    if (cut == std::string_view::npos) return -1;
    auto after = std::upper_bound(strings.begin(), strings.end(), std::make_pair(cut, std::string_view::npos));
    if (after != strings.begin() && cut > std::prev(after)->first && cut <= std::prev(after)->second) return -1;
    return cut >= from ? 1 : 0;
  }
  bool learn(std::string_view line) {
    text.assign(line);
    from = quietFrom(line, &strings, &probes);
    braceFrom = lastBraceAfterOperandStart(line);
    return from == 0;
  }
};

// The outcomes of the checks before an attempt within one call, by the
// table's checks number (RuleFilter::checks).
class CheckOutcomes {
 public:
  void begin() {
    if (++call_ == 0) {
      std::fill(callOf_.begin(), callOf_.end(), 0);
      call_ = 1;
    }
  }
  // The outcome kept for number n on this call, or -1.
  int find(uint32_t n) const { return n < callOf_.size() && callOf_[n] == call_ ? value_[n] : -1; }
  void keep(uint32_t n, uint8_t outcome) {
    if (n >= callOf_.size()) {
      callOf_.resize(2 * n + 64, 0);
      value_.resize(callOf_.size());
    }
    callOf_[n] = call_;
    value_[n] = outcome;
  }

 private:
  uint32_t call_ = 0;
  std::vector<uint32_t> callOf_;  // the call that kept value_[n]
  std::vector<uint8_t> value_;
};

struct MatchScratch {
  std::string key;     // the call's key, in capitals when the table wants them
  std::string blanks;  // the blanks after the last token read
  std::string out;     // a rule's output while it is built
  std::vector<std::string_view> saved;
  std::vector<MatchValue> values;
  ExpCache cache;
  FailureTrack track;
  // The last line put in capitals and its capitals: a later line that is a
  // rest of it takes the tail of upperLine.
  std::string upperSource;
  std::string upperLine;
  QuietLine quiet;
  std::string firstToken;  // the first token of a call's line, for the check before setup
  CheckOutcomes outcomes;
  // A match made while skipped candidates were owed: the state it started
  // from and left, and its output (see MatchCall::runAttempt).
  struct OwedMatch {
    std::string blanksIn, blanksOut, out;
    std::vector<std::string_view> savedIn, savedOut;
    bool flagIn = false, flagOut = false;
  } owed;

  // line in capitals, from the tail of the last line when it is a rest of it.
  std::string_view upperOf(std::string_view line) {
    const size_t n = line.size();
    if (n > upperSource.size() || upperSource.compare(upperSource.size() - n, n, line) != 0) {
      upperSource.assign(line);
      upperLine.assign(line);
      for (char& ch : upperLine) ch = toUpperAscii(ch);
    }
    return std::string_view(upperLine).substr(upperLine.size() - n);
  }
  // The "{" check of a filter (see RuleFilter::braceAfterOperand), from the
  // learnt line when line is a rest of it.
  bool braceAdmits(const RuleFilter& filter, std::string_view line) const {
    if (!filter.braceAfterOperand) return true;
    const size_t cut = quiet.cutOf(line);
    if (cut == std::string_view::npos) return filterAdmitsBrace(filter, line);
    return quiet.braceFrom != std::string_view::npos && cut <= quiet.braceFrom;
  }
  bool quietRest(std::string_view line) {
    int known = quiet.answer(line);
    if (known < 0) known = quiet.learn(line) ? 1 : 0;
    return known == 1;
  }
};

MatchScratch& matchScratch() {
  static MatchScratch s;
  return s;
}

// The first token of line in capitals without its blanks (false when line
// has none); the flag reading it leaves goes to flagAfter, the flag itself
// is left alone.
bool readFirstToken(std::string_view line, std::string& upper, size_t& blanks, bool& flagAfter) {
  const bool flag = arrayPrefix();
  std::string_view text;
  const size_t used = nextTokenView(line, upper, text);
  bool read = false;
  if (used != std::string_view::npos) {
    read = true;
    size_t bare = text.size();
    while (bare > 0 && text[bare - 1] == ' ') --bare;
    blanks = text.size() - bare;
    // text is upper's own characters when the tokenizer wrote the token
    // there: cutting it then keeps them in place.
    upper.resize(bare);
    for (size_t i = 0; i < bare; ++i) upper[i] = toUpperAscii(text[i]);
    flagAfter = arrayPrefix();
  }
  setArrayPrefix(flag);
  return read;
}

// The first byte of line's first token in capitals and the array-prefix
// flag reading that token leaves, when that byte alone decides both: a
// token it begins is taken as written (no quotes or words rewritten) and
// reading it reports nothing. False otherwise, and for a line of blanks.
bool peekFirstToken(std::string_view line, char& upperFirst, bool& flagAfter) {
  constexpr CharSet kPlainSingles("+-*/:=^!&(){}@,|<>#%?$~]\"");
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (i == line.size()) return false;
  const char b = line[i];
  if (isLetter(b) || isDigit(b) || b == '_') {
    upperFirst = toUpperAscii(b);
    flagAfter = true;
    return true;
  }
  if (!kPlainSingles.has(b)) return false;
  upperFirst = b;
  flagAfter = b == ')' || b == '}' || b == ']';
  return true;
}

// A call of the translate pass (the caller reads the line next, so no
// replay is owed) whose every candidate fails before an attempt, as the
// candidate loop finds: its key does not fit, its first anchor cannot take
// the first token, or its filter turns the quiet line away. Answered before
// any setup; the flag ends as the loop leaves it.
bool rejectedBeforeSetup(const std::string& key, uint32_t callTag, std::string_view line, const RuleTable& table,
                         const std::vector<uint32_t>& cands, MatchScratch& scratch) {
  // Peeked: only the first byte of the first token is known.
  enum class First { Unread, Peeked, None, Read } first = First::Unread;
  char firstByte = 0;
  bool flagAfter = false, anchorFailed = false;
  uint32_t head = 0;
  const bool shortKey = key.size() < 4;
  // The answer is true only when every candidate fails, and the checks
  // leave nothing but the flag behind, whichever fails first: one entry of
  // each checks number stands for the others (the entries class
  // declarations add share a few). A small bucket is read as it is.
  const std::vector<uint32_t>& entries = cands.size() > kFewCandidates ? table.distinctChecks(key, cands) : cands;
  for (size_t c = entries.size(); c-- > 0;) {
    const size_t idx = entries[c];
    if (first == First::Read && shortKey) {
      // Once the first token is read, an entry whose first anchor begins
      // otherwise fails on the filter alone (a key under four characters
      // is the whole key of every entry of its bucket).
      const uint32_t entryHead = table.filter(idx).firstHead;
      if (entryHead && entryHead != head) {
        anchorFailed = true;
        continue;
      }
    }
    if (const uint32_t tag = table.filter(idx).exactKeyTag; tag && tag != callTag) continue;
    const Rule& rule = table.at(idx);
    if (!shortKey && !keyMatches(rule.match, key)) continue;
    const auto& markers = rule.match.markers;
    if (markers.empty()) return false;
    const RuleFilter& filter = table.filter(idx);
    if (markers[0].level == 0 && markers[0].anchor) {
      const std::string& anchor = *markers[0].anchor;
      if (first == First::Unread && peekFirstToken(line, firstByte, flagAfter)) first = First::Peeked;
      if (first == First::Peeked) {
        if (anchor.empty() || anchor[0] != firstByte) {
          anchorFailed = true;
          continue;
        }
        first = First::Unread;
      }
      if (first == First::Unread) {
        size_t blanks = 0;
        first = readFirstToken(line, scratch.firstToken, blanks, flagAfter) ? First::Read : First::None;
        head = textHead(scratch.firstToken);
      }
      if (first == First::None) continue;
      if ((filter.firstHead && filter.firstHead != head) || !anchorMatches(scratch.firstToken, anchor)) {
        anchorFailed = true;
        continue;
      }
      return false;
    }
    if (!filter.checksLine()) return false;
    const bool admitted = scratch.braceAdmits(filter, line) &&
                          (filter.literals.empty() || filterAdmitsLiterals(filter, scratch.upperOf(line)));
    if (admitted || !scratch.quietRest(line)) return false;
  }
  if (anchorFailed) setArrayPrefix(flagAfter);
  return true;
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
  MatchCall(const std::string& key, uint32_t tag, std::string_view line, std::string& result, std::string& blanks,
            const RuleTable& table, const std::vector<uint32_t>& cands, bool statement, bool upper, NoMatchNext next)
      : key_(key),
        line_(line),
        result_(result),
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
    quickFirst_ = !observer_ && !debug_;
    // Off with the prefilter, to compare results with and without both.
    rememberChecks_ = quickFirst_ && ppState().bRulePrefilter;
    shortKey_ = key.size() < 4;
    keyTag_ = tag;
    scratch_.outcomes.begin();
    // Defines are left out: after them the flag goes on to the statement's
    // first token, wherever it stands.
    // Nor does it look at lines longer than kFilteredLineLimit (a runaway
    // rewrite grows them), where its scans of the line would cost more than
    // the attempts they save.
    filtering_ = prefilterApplies(upper, line);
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
    if (debug_ && found <= 0) debugLine("No Prospects, returning: " + std::string(line_), true);
    return found > 0 ? found : 0;
  }

 private:
  static constexpr int kRestart = -1;
  static constexpr size_t kNone = static_cast<size_t>(-1);
  enum class Step { Next, Matched, Aborted, Restart };

  const std::string& key_;
  const std::string_view line_;
  std::string& result_;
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
  std::string_view upper_;
  int matched_ = 0;

  // The first token of the line, read once for the candidates whose first
  // element is a mandatory anchor: such a candidate fails at once when the
  // token does not fit, leaving the blanks and the array-prefix flag as
  // reading the token leaves them.
  enum class First { Unread, None, Read } first_ = First::Unread;
  size_t firstBlanks_ = 0;
  bool firstFlag_ = false;
  uint32_t firstHead_ = 0;  // its first four bytes, as RuleFilter::firstHead holds them
  bool quickFirst_ = false;
  bool rememberChecks_ = false;  // outcomes kept by checks number (preOf)

  // A key shorter than four characters is the whole key of every entry of
  // its bucket.
  bool shortKey_ = false;
  // A candidate whose key must be met whole and is another cannot take the
  // line, and passing it over changes nothing (see loop()).
  uint32_t keyTag_ = 0;
  [[gnu::always_inline]] bool keyFits(const Rule& rule) const {
    if (shortKey_) return true;
    if (!keyMatches(rule.match, key_)) return false;
    return !(callSyntax_ && !rule.match.exact && key_.size() < rule.match.key.size());
  }
  // A candidate's first anchor did not take the first token: the blanks and
  // the flag are as reading that token leaves them.
  void firstAnchorFailed() {
    blanks_.assign(firstBlanks_, ' ');
    setArrayPrefix(firstFlag_);
    replayFrom_ = kNone;
  }

  // What the checks before an attempt decide for an entry on this call's
  // key and line: its key does not fit, the line has no first token for its
  // first anchor, that anchor does not take the token, it is a rule of no
  // elements, the prefilter turns the quiet line away, or an attempt runs.
  enum class Pre : uint8_t { KeyMiss, NoFirst, AnchorFail, Whole, Rejected, Attempt };
  Pre classify(size_t idx) {
    const Rule& rule = table_.at(idx);
    if (!keyFits(rule)) return Pre::KeyMiss;
    const auto& markers = rule.match.markers;
    if (!debug_ && !markers.empty() && markers[0].level == 0 && markers[0].anchor) {
      readFirst();
      if (first_ == First::None) return Pre::NoFirst;
      if (!anchorMatches(scratch_.firstToken, *markers[0].anchor)) return Pre::AnchorFail;
    }
    if (markers.empty()) return Pre::Whole;
    const RuleFilter& filter = table_.filter(idx);
    if (filtering_ && filter.checksLine() && !admits(filter) && quietLine()) return Pre::Rejected;
    return Pre::Attempt;
  }
  // The same, worked out once per checks number of the table: the entries a
  // class declaration adds share a few of them.
  Pre preOf(size_t idx) {
    if (!rememberChecks_) return classify(idx);
    const uint32_t n = table_.checks(idx);
    if (const int known = scratch_.outcomes.find(n); known >= 0) return static_cast<Pre>(known);
    const Pre pre = classify(idx);
    scratch_.outcomes.keep(n, static_cast<uint8_t>(pre));
    return pre;
  }

  // Reads the first token of the line once, leaving the flag alone.
  void readFirst() {
    if (first_ != First::Unread) return;
    size_t blanks = 0;
    if (readFirstToken(line_, scratch_.firstToken, blanks, firstFlag_)) {
      first_ = First::Read;
      firstBlanks_ = blanks;
      firstHead_ = textHead(scratch_.firstToken);
    } else {
      first_ = First::None;
    }
  }

  bool admits(const RuleFilter& filter) {
    if (!scratch_.braceAdmits(filter, line_)) return false;
    for (const std::string& literal : filter.literals)
      if (!lineHolds(literal)) return false;
    return true;
  }

  // The literal checks of the call, remembered by text: the candidates of
  // one bucket share their anchors (every METHOD entry a class declaration
  // adds looks for _CLASS_IMPLEMENTATION_).
  struct LiteralSeen {  // left unset until used: a call often reads none
    const char* data;
    size_t size;
    bool held;
  };
  static constexpr size_t kLiteralsSeen = 16;
  LiteralSeen literalsSeen_[kLiteralsSeen];
  size_t literalsSeenCount_ = 0;
  bool lineHolds(std::string_view literal) {
    for (size_t i = 0; i < literalsSeenCount_; ++i)
      if (std::string_view(literalsSeen_[i].data, literalsSeen_[i].size) == literal) return literalsSeen_[i].held;
    const bool held = holdsLiteral(upperLine(), literal);
    if (literalsSeenCount_ < kLiteralsSeen) literalsSeen_[literalsSeenCount_++] = {literal.data(), literal.size(), held};
    return held;
  }

  // The candidates from the last one down; the 1-based rule index, 0, or
  // kRestart.
  int loop() {
    // A first-anchor failure leaves the same state each time: it is put in
    // place once, before the next candidate that reads or changes the state.
    bool anchorFailed = false;
    for (size_t c = cands_.size(); c-- > 0;) {
      // An entry not read yet shows neither (its checks below read it).
      const uint64_t keyAndHead = table_.keyAndHead(cands_[c]);
      if (const auto tag = static_cast<uint32_t>(keyAndHead >> 32); tag && tag != keyTag_) continue;
      if (const auto head = static_cast<uint32_t>(keyAndHead);
          quickFirst_ && first_ == First::Read && head && head != firstHead_) {
        // The first anchor cannot take the first token: a failure when the
        // key fits, found without reading the rule further.
        anchorFailed = anchorFailed || keyFits(table_.at(cands_[c]));
        continue;
      }
      const Pre pre = preOf(cands_[c]);
      if (quickFirst_ && (pre == Pre::KeyMiss || pre == Pre::AnchorFail)) {
        anchorFailed = anchorFailed || pre == Pre::AnchorFail;
        continue;
      }
      if (anchorFailed) {
        firstAnchorFailed();
        anchorFailed = false;
      }
      switch (step(c, filtering_, pre)) {
        case Step::Next: continue;
        case Step::Matched: return matched_;
        case Step::Aborted: return 0;
        case Step::Restart: return kRestart;
      }
    }
    if (anchorFailed) firstAnchorFailed();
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
      const Step s = step(c, false, preOf(cands_[c]));
      if (s != Step::Next) return s;
    }
    return Step::Next;
  }

  // Makes the state exact before candidate c runs an attempt or writes its
  // output.
  Step settle(size_t c) { return replayFrom_ == kNone ? Step::Next : replay(c + 1); }

  std::string_view upperLine() {
    if (!upperReady_) {
      upper_ = scratch_.upperOf(line_);
      upperReady_ = true;
    }
    return upper_;
  }

  bool quietLine() {
    if (quiet_ == Quiet::Unknown) quiet_ = scratch_.quietRest(line_) ? Quiet::Yes : Quiet::No;
    return quiet_ == Quiet::Yes;
  }

  Step step(size_t c, bool filtering, Pre pre) {
    const size_t idx = cands_[c];
    if (pre == Pre::KeyMiss) return Step::Next;
    const int candidate = static_cast<int>(idx) + 1;
    if (observer_) observer_->tried(table_, idx, key_, line_);
    if (pre == Pre::NoFirst) return Step::Next;
    if (pre == Pre::AnchorFail) {
      // The blanks and the flag are as the skipped candidates would have
      // left them after this one; the saved remainders play no part here.
      firstAnchorFailed();
      if (observer_) observer_->failed({MatchFailure::Reason::Element, 1, std::string(line_), {}});
      return Step::Next;
    }
    if (debug_) debugLine("KEY: " + key_ + " Matching Rule: " + padNum(candidate, 3) + " with: " + std::string(line_), true);
    const Rule& rule = table_.at(idx);
    if (pre == Pre::Whole) return whole(c, rule, candidate);
    if (filtering && pre == Pre::Rejected) {
      if (replayFrom_ == kNone) {
        replayFrom_ = c;
        snapshot_.blanks = blanks_;
        snapshot_.flag = arrayPrefix();
        snapshot_.saved = scratch_.saved;
      }
      skipped_ = true;
      return Step::Next;
    }
    return runAttempt(c, rule, candidate);
  }

  // A rule of no elements after its key: the whole of it is the key.
  [[gnu::noinline]] Step whole(size_t c, const Rule& rule, int candidate) {
    if (statement_ && !isBlankText(line_)) {
      if (debug_) {
        debugValues({"***1 Unmatched remainder: >", std::string(line_), "<"}, false);
        debugLine("Statement failed", true);
      }
      if (observer_) observer_->failed({MatchFailure::Reason::TextAfterKey, 0, std::string(line_), {}});
      return Step::Next;
    }
    if (const Step s = settle(c); s != Step::Next) return s;
    std::vector<MatchValue>& values = scratch_.values;
    values.assign(rule.result.valuesNil ? 0 : rule.result.valueSlots, MatchValue{});
    if (observer_) observer_->matched(values);
    std::string& out = scratch_.out;
    out.clear();
    vxOutTo(rule.result, values, out);
    out += blanks_;
    if (!statement_) out += line_;
    result_.swap(out);
    if (debug_) debugValues({"TRANSLATED to:", result_}, true);
    matched_ = candidate;
    return Step::Matched;
  }

  // An attempt of candidate c, kept apart from the checks before it so that
  // those stay light.
  [[gnu::noinline]] Step runAttempt(size_t c, const Rule& rule, int candidate) {
    // The output is built in the scratch buffer and swapped into result_:
    // both keep their room from call to call. (A replay below reuses the
    // buffer; this attempt's output is not read after it.)
    std::string& out = scratch_.out;
    if (observer_) scratch_.track.observer = observer_;
    // With candidates owed, the state this attempt starts from: a match whose
    // owed candidates, tried after all, leave that same state would run the
    // same way again (traces and observers see each run).
    auto& owed = scratch_.owed;
    const bool mayReuse = replayFrom_ != kNone && !observer_ && !debug_;
    if (mayReuse) {
      owed.blanksIn = blanks_;
      owed.flagIn = arrayPrefix();
      owed.savedIn = scratch_.saved;
    }
    Attempt attempt(rule, line_, blanks_, scratch_.saved, statement_, candidate, scratch_.values, scratch_.cache, key_,
                    observer_ ? &scratch_.track : nullptr);
    const unsigned long writes = ppState().nArrayPrefixWrites;
    const bool ok = attempt.run(out);
    if (skipped_ && attempt.readEarlierRemainder()) return Step::Restart;
    if (replayFrom_ != kNone) {
      // On a quiet line the attempt went as it would have after the skipped
      // candidates; when it also set the blanks and the flag itself, they are
      // exact now. Otherwise they are made exact when they count: before a
      // match writes its output (the skipped candidates are tried and this
      // one again after them) or when the call ends; a failed attempt leaves
      // them owed, and a replay tries it again in its turn.
      if (!attempt.readAnchorBlanks() || ppState().nArrayPrefixWrites == writes) {
        if (ok) {
          if (mayReuse) {
            owed.blanksOut = blanks_;
            owed.flagOut = arrayPrefix();
            owed.savedOut = scratch_.saved;
            owed.out.swap(out);
          }
          if (const Step s = replay(c + 1); s != Step::Next) return s;
          if (mayReuse && blanks_ == owed.blanksIn && arrayPrefix() == owed.flagIn && scratch_.saved == owed.savedIn) {
            blanks_ = owed.blanksOut;
            setArrayPrefix(owed.flagOut);
            scratch_.saved = owed.savedOut;
            result_.swap(owed.out);
            matched_ = candidate;
            return Step::Matched;
          }
          return step(c, false, preOf(cands_[c]));
        }
      } else {
        replayFrom_ = kNone;
      }
    }
    if (ok) {
      result_.swap(out);
      if (debug_) debugValues({"TRANSLATED to:", result_}, true);
      matched_ = candidate;
      return Step::Matched;
    }
    if (observer_) observer_->failed(scratch_.track.failure);
    return attempt.aborted() ? Step::Aborted : Step::Next;
  }
};

}  // namespace

bool ruleKeyMatches(const RuleEntry& rule, std::string_view key) { return keyMatches(rule, key); }

bool defineMayTake(std::string_view keyIn, const RuleTable& table, const std::vector<uint32_t>& cands) {
  const auto& st = ppState();
  if (st.matchObserver || st.bDebugMatch) return true;
  const std::string_view key = trimRight(keyIn);
  const uint32_t tag = keyTag(key);
  for (const uint32_t i : cands) {
    // A read entry with a whole key carries its tag: another tag, another key.
    const auto entryTag = static_cast<uint32_t>(table.keyAndHead(i) >> 32);
    if (entryTag && entryTag != tag) continue;
    const Rule& rule = table.at(i);
    if (!rule.match.exact || rule.match.key == key) return true;
  }
  return false;
}

int matchRule(std::string_view keyIn, std::string_view line, std::string& result, const RuleTable& table,
              bool statement, bool upper, NoMatchNext next) {
  if (table.empty() || keyIn.empty()) return 0;
  std::string_view bare = trimRight(keyIn);
  MatchScratch& scratch = matchScratch();
  std::string& key = scratch.key;
  // Copied, put in capitals and tagged in one pass (the buffer keeps its room).
  key.resize(bare.size());
  KeyTagger tagger;
  if (upper) {
    for (size_t i = 0; i < bare.size(); ++i) tagger.add(key[i] = toUpperAscii(bare[i]));
  } else {
    for (size_t i = 0; i < bare.size(); ++i) tagger.add(key[i] = bare[i]);
  }
  const uint32_t tag = tagger.tag();
  const bool debug = ppState().bDebugMatch;
  if (debug) debugLine("Matching Key: '" + key + "' Line: " + std::string(line), true);
  const auto* cands = table.candidates(key);
  if (!cands) {
    if (debug) debugLine("No Prospects, returning: " + std::string(line), true);
    return 0;
  }
  if (next == NoMatchNext::LineReadNext && prefilterApplies(upper, line) && !statement &&
      rejectedBeforeSetup(key, tag, line, table, *cands, scratch))
    return 0;
  std::string& blanks = scratch.blanks;
  blanks.assign(keyIn.size() - bare.size(), ' ');
  return MatchCall(key, tag, line, result, blanks, table, *cands, statement, upper, next).run();
}

int matchRule(std::string_view key, std::string& line, const RuleTable& table, bool statement, bool upper,
              NoMatchNext next) {
  std::string result;
  const int idx = matchRule(key, std::string_view(line), result, table, statement, upper, next);
  if (idx > 0) line = std::move(result);
  return idx;
}

}  // namespace vx
