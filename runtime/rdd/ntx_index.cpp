/*
 * Keeps an NTX file as a B-tree of keys with record numbers, working on pages cached in memory.
 * Positioning calls fill path_, the pages and indexes from the root down to the current item, and
 * copy that item to curKey_ and curRec_; next and prev walk on from there. Changes mark pages
 * dirty and clear on_, so a new positioning call must come before next or prev, and flush writes
 * the pages out. For shared files, beginRead and beginWrite hand the lock a check that drops stale
 * pages, and end hands it the step that raises the version and flushes.
 */
#include "ntx_index.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace xrt::rdd {
namespace {

// Deeper than any tree of 2^32 keys with two keys a page.
constexpr size_t kMaxDepth = 40;
// Pages kept in memory beyond which clean ones are dropped.
constexpr size_t kCacheLimit = 16384;

}  // namespace

std::unique_ptr<NtxIndex> NtxIndex::open(const std::string& path, bool shared, bool readOnly, Fault& fault) {
  std::unique_ptr<NtxIndex> x(new NtxIndex);
  x->filePath_ = path;
  x->shared_ = shared;
  fault = Fault::None;
  if (!x->file_.open(path, readOnly)) {
    fault = errno == ENOENT ? Fault::NotFound : Fault::Denied;
    return nullptr;
  }
  if (!x->file_.lock(lockpos::kOpenMode, 1, !shared)) {
    fault = Fault::Denied;
    return nullptr;
  }
  unsigned char head[kNtxPage];
  x->fileEnd_ = x->file_.size();
  if (!x->file_.readAt(0, head, kNtxPage) ||
      parseNtxHeader(std::string_view(reinterpret_cast<char*>(head), kNtxPage), x->fileEnd_, x->h_) != NtxFault::None) {
    fault = Fault::Corrupt;
    return nullptr;
  }
  // A partial page at the end is ignored: 5000 bytes count as 4096, which is where newPage would
  // append.
  x->fileEnd_ -= x->fileEnd_ % kNtxPage;
  return x;
}

std::unique_ptr<NtxIndex> NtxIndex::create(const std::string& path, NtxHeader h, std::vector<NtxKeyRec> keys,
                                           bool shared) {
  std::unique_ptr<NtxIndex> x(new NtxIndex);
  x->filePath_ = path;
  x->shared_ = shared;
  if (!x->file_.create(path)) return nullptr;
  if (!x->file_.lock(lockpos::kOpenMode, 1, !shared)) return nullptr;
  // The page geometry is worked out from keySize here, whatever the caller put in these fields;
  // writeTree needs it in h_.
  h.itemSize = static_cast<uint16_t>(h.keySize + 8);
  h.maxItem = ntxMaxItem(h.keySize);
  h.halfPage = static_cast<uint16_t>(h.maxItem / 2);
  x->h_ = std::move(h);
  // Page 0 is kept for the header, so the first tree page lands at 1024.
  x->fileEnd_ = kNtxPage;
  x->writeTree(keys);
  if (!x->flush()) return nullptr;
  return x;
}

NtxIndex::~NtxIndex() {
  if (file_.isOpen() && !file_.readOnly()) flush();
}

// Returns a view of the page at off, reading and checking it on first use only. Each buffer is
// held by pointer, so a view survives pages_ growing, but not forgetPages.
NtxPage NtxIndex::page(uint32_t off) {
  size_t n = off / kNtxPage;
  if (n < pages_.size() && pages_[n] && off % kNtxPage == 0) return NtxPage(pages_[n]->data, h_.maxItem, h_.keySize);
  if (off == 0 || off % kNtxPage || uint64_t{off} + kNtxPage > fileEnd_) throw NtxCorrupt();
  auto b = std::make_unique<Buf>();
  if (!file_.readAt(off, b->data, kNtxPage)) throw NtxCorrupt();
  NtxPage p(b->data, h_.maxItem, h_.keySize);
  if (!p.valid()) throw NtxCorrupt();
  if (pages_.size() <= n) pages_.resize(n + 1);
  pages_[n] = std::move(b);
  ++cached_;
  return NtxPage(pages_[n]->data, h_.maxItem, h_.keySize);
}

// Has no effect on a page that is not cached, so fetch it with page first.
void NtxIndex::markDirty(uint32_t off) {
  size_t n = off / kNtxPage;
  if (n < pages_.size() && pages_[n]) pages_[n]->dirty = true;
}

// Unwritten changes are dropped as well; call flush first where they matter.
void NtxIndex::forgetPages() {
  pages_.clear();
  cached_ = 0;
}

// The page exists only in memory, past the old end of the file, until flush writes it.
uint32_t NtxIndex::newPage() {
  uint32_t off = static_cast<uint32_t>(fileEnd_);
  fileEnd_ += kNtxPage;
  auto b = std::make_unique<Buf>();
  NtxPage(b->data, h_.maxItem, h_.keySize).format();
  b->dirty = true;
  size_t n = off / kNtxPage;
  if (pages_.size() <= n) pages_.resize(n + 1);
  if (!pages_[n]) ++cached_;
  pages_[n] = std::move(b);
  return off;
}

// Called at the start of an operation, before any page view is taken, since it frees the buffers
// behind them. path_ holds offsets, not pointers.
void NtxIndex::trimCache() {
  if (cached_ < kCacheLimit) return;
  flush();
  forgetPages();
}

// Walks from the root to a leaf, finding on each page by binary search the first item for which
// before is false. before must hold for a leading run of the items and for none after it. Child i
// holds the keys below key i, so each path entry also names the key that follows the subtree
// entered there. The walk does not stop at an equal inner key.
template <class Before>
void NtxIndex::descend(Before before) {
  path_.clear();
  uint32_t off = h_.root;
  for (;;) {
    // Bounds the walk when damaged child pointers form a loop.
    if (path_.size() >= kMaxDepth) throw NtxCorrupt();
    NtxPage p = page(off);
    uint16_t lo = 0, hi = p.count();
    while (lo < hi) {
      uint16_t mid = static_cast<uint16_t>((lo + hi) / 2);
      if (before(p, mid)) lo = static_cast<uint16_t>(mid + 1);
      else hi = mid;
    }
    path_.emplace_back(off, lo);
    uint32_t c = p.child(lo);
    if (c == 0) return;
    off = c;
  }
}

bool NtxIndex::load() {
  auto [off, i] = path_.back();
  NtxPage p = page(off);
  curRec_ = p.rec(i);
  std::memcpy(curKey_.data(), p.key(i), h_.keySize);
  on_ = true;
  return true;
}

// Turns a path that may end past a page's last key into a real position. If a leaf has 3 keys and
// the index is 3, the leaf is popped and the parent's entry names the next key. Running out of
// levels means there is no such key, as in an empty tree.
bool NtxIndex::settle() {
  while (!path_.empty()) {
    auto [off, i] = path_.back();
    if (i < page(off).count()) return load();
    path_.pop_back();
  }
  on_ = false;
  return false;
}

bool NtxIndex::first() {
  trimCache();
  descend([](const NtxPage&, uint16_t) { return false; });
  return settle();
}

bool NtxIndex::last() {
  trimCache();
  path_.clear();
  uint32_t off = h_.root;
  for (;;) {
    if (path_.size() >= kMaxDepth) throw NtxCorrupt();
    NtxPage p = page(off);
    path_.emplace_back(off, p.count());
    uint32_t c = p.child(p.count());
    if (c == 0) break;
    off = c;
  }
  // Climb to the last key before the path's end.
  while (!path_.empty()) {
    auto& [o, i] = path_.back();
    if (i > 0) {
      --i;
      return load();
    }
    path_.pop_back();
  }
  on_ = false;
  return false;
}

bool NtxIndex::next() {
  if (!on_ || path_.empty()) return on_ = false;
  auto& top = path_.back();
  // The keys after item i start in child i + 1, at its leftmost leaf; on a leaf that child is 0
  // and settle does the rest.
  uint32_t c = page(top.first).child(static_cast<uint16_t>(top.second + 1));
  // Must come before emplace_back, which can move the entries and leave top dangling.
  ++top.second;
  while (c) {
    if (path_.size() >= kMaxDepth) throw NtxCorrupt();
    path_.emplace_back(c, 0);
    c = page(c).child(0);
  }
  return settle();
}

bool NtxIndex::prev() {
  if (!on_ || path_.empty()) return on_ = false;
  auto& top = path_.back();
  // The keys before item i end in child i. The entry keeps index i, so if that subtree is empty
  // the climb below still steps back to item i - 1.
  uint32_t c = page(top.first).child(top.second);
  while (c) {
    if (path_.size() >= kMaxDepth) throw NtxCorrupt();
    uint16_t n = page(c).count();
    path_.emplace_back(c, n);
    c = page(c).child(n);
  }
  while (!path_.empty()) {
    auto& [o, i] = path_.back();
    if (i > 0) {
      --i;
      return load();
    }
    path_.pop_back();
  }
  on_ = false;
  return false;
}

// Without lastKey, stops at the first key not below the given one, so true does not mean equal and
// the caller must compare. A len shorter than the key size compares prefixes only. With lastKey,
// it finds the first greater key and steps back: among A, B, B, C, seeking B settles on C and
// returns the second B.
bool NtxIndex::seek(const unsigned char* key, size_t len, bool lastKey) {
  trimCache();
  if (len > h_.keySize) len = h_.keySize;
  if (!lastKey) {
    descend([&](const NtxPage& p, uint16_t i) { return cmpKey(p.key(i), key, len) < 0; });
    return settle();
  }
  descend([&](const NtxPage& p, uint16_t i) { return cmpKey(p.key(i), key, len) <= 0; });
  // No key is greater, so the tree's last key is the answer.
  if (!settle()) return last();
  return prev();
}

bool NtxIndex::find(const unsigned char* key, uint32_t rec) {
  trimCache();
  size_t len = h_.keySize;
  // Equal keys are ordered by record number, as insert and writeTree place them, so one pair can
  // be found among duplicates.
  descend([&](const NtxPage& p, uint16_t i) {
    int c = cmpKey(p.key(i), key, len);
    return c < 0 || (c == 0 && p.rec(i) < rec);
  });
  if (!settle()) return false;
  return curRec_ == rec && std::memcmp(curKey_.data(), key, len) == 0;
}

// Puts an item before index i of the page at path_[level]; child is the subtree of keys below it,
// 0 on a leaf. A full page splits and passes its median to the level above, which may split in
// turn.
void NtxIndex::insertAt(size_t level, uint16_t i, uint32_t child, uint32_t rec, const unsigned char* key) {
  uint32_t off = path_[level].first;
  NtxPage p = page(off);
  markDirty(off);
  if (p.count() < h_.maxItem) {
    p.insert(i, child, rec, key);
    return;
  }
  // Split: of the items with the new one in place, the lower half goes to
  // a new page, the median up, the upper half stays on this page (so the
  // parent's pointer to it stays right). Item k of that sequence:
  uint16_t n = p.count();
  auto childAt = [&](uint16_t k) { return k < i ? p.child(k) : k == i ? child : p.child(static_cast<uint16_t>(k - 1)); };
  auto recAt = [&](uint16_t k) { return k < i ? p.rec(k) : k == i ? rec : p.rec(static_cast<uint16_t>(k - 1)); };
  auto keyAt = [&](uint16_t k) { return k < i ? p.key(k) : k == i ? key : p.key(static_cast<uint16_t>(k - 1)); };
  // With 50 items on the page the sequence has 51: 25 go left, number 25 goes up and 25 stay.
  uint16_t h = static_cast<uint16_t>((n + 1) / 2);
  uint32_t leftOff = newPage();
  NtxPage left = page(leftOff);
  for (uint16_t k = 0; k < h; ++k) left.insert(k, childAt(k), recAt(k), keyAt(k));
  // The median's own left subtree becomes the new page's rightmost child.
  left.setChild(h, childAt(h));
  std::array<unsigned char, kNtxMaxKey> medianKey;
  // The median is copied before removeFront turns the slot table, after which keyAt and recAt
  // would look up other items.
  std::memcpy(medianKey.data(), keyAt(h), h_.keySize);
  uint32_t medianRec = recAt(h);
  std::array<unsigned char, kNtxMaxKey> newKey;
  std::memcpy(newKey.data(), key, h_.keySize);
  if (i <= h) {
    // The new item went left or up: the original items from h on stay.
    p.removeFront(h);
  } else {
    // Here the left half and the median are all old items, so h + 1 leave, and the new item's
    // index shifts down by as many.
    p.removeFront(static_cast<uint16_t>(h + 1));
    p.insert(static_cast<uint16_t>(i - h - 1), child, rec, newKey.data());
  }
  // The root itself split, so a new root with one key joins the halves and the tree grows by a
  // level.
  if (level == 0) {
    uint32_t rootOff = newPage();
    NtxPage root = page(rootOff);
    root.insert(0, leftOff, medianRec, medianKey.data());
    root.setChild(1, off);
    h_.root = rootOff;
    headerDirty_ = true;
    return;
  }
  insertAt(level - 1, path_[level - 1].second, leftOff, medianRec, medianKey.data());
}

bool NtxIndex::insert(const unsigned char* key, uint32_t rec) {
  trimCache();
  // curKey_ is compared only if seek found a key, as otherwise it holds an earlier one.
  if (h_.unique && seek(key, h_.keySize, false) && std::memcmp(curKey_.data(), key, h_.keySize) == 0) {
    on_ = false;
    return false;
  }
  size_t len = h_.keySize;
  descend([&](const NtxPage& p, uint16_t i) {
    int c = cmpKey(p.key(i), key, len);
    return c < 0 || (c == 0 && p.rec(i) < rec);
  });
  // descend ends on a leaf, so the new item has no child.
  insertAt(path_.size() - 1, path_.back().second, 0, rec, key);
  headerDirty_ = true;
  on_ = false;
  return true;
}

// Removes one exact key and record pair; false when it is not there. Pages are not merged, so one
// may end up with no keys, which settle and the climbs in last and prev step over.
bool NtxIndex::remove(const unsigned char* key, uint32_t rec) {
  if (!find(key, rec)) {
    on_ = false;
    return false;
  }
  for (int guard = 0; guard < static_cast<int>(kMaxDepth) * 2; ++guard) {
    auto [off, i] = path_.back();
    size_t level = path_.size() - 1;
    NtxPage p = page(off);
    if (p.child(0) == 0) {
      markDirty(off);
      p.remove(i);
      break;
    }
    // An inner key takes its predecessor's place, which is then removed
    // from below; when its left subtree holds no key, it goes with it.
    auto saved = path_;
    // A longer path means the predecessor lies in the left subtree. If K precedes M, K overwrites
    // M, keeping M's child pointer, and the next pass removes K from its own page.
    if (prev() && path_.size() > level + 1) {
      auto [qo, qi] = path_.back();
      NtxPage q = page(qo);
      std::array<unsigned char, kNtxMaxKey> k;
      std::memcpy(k.data(), q.key(qi), h_.keySize);
      uint32_t r = q.rec(qi);
      NtxPage target = page(off);
      markDirty(off);
      target.setItem(i, target.child(i), r, k.data());
      continue;
    }
    // prev has moved path_, so the entry of the key to remove is restored first.
    path_ = std::move(saved);
    p = page(off);
    markDirty(off);
    p.remove(i);
    break;
  }
  headerDirty_ = true;
  on_ = false;
  return true;
}

// Visits each key in turn and leaves no current position.
uint64_t NtxIndex::countKeys() {
  uint64_t n = 0;
  for (bool ok = first(); ok; ok = next()) ++n;
  return n;
}

// Builds the tree bottom-up: each pass cuts a sorted level into pages, and the keys between pages
// form the next level, until one page holds them all as the root. With 50 items a page, 120 keys
// give leaves of 50, 50 and 18 and a root with 2 keys. No keys give an empty root.
void NtxIndex::writeTree(std::vector<NtxKeyRec>& keys) {
  auto less = [&](const NtxKeyRec& a, const NtxKeyRec& b) {
    int c = cmpKey(reinterpret_cast<const unsigned char*>(a.key.data()),
                   reinterpret_cast<const unsigned char*>(b.key.data()), h_.keySize);
    return c < 0 || (c == 0 && a.rec < b.rec);
  };
  std::stable_sort(keys.begin(), keys.end(), less);
  if (h_.unique) {
    auto same = [](const NtxKeyRec& a, const NtxKeyRec& b) { return a.key == b.key; };
    // Equal keys are sorted by record, so the lowest record number is the one kept.
    keys.erase(std::unique(keys.begin(), keys.end(), same), keys.end());
  }
  forgetPages();
  fileEnd_ = kNtxPage;
  struct Entry {
    // Points into keys, which must not change while the levels are built.
    const NtxKeyRec* k;
    uint32_t child;
  };
  std::vector<Entry> level;
  level.reserve(keys.size());
  for (const auto& k : keys) level.push_back({&k, 0});
  // The subtree right of the level's last key; leaves have none.
  uint32_t finalRight = 0;
  const uint16_t maxItem = h_.maxItem;
  for (;;) {
    if (level.size() <= maxItem) {
      uint32_t off = newPage();
      NtxPage p = page(off);
      for (size_t k = 0; k < level.size(); ++k)
        p.insert(static_cast<uint16_t>(k), level[k].child, level[k].k->rec,
                 reinterpret_cast<const unsigned char*>(level[k].k->key.data()));
      p.setChild(p.count(), finalRight);
      h_.root = off;
      break;
    }
    std::vector<Entry> up;
    uint32_t nextRight = 0;
    size_t i = 0, n = level.size();
    while (i < n) {
      size_t take = std::min<size_t>(maxItem, n - i);
      // A single leftover key would become a separator with no page to its right. With 51 keys the
      // first page takes 49, one goes up and one fills the second page.
      if (n - i - take == 1) --take;
      uint32_t off = newPage();
      NtxPage p = page(off);
      for (size_t k = 0; k < take; ++k)
        p.insert(static_cast<uint16_t>(k), level[i + k].child, level[i + k].k->rec,
                 reinterpret_cast<const unsigned char*>(level[i + k].k->key.data()));
      if (i + take == n) {
        p.setChild(p.count(), finalRight);
        nextRight = off;
        i = n;
      } else {
        const Entry& sep = level[i + take];
        // The separator's left subtree holds keys above this page's last one, so it becomes the
        // page's rightmost child, while the separator goes up pointing at this page.
        p.setChild(p.count(), sep.child);
        up.push_back({sep.k, off});
        i += take + 1;
      }
    }
    level = std::move(up);
    finalRight = nextRight;
  }
  headerDirty_ = true;
  on_ = false;
}

bool NtxIndex::flush() {
  if (file_.readOnly()) return true;
  bool ok = true;
  for (size_t n = 0; n < pages_.size(); ++n) {
    Buf* b = pages_[n].get();
    if (!b || !b->dirty) continue;
    // The write stands before && so that later pages are still written after one fails.
    ok = file_.writeAt(uint64_t{n} * kNtxPage, b->data, kNtxPage) && ok;
    b->dirty = false;
  }
  // The header goes last, so the root it names has been written before it.
  if (headerDirty_) {
    unsigned char head[kNtxPage];
    writeNtxHeader(h_, head);
    ok = file_.writeAt(0, head, kNtxPage) && ok;
    headerDirty_ = false;
  }
  return ok;
}

bool NtxIndex::rebuild(std::vector<NtxKeyRec> keys) {
  if (!file_.truncate(kNtxPage)) return false;
  forgetPages();
  on_ = false;
  fileEnd_ = kNtxPage;
  // The truncation removed any pages a free list could name.
  h_.freePage = 0;
  writeTree(keys);
  return flush();
}

bool NtxIndex::destroy() {
  forgetPages();
  on_ = false;
  file_.close();
  return std::remove(filePath_.c_str()) == 0;
}

// Rereads the header; a changed version or root means the cached pages and the position are out of
// date.
void NtxIndex::checkVersion() {
  unsigned char head[kNtxPage];
  uint64_t size = file_.size();
  NtxHeader h;
  if (!file_.readAt(0, head, kNtxPage) ||
      parseNtxHeader(std::string_view(reinterpret_cast<char*>(head), kNtxPage), size, h) != NtxFault::None)
    throw NtxCorrupt();
  if (h.version != h_.version || h.root != h_.root) {
    forgetPages();
    on_ = false;
    h_.version = h.version;
    h_.root = h.root;
  }
  // Refreshed even when the version matches, as page and newPage rely on the file's present end.
  fileEnd_ = size - size % kNtxPage;
}

void NtxIndex::beginRead() {
  lock_.beginRead(file_, shared_, [this] { checkVersion(); });
}

void NtxIndex::beginWrite() {
  lock_.beginWrite(file_, shared_, [this] { checkVersion(); });
}

void NtxIndex::end() {
  lock_.end(file_, shared_, [this] {
    ++h_.version;
    // Without this, flush would skip the header and the new version would not reach the file.
    headerDirty_ = true;
    flush();
  });
}

}  // namespace xrt::rdd
