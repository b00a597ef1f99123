#include "rules/translate_walk.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "pp/chars.hpp"
#include "pp/tokenizer.hpp"
#include "rules/key_index.hpp"
#include "rules/matcher.hpp"
#include "rules/prefilter.hpp"
#include "rules/scanner.hpp"

namespace vx {
namespace {

// The first bytes of the tokens a walk may read ahead: those the tokenizer
// reads alike under either array-prefix flag, without a report.
constexpr CharSet kQuietlyRead("_.\"'\\+-*/:=^!&(){}@,|<>#%?$~]");

// The texts a TranslateWalk keeps for its statement (one walk at a time).
struct WalkScratch {
  std::vector<std::pair<size_t, size_t>> strings;  // [open, close] of each literal, from base_
  std::string upper;                               // the statement in capitals
  std::string peek;                                // a token written anew
  QuietProbes probes;                              // group scans, kept by their text
};

// The buckets walks met, by the code of their key's head, for one table
// while it stays unchanged; a slot per code hash, the last one met kept.
struct MetBuckets {
  static constexpr size_t kSlots = 64;
  struct Slot {
    uint64_t code = 0;  // 0: free (no key's code is 0)
    const std::vector<uint32_t>* cands = nullptr;
    const BucketNeeds* needs = nullptr;
  };
  const RuleTable* table = nullptr;
  uint64_t version = 0;
  Slot slots[kSlots];
};

MetBuckets& metBuckets() {
  static MetBuckets m;
  return m;
}

WalkScratch& walkScratch() {
  static WalkScratch s;
  return s;
}

}  // namespace

TranslateWalk::TranslateWalk(std::string_view statement)
    : statement_(statement), enabled_(prefilterApplies(true, statement)) {}

namespace {

// The candidates of code's bucket in table and what they need.
const MetBuckets::Slot& bucketOf(const RuleTable& table, std::string_view code) {
  MetBuckets& m = metBuckets();
  if (m.table != &table || m.version != table.version()) {
    m.table = &table;
    m.version = table.version();
    for (MetBuckets::Slot& s : m.slots) s.code = 0;
  }
  const uint64_t c = KeyIndex::codeOf(code);
  MetBuckets::Slot& slot = m.slots[(c * 0x9E3779B97F4A7C15ull) >> 58];
  if (slot.code != c) {
    slot.code = c;
    slot.cands = table.candidates(code);
    slot.needs = slot.cands ? &table.bucketNeeds(code, *slot.cands) : nullptr;
  }
  return slot;
}

}  // namespace

bool TranslateWalk::quietAt(size_t at) {
  WalkScratch& w = walkScratch();
  if (!learnt_) {
    learnt_ = true;
    base_ = at;
    const std::string_view rest = statement_.substr(at);
    quietFrom_ = quietFrom(rest, &w.strings, &w.probes);
    braceFrom_ = lastBraceAfterOperandStart(rest);
  }
  if (at < base_) return false;
  const size_t cut = at - base_;
  // A rest beginning within a literal reads the text otherwise.
  auto after = std::upper_bound(w.strings.begin(), w.strings.end(), std::make_pair(cut, std::string_view::npos));
  if (after != w.strings.begin() && cut > std::prev(after)->first && cut <= std::prev(after)->second) return false;
  return cut >= quietFrom_;
}

// Asked after quietAt(at) answered yes.
bool TranslateWalk::braceAt(size_t at) const { return braceFrom_ != std::string_view::npos && at - base_ <= braceFrom_; }
bool TranslateWalk::holdsAt(std::string_view literal, size_t at) {
  WalkScratch& w = walkScratch();
  if (!upperReady_) {
    upperReady_ = true;
    w.upper.assign(statement_);
    for (char& c : w.upper) c = toUpperAscii(c);
  }
  return holdsLiteral(std::string_view(w.upper).substr(at), literal);
}

bool TranslateWalk::passesOver(const RuleTable& table, std::string_view keyIn, size_t at) {
  if (!enabled_) return false;
  const std::string_view bare = trimRight(keyIn);
  if (bare.empty()) return false;
  // The key's head in capitals picks its bucket, as matchRule does.
  char head[4];
  const size_t n = std::min<size_t>(bare.size(), 4);
  for (size_t i = 0; i < n; ++i) head[i] = toUpperAscii(bare[i]);
  const std::string_view code(head, n);
  const MetBuckets::Slot& bucket = bucketOf(table, code);
  if (!bucket.cands) return true;
  const BucketNeeds& needs = *bucket.needs;
  if (needs.anyLine) return false;
  const std::string_view rest = statement_.substr(at);
  size_t first = 0;
  while (first < rest.size() && rest[first] == ' ') ++first;
  // Reading a "[" depends on the flag the call would leave; a byte the
  // tokenizer does not know is reported by each read.
  if (first < rest.size() && !kQuietlyRead.has(rest[first]) && !isLetter(rest[first]) && !isDigit(rest[first]))
    return false;
  if (!needs.firstHeads.empty() && !rest.empty()) {
    std::string_view token;
    nextTokenView(rest, walkScratch().peek, token, true);
    const std::string_view bareToken = trimRight(token);
    char up[4];
    const size_t m = std::min<size_t>(bareToken.size(), 4);
    for (size_t i = 0; i < m; ++i) up[i] = toUpperAscii(bareToken[i]);
    const uint32_t tokenHead = textHead(std::string_view(up, m));
    for (uint32_t h : needs.firstHeads)
      if (h == tokenHead) return false;
  }
  if (!needs.filters.empty()) {
    if (!quietAt(at)) return false;
    for (const BucketNeeds::LineFilter& f : needs.filters) {
      bool admitted = !f.braceAfterOperand || braceAt(at);
      for (size_t i = 0; admitted && i < f.literals.size(); ++i) admitted = holdsAt(f.literals[i], at);
      if (admitted) return false;
    }
  }
  return true;
}

}  // namespace vx
