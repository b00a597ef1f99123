// One B+ tree of a CDX bag (a tag, or the tag directory): a cursor over its
// entries in stored (ascending) order, positioning by key prefix or exact
// entry, insertion and removal with node splits and merges of empty nodes,
// building from sorted entries and freeing every page. The root pointer
// lives in the tree's header page.
#pragma once

#include <cstdint>
#include <vector>

#include "cdx_format.hpp"
#include "order_index.hpp"

namespace xrt::rdd {

class CdxBag;

class CdxTree {
 public:
  CdxTree(CdxBag& bag, uint32_t header, uint16_t keySize) : bag_(&bag), header_(header), keySize_(keySize) {}

  bool first();
  bool last();
  bool next();
  bool prev();
  // The first entry whose first len bytes are >= key.
  bool seekFirst(const unsigned char* key, size_t len);
  // The last entry whose first len bytes are <= key.
  bool seekLast(const unsigned char* key, size_t len);
  bool find(const unsigned char* key, uint32_t rec);
  bool positioned() const;
  uint32_t curRec() const { return leaf_.recs[pos_]; }
  const unsigned char* curKey() const { return leaf_.key(pos_); }

  void insert(const unsigned char* key, uint32_t rec);
  bool remove(const unsigned char* key, uint32_t rec);
  // Replaces the tree by one of these entries (sorted by key and record).
  void build(const std::vector<NtxKeyRec>& entries);
  // Gives every page of the tree to the bag's free list.
  void freeAll();
  void forget() { on_ = false; }

 private:
  struct Level {
    uint32_t off;
    size_t idx;
  };
  uint32_t root();
  void setRoot(uint32_t off);
  void readNode(uint32_t off, CdxNode& out);
  // Fills the path from the root to a leaf; at each level the first entry
  // for which before(key, rec) is false (interior levels: at most the last).
  template <class Before>
  void descend(Before before);
  // Forgets the position: the walk starts again from the root.
  void restart();
  // After a descent: on the entry found, or on the next leaf's first entry.
  bool settle();
  bool nextLeaf();
  void countStep(int dir);
  bool prevLeaf();
  void leftmost(uint32_t off);
  void rightmost(uint32_t off);
  void store(size_t level, CdxNode& node);
  void removeNode(size_t level, const CdxNode& node);
  void link(uint32_t off, size_t field, uint32_t to);
  int compare(const unsigned char* a, uint32_t ra, const unsigned char* b, uint32_t rb) const;

  CdxBag* bag_;
  uint32_t header_;
  uint16_t keySize_;
  std::vector<Level> path_;
  CdxNode leaf_;
  CdxNode node_;  // scratch for interior levels
  size_t pos_ = 0;
  bool on_ = false;
  uint64_t generation_ = 0;
  int dir_ = 0;
  uint64_t steps_ = 0;
};

}  // namespace xrt::rdd
