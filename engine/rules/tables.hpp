// The six rule tables and the rule-set flags: one module structure shared by
// every caller in the process.
//
// Each table keeps its entries in directive order (newest last) and an index
// from the key's first four bytes (or the whole key when shorter) to the
// positions holding such keys, so the matcher tries only entries whose key
// can match, newest first, including keys abbreviated to four characters.
// Beside each entry it keeps the entry's filter: the anchors a line must
// hold before the entry can take it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rules/key_index.hpp"
#include "rules/prefilter.hpp"
#include "rules/rule.hpp"
#include "rules/ruleset.hpp"

namespace vx {

class RuleTable {
 public:
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const Rule& at(size_t i) const { return *ptr(i); }  // 0-based
  const RulePtr& ptr(size_t i) const { return entries_[i] ? entries_[i] : fill(i); }
  const RuleFilter& filter(size_t i) const {  // 0-based
    if (!entries_[i]) fill(i);
    return filters_[i];
  }
  // Entry i's exactKeyTag (high half) and firstHead (low half) side by side,
  // for a quick pass over many candidates; 0 until the entry is first read.
  uint64_t keyAndHead(size_t i) const { return keyAndHead_[i]; }
  // The number of entry i's checks before an attempt (RuleFilter::checks),
  // and one more than the largest such number.
  uint32_t checks(size_t i) const { return filter(i).checks; }
  uint32_t checksCount() const { return static_cast<uint32_t>(checksNumbers_.size()) + 1; }
  // The key of entry i, read without compiling a built-in entry.
  std::string_view key(size_t i) const;
  // Every entry, built-in ones compiled.
  std::vector<RulePtr> entries() const;

  void append(RulePtr rule);
  // Built-in entries are compiled when first read.
  void appendBuiltins(const std::vector<BuiltinEntry>& entries);
  void appendAll(const std::vector<RulePtr>& rules);
  void replace(size_t i, RulePtr rule);
  void remove(size_t i);
  void clear();

  // Ascending positions of the entries whose key may match key (as the
  // matcher compares keys); nullptr when none.
  const std::vector<uint32_t>* candidates(std::string_view key) const {
    if (!mayStartWith(key.empty() ? 0 : key[0])) return nullptr;
    return index_.find(KeyIndex::codeOf(key));
  }
  // False when no key of the table begins with c (a quick test before
  // candidates()).
  bool mayStartWith(char c) const {
    const auto u = static_cast<unsigned char>(c);
    return (firstBytes_[u >> 6] >> (u & 63)) & 1;
  }
  // One position of each checks number among the candidates of key (in no
  // set order), for a caller that passes over candidates that all fail
  // their checks alike. Kept per bucket until the bucket or the table's
  // numbering changes.
  const std::vector<uint32_t>& distinctChecks(std::string_view key, const std::vector<uint32_t>& cands) const;
  // What the candidates of key need to find after it (see BucketNeeds),
  // kept per bucket like distinctChecks.
  const BucketNeeds& bucketNeeds(std::string_view key, const std::vector<uint32_t>& cands) const;
  // Changes with every entry added, replaced or removed, and no two tables
  // of the process share one: what a caller learnt of the buckets holds
  // while it stays the same.
  uint64_t version() const { return version_; }
  // 0-based position of the first entry whose key equals key exactly, or -1.
  long findExact(std::string_view key) const;

 private:
  void index(std::string_view key, size_t position);
  void rebuildIndex();
  // Entry i is entries_[i] with filters_[i]; a built-in entry's slots stay
  // empty until its first read, which fills them from builtins_[i]. (The
  // tables, like the preprocessor's state, serve one thread at a time.)
  const RulePtr& fill(size_t i) const;
  // filter with its checks numbered: one number per checksText.
  RuleFilter numbered(const Rule& rule, RuleFilter filter) const;
  mutable std::unordered_map<std::string, uint32_t> checksNumbers_;
  // distinctChecks by bucket code, valid while the bucket keeps its size and
  // no entry was removed or replaced (epoch_).
  struct DistinctChecks {
    size_t bucketSize = 0;
    uint64_t epoch = 0;
    std::vector<uint32_t> positions;
  };
  mutable std::unordered_map<uint64_t, DistinctChecks> distinct_;
  struct KeptNeeds {
    size_t bucketSize = 0;
    uint64_t epoch = 0;
    bool valid = false;
    BucketNeeds needs;
  };
  mutable std::unordered_map<uint64_t, KeptNeeds> needs_;
  uint64_t epoch_ = 0;
  static uint64_t freshVersion();
  uint64_t version_ = freshVersion();
  mutable std::vector<RulePtr> entries_;
  mutable std::vector<RuleFilter> filters_;
  mutable std::vector<uint64_t> keyAndHead_;
  static uint64_t keyAndHeadOf(const RuleFilter& f) { return uint64_t{f.exactKeyTag} << 32 | f.firstHead; }
  std::vector<const BuiltinEntry*> builtins_;
  KeyIndex index_;
  // The first bytes of the keys: a bit each for the quick test, and how
  // many keys begin with each, so a removal clears a bit without a rescan.
  uint64_t firstBytes_[4] = {0, 0, 0, 0};
  uint32_t firstByteCount_[256] = {};
  void noteFirstByte(std::string_view key);
  void dropFirstByte(std::string_view key);
  void clearFirstBytes();
};

struct RuleTables {
  RuleTable defines;     // aDefRules / aDefResults
  RuleTable translates;  // aTransRules / aTransResults
  RuleTable commands;    // aCommRules / aCommResults
  bool bRunRulesLoaded = false;
  bool bClsRulesLoaded = false;
  bool bFWRulesLoaded = false;
};

RuleTables& ruleTables();

// Rule-set loading.
void VX_RESETRULES();
void VX_INITSTD();
void VX_LOADRUN();
void VX_LOADCLASS();
void VX_LOADFW();
// The fillers: the standard set replaces all tables; the others append.
void initStandardRules();
void appendRuntimeRules();
void appendClassRules();
void appendFiveWinRules();

}  // namespace vx
