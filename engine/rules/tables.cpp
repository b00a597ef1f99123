/*
 * Keeps rule tables as parallel arrays sharing one position per rule, with an index from a key's
 * code to the ascending positions filed under it. Built-in rules go in as pointers with empty
 * slots, and fill() completes a slot later. Results worked out per bucket are kept and checked
 * against the bucket size and epoch_, so a change to the entries must show in one of the two. The
 * functions at the end load built-in sets into one shared group of tables, with flags that keep
 * the optional sets from being added twice.
 */
#include "rules/tables.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "rules/ruleset.hpp"

namespace vx {

// One counter serves all tables, so two tables do not show the same number; the first handed out
// is 1.
uint64_t RuleTable::freshVersion() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

// An empty key counts as byte 0. For a key starting with "S" (83), bit 19 of word 1 is set.
void RuleTable::noteFirstByte(std::string_view key) {
  const auto u = static_cast<unsigned char>(key.empty() ? 0 : key[0]);
  ++firstByteCount_[u];
  firstBytes_[u >> 6] |= uint64_t{1} << (u & 63);
}

// The bit goes when the last key with that byte leaves, so each call must pair with an earlier
// noteFirstByte for the same key.
void RuleTable::dropFirstByte(std::string_view key) {
  const auto u = static_cast<unsigned char>(key.empty() ? 0 : key[0]);
  if (--firstByteCount_[u] == 0) firstBytes_[u >> 6] &= ~(uint64_t{1} << (u & 63));
}

void RuleTable::clearFirstBytes() {
  for (auto& b : firstBytes_) b = 0;
  for (auto& n : firstByteCount_) n = 0;
}

// The built-in is asked first because its slot in entries_ may still be empty.
std::string_view RuleTable::key(size_t i) const {
  return builtins_[i] ? std::string_view(builtins_[i]->key()) : std::string_view(entries_[i]->match.key);
}

// Rules whose checks give the same text share a number, so comparing numbers stands for comparing
// checks. Numbering starts at 1; a text already known keeps its number and next goes unused.
RuleFilter RuleTable::numbered(const Rule& rule, RuleFilter filter) const {
  const auto next = static_cast<uint32_t>(checksNumbers_.size()) + 1;
  filter.checks = checksNumbers_.try_emplace(checksText(rule, filter), next).first->second;
  return filter;
}

// Needs a non-null builtins_[i]. The reference returned points into entries_, so a later append or
// removal can invalidate it.
const RulePtr& RuleTable::fill(size_t i) const {
  const BuiltinEntry& e = *builtins_[i];
  filters_[i] = numbered(*e.rule(), e.filter());
  keyAndHead_[i] = keyAndHeadOf(filters_[i]);
  entries_[i] = e.rule();
  return entries_[i];
}

// Keeps the first position for each checks number, in bucket order: positions 4, 7, 9 with numbers
// 2, 5, 2 give 4, 7. cands must be the bucket of key, since the result is stored under the key's
// code.
const std::vector<uint32_t>& RuleTable::distinctChecks(std::string_view key,
                                                       const std::vector<uint32_t>& cands) const {
  DistinctChecks& d = distinct_[KeyIndex::codeOf(key)];
  // Appending leaves epoch_ alone but lengthens the bucket; replacing may keep the length but
  // raises epoch_. Both tests are therefore needed.
  if (d.bucketSize == cands.size() && d.epoch == epoch_ && !d.positions.empty()) return d.positions;
  d.bucketSize = cands.size();
  d.epoch = epoch_;
  d.positions.clear();
  std::vector<bool> seen;
  for (uint32_t idx : cands) {
    const uint32_t n = checks(idx);
    if (n >= seen.size()) seen.resize(n + 1);
    if (seen[n]) continue;
    seen[n] = true;
    d.positions.push_back(idx);
  }
  return d.positions;
}

// Gathers what the bucket's rules ask of a line: a first head or a set of checks. One rule that
// asks for neither makes anyLine true for the whole bucket.
const BucketNeeds& RuleTable::bucketNeeds(std::string_view key, const std::vector<uint32_t>& cands) const {
  KeptNeeds& k = needs_[KeyIndex::codeOf(key)];
  if (k.valid && k.bucketSize == cands.size() && k.epoch == epoch_) return k.needs;
  k.valid = true;
  k.bucketSize = cands.size();
  k.epoch = epoch_;
  BucketNeeds& n = k.needs;
  n = BucketNeeds{};
  std::vector<uint32_t> filtersSeen;
  for (uint32_t idx : cands) {
    const Rule& rule = at(idx);
    const RuleFilter& f = filter(idx);
    const auto& markers = rule.match.markers;
    if (markers.empty()) {
      n.anyLine = true;
    } else if (markers[0].level == 0 && markers[0].anchor) {
      if (!f.firstHead) n.anyLine = true;
      else if (std::find(n.firstHeads.begin(), n.firstHeads.end(), f.firstHead) == n.firstHeads.end())
        n.firstHeads.push_back(f.firstHead);
    } else if (!f.checksLine()) {
      n.anyLine = true;
    } else if (std::find(filtersSeen.begin(), filtersSeen.end(), f.checks) == filtersSeen.end()) {
      filtersSeen.push_back(f.checks);
      n.filters.push_back({f.braceAfterOperand, f.literals});
    }
    // The lists may be incomplete from here on, so anyLine has to be looked at before them.
    if (n.anyLine) break;
  }
  return n;
}

// Positions must arrive in rising order to keep the bucket ascending.
void RuleTable::index(std::string_view key, size_t position) {
  version_ = freshVersion();
  noteFirstByte(key);
  index_.list(KeyIndex::codeOf(key)).push_back(static_cast<uint32_t>(position));
}

void RuleTable::append(RulePtr rule) {
  // Runs before the pushes, while entries_.size() is still the new rule's position.
  index(rule->match.key, entries_.size());
  filters_.push_back(numbered(*rule, ruleFilter(*rule)));
  keyAndHead_.push_back(keyAndHeadOf(filters_.back()));
  entries_.push_back(std::move(rule));
  builtins_.push_back(nullptr);
}

void RuleTable::appendBuiltins(const std::vector<BuiltinEntry>& entries) {
  const size_t n = entries_.size() + entries.size();
  entries_.reserve(n);
  filters_.reserve(n);
  keyAndHead_.reserve(n);
  builtins_.reserve(n);
  for (const BuiltinEntry& e : entries) {
    index(e.key(), entries_.size());
    entries_.emplace_back();
    filters_.emplace_back();
    keyAndHead_.push_back(0);
    // The address is kept, so the caller's vector must stay alive and unmoved while the table
    // refers to it.
    builtins_.push_back(&e);
  }
}

void RuleTable::appendAll(const std::vector<RulePtr>& rules) {
  for (const auto& r : rules) append(r);
}

std::vector<RulePtr> RuleTable::entries() const {
  std::vector<RulePtr> all;
  all.reserve(entries_.size());
  // Copying entries_ directly would hand out empty slots for built-ins not yet filled.
  for (size_t i = 0; i < entries_.size(); ++i) all.push_back(ptr(i));
  return all;
}

void RuleTable::replace(size_t i, RulePtr rule) {
  // Compared before the slot is overwritten, as key(i) reads the old rule.
  bool sameKey = key(i) == rule->match.key;
  filters_[i] = numbered(*rule, ruleFilter(*rule));
  keyAndHead_[i] = keyAndHeadOf(filters_[i]);
  entries_[i] = std::move(rule);
  builtins_[i] = nullptr;
  ++epoch_;
  version_ = freshVersion();
  if (!sameKey) rebuildIndex();
}

void RuleTable::remove(size_t i) {
  // The index loses position i and the later positions move down one; the
  // order within each bucket stays ascending.
  const auto at = static_cast<uint32_t>(i);
  ++epoch_;
  version_ = freshVersion();
  // This and the bucket search need the old key, so both come before the arrays are erased.
  dropFirstByte(key(i));
  std::vector<uint32_t>& bucket = index_.list(KeyIndex::codeOf(key(i)));
  bucket.erase(std::find(bucket.begin(), bucket.end(), at));
  // Removing position 2 turns a bucket of 0, 2, 5 into 0, 4.
  for (std::vector<uint32_t>& positions : index_.lists())
    for (uint32_t& p : positions)
      if (p > at) --p;
  entries_.erase(entries_.begin() + static_cast<long>(i));
  filters_.erase(filters_.begin() + static_cast<long>(i));
  keyAndHead_.erase(keyAndHead_.begin() + static_cast<long>(i));
  builtins_.erase(builtins_.begin() + static_cast<long>(i));
}

void RuleTable::clear() {
  // Numbers may restart because the filters holding the old ones are dropped as well.
  checksNumbers_.clear();
  distinct_.clear();
  needs_.clear();
  ++epoch_;
  version_ = freshVersion();
  entries_.clear();
  filters_.clear();
  keyAndHead_.clear();
  builtins_.clear();
  index_.clear();
  clearFirstBytes();
}

void RuleTable::rebuildIndex() {
  index_.clear();
  // index() counts each first byte again, so old counts would be doubled.
  clearFirstBytes();
  for (size_t i = 0; i < entries_.size(); ++i) index(key(i), i);
}

// Keys in a bucket need only share a code, hence the full comparison. Among equal keys the lowest
// position wins.
long RuleTable::findExact(std::string_view key) const {
  const auto* c = candidates(key);
  if (!c) return -1;
  for (uint32_t i : *c)
    if (this->key(i) == key) return static_cast<long>(i);
  return -1;
}

RuleTables& ruleTables() {
  static RuleTables t;
  return t;
}

namespace {

void appendSet(const BuiltinSet& set) {
  auto& t = ruleTables();
  t.defines.appendBuiltins(set.defines);
  t.translates.appendBuiltins(set.translates);
  t.commands.appendBuiltins(set.commands);
}

}  // namespace

// Leaves the loaded flags as they are; VX_INITSTD clears them too.
void initStandardRules() {
  auto& t = ruleTables();
  t.defines.clear();
  t.translates.clear();
  t.commands.clear();
  appendSet(standardBuiltins());
}

void appendRuntimeRules() { appendSet(runtimeBuiltins()); }
void appendClassRules() { appendSet(classBuiltins()); }
void appendFiveWinRules() { appendSet(fiveWinBuiltins()); }

void VX_RESETRULES() {
  auto& t = ruleTables();
  t.defines.clear();
  t.translates.clear();
  t.commands.clear();
  // Flags left set would make the loaders return early and leave the emptied tables without those
  // sets.
  t.bRunRulesLoaded = t.bClsRulesLoaded = t.bFWRulesLoaded = false;
}

void VX_INITSTD() {
  initStandardRules();
  auto& t = ruleTables();
  t.bRunRulesLoaded = t.bClsRulesLoaded = t.bFWRulesLoaded = false;
}

// Does nothing on a repeated call until VX_RESETRULES or VX_INITSTD clears the flag.
void VX_LOADRUN() {
  auto& t = ruleTables();
  if (t.bRunRulesLoaded) return;
  t.bRunRulesLoaded = true;
  appendRuntimeRules();
}

void VX_LOADCLASS() {
  auto& t = ruleTables();
  if (t.bClsRulesLoaded) return;
  t.bClsRulesLoaded = true;
  appendClassRules();
}

void VX_LOADFW() {
  auto& t = ruleTables();
  if (t.bFWRulesLoaded) return;
  t.bFWRulesLoaded = true;
  appendFiveWinRules();
}

}  // namespace vx
