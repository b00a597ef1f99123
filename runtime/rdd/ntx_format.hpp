// The NTX index layout (Clipper): 1,024-byte pages. Page 0 is the header
// (signature, version counter, root page, free list, item and key sizes,
// key decimals, items per page, the key and FOR expressions, UNIQUE and
// DESCEND flags). A tree page holds a count, a table of item offsets and the
// items; an item is a child page offset, a record number and the key. The
// item after the last key carries only the rightmost child.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "order_index.hpp"

namespace xrt::rdd {

constexpr uint32_t kNtxPage = 1024;
constexpr uint32_t kNtxMaxKey = 256;
constexpr uint32_t kNtxMaxExpr = 256;

// The order's definition (OrderDesc) and the NTX file's own fields.
struct NtxHeader : OrderDesc {
  uint16_t signature = 6;
  uint16_t version = 0;     // counts updates, so a sharer sees a change
  uint32_t root = 0;
  uint32_t freePage = 0;
  uint16_t itemSize = 0;
  uint16_t maxItem = 0;
  uint16_t halfPage = 0;
};

enum class NtxFault { None, TooShort, BadSizes, BadExpr };

// The items a page holds for a key size (even, at least 2).
uint16_t ntxMaxItem(uint32_t keySize);
NtxFault parseNtxHeader(std::string_view page, uint64_t fileSize, NtxHeader& out);
void writeNtxHeader(const NtxHeader& h, unsigned char page[kNtxPage]);

inline uint16_t rd16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t rd32(const unsigned char* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline void wr16(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void wr32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// A tree page in its on-disk bytes, read and changed in place.
class NtxPage {
 public:
  NtxPage(unsigned char* data, uint16_t maxItem, uint16_t keySize)
      : d_(data), maxItem_(maxItem), keySize_(keySize) {}
  uint16_t count() const { return rd16(d_); }
  void setCount(uint16_t n) { wr16(d_, n); }
  uint16_t slot(uint16_t i) const { return rd16(d_ + 2 + 2 * i); }
  // Item i (0..count; count holds the rightmost child only).
  unsigned char* item(uint16_t i) const { return d_ + slot(i); }
  uint32_t child(uint16_t i) const { return rd32(item(i)); }
  uint32_t rec(uint16_t i) const { return rd32(item(i) + 4); }
  const unsigned char* key(uint16_t i) const { return item(i) + 8; }
  void setChild(uint16_t i, uint32_t c) { wr32(item(i), c); }
  // True when every offset lies inside the page and the count fits: what a
  // page read from a file must pass before use.
  bool valid() const;
  // A fresh page: count 0, the slots laid out in order.
  void format();
  // Inserts (child, rec, key) before item i (the page has room).
  void insert(uint16_t i, uint32_t child, uint32_t rec, const unsigned char* key);
  // Removes item i (its child pointer goes with it).
  void remove(uint16_t i);
  // Removes the first m items (their child pointers go with them).
  void removeFront(uint16_t m);
  void setItem(uint16_t i, uint32_t child, uint32_t rec, const unsigned char* key);
  uint16_t maxItem() const { return maxItem_; }

 private:
  unsigned char* d_;
  uint16_t maxItem_, keySize_;
};

}  // namespace xrt::rdd
