// The expression scanner (NEXTEXP) and the word comparisons it shares with
// the matcher.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vx {

// A scanned value: NIL, a string, or (mode "A") a list of strings.
struct ExpValue {
  bool nil = true;
  bool isList = false;
  std::string text;
  std::vector<std::string> list;
  bool aborted = false;  // a runaway text stopped the scan (already reported); nil too
};

// The tokens a scan compared with its stop word, kept as a set of hash bits,
// so that its result can stand for a scan of the same text under another
// stop word: that scan goes the same way unless the word is one of them (a
// shared bit counts as one).
class StopProbes {
 public:
  void clear() { bits_ = 0, stopped_ = false; }
  void note(std::string_view bare, bool stopped) {
    bits_ |= bitOf(bare);
    stopped_ = stopped_ || stopped;
  }
  // A scan in mode under stop (null: none) reads as this one did.
  bool allows(const std::string* stop, char mode) const {
    if (stopped_) return false;
    if (!stop || (*stop == "," && (mode == ',' || mode == 'A'))) return true;
    return !(bits_ & bitOf(*stop));
  }

 private:
  static uint64_t bitOf(std::string_view w) {
    const size_t h = w.empty() ? 0 : w.size() * 31 + static_cast<unsigned char>(w[0]) * 7 + static_cast<unsigned char>(w.back());
    return uint64_t{1} << (h & 63);
  }
  uint64_t bits_ = 0;
  bool stopped_ = false;  // the stop word ended or turned the scan
};

// NEXTEXP(@line, mode, words, NIL, stop, exact). mode is the marker type
// ('<', '(', 'A', '*', ':') or ',' (bracket contents); 0 stands for NIL and
// gives "-". stop may be null. On success line loses the consumed text.
// probes, when given, receives the tokens compared with stop.
ExpValue nextExp(std::string_view& line, char mode, const std::vector<std::string>* words,
                 const std::string* stop, bool exact, StopProbes* probes = nullptr);

inline ExpValue NEXTEXP(std::string_view& line, char mode, const std::vector<std::string>* words,
                        const std::string* stop, bool exact) {
  return nextExp(line, mode, words, stop, exact);
}

// True when no scan of text, begun at any of its tokens, can report
// anything: the text holds no "[", "&" or character the tokenizer stops at,
// its quotes close, and every bracket group, scanned from its opening
// bracket, closes without a failure. A scan enters a group only at its
// opening bracket and reads the group the same way from wherever it began,
// so the groups are what decides.
bool scansQuietly(std::string_view text);
// The same for every part of text: the first position from which each rest
// of text that begins outside a string literal is quiet (text.size() + 1
// while the expression trace is on). strings receives the [open, close]
// positions of the literals.
//
// probes, when given, remembers group scans by the text they begin at (a
// scan reads nothing before its bracket): a later line holding the same
// rest, as rewrites of a statement and lines of similar source do, takes
// the result from there instead of scanning again.
class QuietProbes {
 public:
  struct Result {
    size_t endTail = 0;  // the length of the text the scan left
    bool flagOut = false;
    bool failed = false;
  };
  const Result* find(std::string_view rest, bool flagIn) const;
  void add(std::string_view rest, bool flagIn, const Result& r);
  // The opening brackets of the text quietFrom works on, kept between calls
  // so that its buffer is reused.
  std::vector<size_t>& openers() { return openers_; }

 private:
  std::vector<size_t> openers_;
  struct Entry {
    std::string rest;
    bool flagIn;
    Result result;
  };
  static constexpr size_t kMostBytes = 1 << 20;
  std::unordered_multimap<size_t, Entry> entries_;
  size_t bytes_ = 0;
};
size_t quietFrom(std::string_view text, std::vector<std::pair<size_t, size_t>>* strings,
                 QuietProbes* probes = nullptr);

// Compares a token of the line (bare, in capitals) with a rule word.
bool wordMatches(std::string_view token, std::string_view word, bool exact);

// Tries each word (a phrase is compared token by token) against the front of
// rest. On the first match rest loses the tokens used and the index of the
// word is returned; -1 when none matches (rest unchanged).
int matchWords(std::string_view& rest, const std::vector<std::string>& words, bool exact);

// The front token of text, bare and in capitals, and the characters it uses;
// false when there is none.
bool upperToken(std::string_view text, std::string& bare, size_t& used, bool keepFlag = false);

}  // namespace vx
