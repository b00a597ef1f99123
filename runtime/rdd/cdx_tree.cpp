/*
 * Walks and edits one B+ tree page by page through the bag. A descent leaves path_ holding the
 * page and entry index of each level and leaf_ holding the decoded leaf; stepping climbs and
 * redescends that path, while insert and remove edit leaf_ and let store or removeNode carry the
 * change towards the root. Interior entries repeat the highest key and record of their child,
 * which both searching and storing depend on. Edits drop the cursor, so a caller must position
 * again before stepping.
 */
#include "cdx_tree.hpp"

#include <algorithm>
#include <cstring>
#include <set>

#include "cdx_bag.hpp"
#include "ntx_format.hpp"
#include "ntx_index.hpp"

namespace xrt::rdd {
namespace {

// Deeper than any tree of 2^32 keys with two keys a node.
constexpr size_t kMaxDepth = 40;
// Byte offsets of the sibling links in a node page, so link can patch a neighbour without decoding
// it.
constexpr size_t kLeftField = 4, kRightField = 8;

}  // namespace

uint32_t CdxTree::root() {
  uint32_t r = rd32(bag_->page(header_));
  if (!bag_->nodePointer(r)) throw IndexCorrupt();
  return r;
}

void CdxTree::setRoot(uint32_t off) { wr32(bag_->writable(header_), off); }

void CdxTree::readNode(uint32_t off, CdxNode& out) {
  if (!bag_->nodePointer(off) || !decodeNode(bag_->page(off), keySize_, out)) throw IndexCorrupt();
}

int CdxTree::compare(const unsigned char* a, uint32_t ra, const unsigned char* b, uint32_t rb) const {
  int c = compareKeyBytes(a, b, keySize_);
  if (c) return c;
  return ra < rb ? -1 : ra > rb ? 1 : 0;
}

// The decoded leaf and the path hold only while the bag's generation is the one noted by restart;
// once it differs, next and prev return false.
bool CdxTree::positioned() const { return on_ && generation_ == bag_->generation(); }

void CdxTree::restart() {
  path_.clear();
  on_ = false;
  steps_ = 0;
  generation_ = bag_->generation();
}

template <class Before>
void CdxTree::descend(Before before) {
  restart();
  uint32_t off = root();
  for (;;) {
    if (path_.size() >= kMaxDepth) throw IndexCorrupt();
    readNode(off, node_);
    size_t lo = 0, hi = node_.count();
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      if (before(node_.key(mid), node_.recs[mid])) lo = mid + 1;
      else hi = mid;
    }
    if (node_.leaf) {
      path_.push_back({off, lo});
      std::swap(leaf_, node_);
      pos_ = lo;
      return;
    }
    // With child maxima 10, 20 and 30, a search for 15 takes index 1, while one for 35 gives 3 and
    // is held at 2, the rightmost child, where a new highest key belongs.
    lo = std::min(lo, node_.count() - 1);
    path_.push_back({off, lo});
    off = node_.children[lo];
  }
}

void CdxTree::leftmost(uint32_t off) {
  for (;;) {
    if (path_.size() >= kMaxDepth) throw IndexCorrupt();
    readNode(off, node_);
    path_.push_back({off, 0});
    if (node_.leaf) {
      std::swap(leaf_, node_);
      pos_ = 0;
      return;
    }
    off = node_.children[0];
  }
}

void CdxTree::rightmost(uint32_t off) {
  for (;;) {
    if (path_.size() >= kMaxDepth) throw IndexCorrupt();
    readNode(off, node_);
    size_t last = node_.count() ? node_.count() - 1 : 0;
    path_.push_back({off, last});
    if (node_.leaf) {
      std::swap(leaf_, node_);
      pos_ = last;
      return;
    }
    off = node_.children[last];
  }
}

// Climbs to the nearest level with an entry to the right and descends its
// leftmost leaf; empty leaves are passed over.
bool CdxTree::nextLeaf() {
  for (;;) {
    countStep(1);
    uint32_t from = path_.back().off;
    path_.pop_back();
    while (!path_.empty()) {
      Level& up = path_.back();
      readNode(up.off, node_);
      if (up.idx + 1 < node_.count()) break;
      path_.pop_back();
    }
    // The path is empty here, and clearing on_ keeps next and prev from touching path_.back().
    if (path_.empty()) return on_ = false;
    Level& up = path_.back();
    ++up.idx;
    leftmost(node_.children[up.idx]);
    // The leaf reached must be the right sibling of the one left.
    if (leaf_.left != from) throw IndexCorrupt();
    if (leaf_.count()) return on_ = true;
  }
}

bool CdxTree::prevLeaf() {
  for (;;) {
    countStep(-1);
    uint32_t from = path_.back().off;
    path_.pop_back();
    while (!path_.empty()) {
      Level& up = path_.back();
      readNode(up.off, node_);
      if (up.idx > 0) break;
      path_.pop_back();
    }
    if (path_.empty()) return on_ = false;
    Level& up = path_.back();
    --up.idx;
    rightmost(node_.children[up.idx]);
    if (leaf_.right != from) throw IndexCorrupt();
    if (leaf_.count()) return on_ = true;
  }
}

// A walk in one direction meets each leaf once: more leaf changes than the
// file has pages mean a damaged tree that leads back over its own leaves.
void CdxTree::countStep(int dir) {
  // A turn starts a new count, since going back and forth over one leaf boundary is no sign of
  // damage.
  if (dir != dir_) {
    dir_ = dir;
    steps_ = 0;
  }
  if (++steps_ > bag_->pageCount()) throw IndexCorrupt();
}

bool CdxTree::settle() {
  // The descent may stop one past the leaf's last entry; the entry wanted is then the first of a
  // later leaf, if there is one.
  if (pos_ < leaf_.count()) return on_ = true;
  return nextLeaf();
}

bool CdxTree::first() {
  restart();
  leftmost(root());
  if (leaf_.count()) return on_ = true;
  return nextLeaf();
}

bool CdxTree::last() {
  restart();
  rightmost(root());
  if (leaf_.count()) return on_ = true;
  return prevLeaf();
}

bool CdxTree::next() {
  if (!positioned()) return on_ = false;
  if (pos_ + 1 < leaf_.count()) {
    ++pos_;
    path_.back().idx = pos_;
    return true;
  }
  return nextLeaf();
}

bool CdxTree::prev() {
  if (!positioned()) return on_ = false;
  if (pos_ > 0) {
    --pos_;
    path_.back().idx = pos_;
    return true;
  }
  return prevLeaf();
}

bool CdxTree::seekFirst(const unsigned char* key, size_t len) {
  len = std::min<size_t>(len, keySize_);
  descend([&](const unsigned char* k, uint32_t) { return compareKeyBytes(k, key, len) < 0; });
  return settle();
}

bool CdxTree::seekLast(const unsigned char* key, size_t len) {
  len = std::min<size_t>(len, keySize_);
  // Finds the first entry beyond the prefix and steps back: in 10, 20, 20, 30 a search for 20
  // lands on 30 and returns to the second 20. With nothing beyond, the last entry is the answer;
  // with nothing at or below, prev returns false.
  descend([&](const unsigned char* k, uint32_t) { return compareKeyBytes(k, key, len) <= 0; });
  if (settle()) return prev();
  return last();
}

bool CdxTree::find(const unsigned char* key, uint32_t rec) {
  descend([&](const unsigned char* k, uint32_t r) { return compare(k, r, key, rec) < 0; });
  return settle() && compare(curKey(), curRec(), key, rec) == 0;
}

void CdxTree::link(uint32_t off, size_t field, uint32_t to) {
  if (off == kCdxNoPage || !bag_->nodePointer(off)) return;
  wr32(bag_->writable(off) + field, to);
}

// Writes node at its level of the path, split over new pages when it does
// not fit, and brings the parent's entries (the highest key of each child)
// up to date.
void CdxTree::store(size_t level, CdxNode& node) {
  std::vector<CdxNode> pieces = splitNode(node);
  // The first piece keeps the node's page, so the left neighbour's link and the parent's child
  // pointer stay valid.
  std::vector<uint32_t> offs{path_[level].off};
  for (size_t i = 1; i < pieces.size(); ++i) offs.push_back(bag_->allocPage());
  for (size_t i = 0; i < pieces.size(); ++i) {
    pieces[i].left = i ? offs[i - 1] : node.left;
    pieces[i].right = i + 1 < pieces.size() ? offs[i + 1] : node.right;
  }
  // Only the right neighbour has to learn a new page: its left sibling is now the last piece.
  if (pieces.size() > 1) link(node.right, kLeftField, offs.back());
  bool isRoot = level == 0;
  for (size_t i = 0; i < pieces.size(); ++i)
    encodeNode(pieces[i], isRoot && pieces.size() == 1, bag_->writable(offs[i]));
  if (isRoot) {
    if (pieces.size() == 1) return;
    CdxNode top;
    top.leaf = false;
    top.keySize = keySize_;
    for (size_t i = 0; i < pieces.size(); ++i)
      top.insert(i, pieces[i].key(pieces[i].count() - 1), pieces[i].recs.back(), offs[i]);
    uint32_t at = bag_->allocPage();
    // The new root goes in front of the path and moves the old levels down by one, so path_[0] is
    // again the root that store(0) writes.
    path_.insert(path_.begin(), Level{at, 0});
    setRoot(at);  // before: a root that splits again sets its own
    store(0, top);
    return;
  }
  CdxNode parent;
  readNode(path_[level - 1].off, parent);
  size_t i = path_[level - 1].idx;
  if (i >= parent.count() || parent.children[i] != offs[0]) throw IndexCorrupt();
  const CdxNode& head = pieces[0];
  // The parent is touched only when its entry goes stale: 15 added to a leaf ending in 20 changes
  // nothing above, while 25 in the last leaf raises the parent's key and can do so at further
  // levels.
  bool changed = pieces.size() > 1 || compare(parent.key(i), parent.recs[i], head.key(head.count() - 1),
                                              head.recs.back()) != 0;
  if (!changed) return;
  parent.set(i, head.key(head.count() - 1), head.recs.back());
  for (size_t k = 1; k < pieces.size(); ++k)
    parent.insert(i + k, pieces[k].key(pieces[k].count() - 1), pieces[k].recs.back(), offs[k]);
  store(level - 1, parent);
}

// Takes an emptied node out of the tree: its page is freed and its entry
// leaves the parent (which is removed in turn when it empties).
void CdxTree::removeNode(size_t level, const CdxNode& node) {
  link(node.left, kRightField, node.right);
  link(node.right, kLeftField, node.left);
  bag_->freePage(path_[level].off);
  CdxNode parent;
  // The level is above 0 here: remove calls this only for a leaf below the root, and the recursion
  // stops when the parent is the root.
  readNode(path_[level - 1].off, parent);
  size_t i = path_[level - 1].idx;
  if (i >= parent.count()) throw IndexCorrupt();
  parent.erase(i);
  if (parent.count()) {
    store(level - 1, parent);
  } else if (level - 1 == 0) {
    // The root lost its last child: it becomes an empty leaf.
    CdxNode empty;
    empty.keySize = keySize_;
    // The root page is reused, so the header's root pointer stays right.
    encodeNode(empty, true, bag_->writable(path_[0].off));
  } else {
    removeNode(level - 1, parent);
  }
}

void CdxTree::insert(const unsigned char* key, uint32_t rec) {
  descend([&](const unsigned char* k, uint32_t r) { return compare(k, r, key, rec) < 0; });
  on_ = false;
  leaf_.insert(pos_, key, rec, 0);
  store(path_.size() - 1, leaf_);
}

bool CdxTree::remove(const unsigned char* key, uint32_t rec) {
  if (!find(key, rec)) return false;
  on_ = false;
  leaf_.erase(pos_);
  size_t level = path_.size() - 1;
  // A root leaf is stored even when empty: the tree keeps one page, and store returns at the root
  // before it asks for a highest key.
  if (leaf_.count() == 0 && level > 0) removeNode(level, leaf_);
  else store(level, leaf_);
  return true;
}

// Works from the leaves up: each round splits one level into pages and gathers their highest
// entries as the next level, until a round yields a single page, the root. The pages of an earlier
// tree are not freed here, which is why CdxTag::rebuild calls freeAll first.
void CdxTree::build(const std::vector<NtxKeyRec>& entries) {
  on_ = false;
  CdxNode all;
  all.keySize = keySize_;
  all.keys.reserve(entries.size() * keySize_);
  all.recs.reserve(entries.size());
  for (const NtxKeyRec& e : entries) {
    // Each key must hold at least keySize_ bytes; any beyond that are dropped.
    all.keys.insert(all.keys.end(), e.key.begin(), e.key.begin() + keySize_);
    all.recs.push_back(e.rec);
  }
  for (;;) {
    std::vector<CdxNode> pieces = splitNode(all);
    std::vector<uint32_t> offs;
    // The whole level gets its pages before one is written, because a piece needs the offset of
    // its right sibling.
    for (size_t i = 0; i < pieces.size(); ++i) offs.push_back(bag_->allocPage());
    for (size_t i = 0; i < pieces.size(); ++i) {
      pieces[i].left = i ? offs[i - 1] : kCdxNoPage;
      pieces[i].right = i + 1 < pieces.size() ? offs[i + 1] : kCdxNoPage;
      encodeNode(pieces[i], pieces.size() == 1, bag_->writable(offs[i]));
    }
    if (pieces.size() == 1) {
      setRoot(offs[0]);
      return;
    }
    CdxNode up;
    up.leaf = false;
    up.keySize = keySize_;
    for (size_t i = 0; i < pieces.size(); ++i)
      up.insert(i, pieces[i].key(pieces[i].count() - 1), pieces[i].recs.back(), offs[i]);
    all = std::move(up);
  }
}

void CdxTree::freeAll() {
  on_ = false;
  // Depth first; the depth bound keeps a damaged tree from looping.
  std::vector<std::pair<uint32_t, size_t>> stack{{root(), 0}};
  std::set<uint32_t> pages;
  CdxNode n;
  while (!stack.empty()) {
    auto [off, depth] = stack.back();
    stack.pop_back();
    if (depth >= kMaxDepth) throw IndexCorrupt();
    if (!pages.insert(off).second) continue;  // a page reached twice: visited once
    readNode(off, n);
    if (!n.leaf)
      for (uint32_t c : n.children) stack.emplace_back(c, depth + 1);
  }
  // Pages are freed only after the whole walk, so a node that fails to decode throws before the
  // free list changes. The header keeps the old root, so a build has to follow before the tree is
  // used again.
  for (uint32_t off : pages) bag_->freePage(off);
}

}  // namespace xrt::rdd
