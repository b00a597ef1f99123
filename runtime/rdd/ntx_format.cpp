/*
 * Converts the NTX header between its page bytes and NtxHeader, and edits tree pages in place.
 * Items on a page stay where they were written; order lives in the slot table, so inserting or
 * removing moves two-byte offsets rather than keys. The table has maxItem + 1 slots: the first
 * count name the keys in order, the next names the item with the rightmost child, and the rest
 * name free space for later inserts.
 */
#include "ntx_format.hpp"

#include <algorithm>

namespace xrt::rdd {
namespace {

// Header field offsets.
constexpr size_t kSig = 0, kVer = 2, kRoot = 4, kFree = 8, kItemSize = 12, kKeySize = 14, kKeyDec = 16,
                 kMaxItem = 18, kHalf = 20, kKeyExpr = 22, kUnique = 278, kDescend = 280, kForExpr = 282,
                 kTag = 538;

std::string cString(const unsigned char* p, size_t max) {
  size_t n = 0;
  while (n < max && p[n]) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

// Each item costs its key, 8 bytes of child and record, and a 2-byte slot; one item is set aside
// for the rightmost child. A key of 20 gives 1022 / 30 = 34, less 1 is 33, made even: 32.
uint16_t ntxMaxItem(uint32_t keySize) {
  uint32_t n = (kNtxPage - 2) / (keySize + 10) - 1;
  if (n & 1) --n;
  return static_cast<uint16_t>(n < 2 ? 2 : n);
}

NtxFault parseNtxHeader(std::string_view page, uint64_t fileSize, NtxHeader& out) {
  if (page.size() < kNtxPage || fileSize < kNtxPage) return NtxFault::TooShort;
  const auto* p = reinterpret_cast<const unsigned char*>(page.data());
  NtxHeader h;
  h.signature = rd16(p + kSig);
  h.version = rd16(p + kVer);
  h.root = rd32(p + kRoot);
  h.freePage = rd32(p + kFree);
  h.itemSize = rd16(p + kItemSize);
  h.keySize = rd16(p + kKeySize);
  h.keyDec = rd16(p + kKeyDec);
  h.maxItem = rd16(p + kMaxItem);
  h.halfPage = rd16(p + kHalf);
  h.keyExpr = cString(p + kKeyExpr, kNtxMaxExpr);
  h.unique = p[kUnique] != 0;
  h.descend = p[kDescend] != 0;
  h.forExpr = cString(p + kForExpr, kNtxMaxExpr);
  h.tagName = cString(p + kTag, 11);
  if (h.keySize == 0 || h.keySize > kNtxMaxKey || h.itemSize != h.keySize + 8) return NtxFault::BadSizes;
  // A page must hold its items and offsets.
  if (h.maxItem < 2 || 2u + (h.maxItem + 1u) * (h.itemSize + 2u) > kNtxPage) return NtxFault::BadSizes;
  // The root must be a whole page inside the file and not the header; the 64-bit sum keeps a root
  // near 4 GB from wrapping past the test.
  if (h.root % kNtxPage || h.root == 0 || uint64_t{h.root} + kNtxPage > fileSize) return NtxFault::BadSizes;
  if (h.keyExpr.empty()) return NtxFault::BadExpr;
  // out is assigned only here, so a fault leaves the caller's header as it was.
  out = std::move(h);
  return NtxFault::None;
}

void writeNtxHeader(const NtxHeader& h, unsigned char page[kNtxPage]) {
  std::memset(page, 0, kNtxPage);
  wr16(page + kSig, h.signature);
  wr16(page + kVer, h.version);
  wr32(page + kRoot, h.root);
  wr32(page + kFree, h.freePage);
  wr16(page + kItemSize, h.itemSize);
  wr16(page + kKeySize, h.keySize);
  wr16(page + kKeyDec, h.keyDec);
  wr16(page + kMaxItem, h.maxItem);
  wr16(page + kHalf, h.halfPage);
  // Text is cut to leave at least one of the zero bytes set above, which cString needs as the end
  // mark.
  std::memcpy(page + kKeyExpr, h.keyExpr.data(), h.keyExpr.size() < kNtxMaxExpr ? h.keyExpr.size() : kNtxMaxExpr - 1);
  page[kUnique] = h.unique ? 1 : 0;
  page[kDescend] = h.descend ? 1 : 0;
  std::memcpy(page + kForExpr, h.forExpr.data(), h.forExpr.size() < kNtxMaxExpr ? h.forExpr.size() : kNtxMaxExpr - 1);
  std::memcpy(page + kTag, h.tagName.data(), h.tagName.size() < 11 ? h.tagName.size() : 10);
}

bool NtxPage::valid() const {
  uint16_t n = count();
  if (n > maxItem_) return false;
  uint32_t itemSize = keySize_ + 8u;
  // Unused slots are checked too, because insert writes through the offset it finds in the first
  // free one.
  for (uint16_t i = 0; i <= maxItem_; ++i) {
    uint32_t s = slot(i);
    if (s < 2u + 2u * (maxItem_ + 1u) || s + itemSize > kNtxPage) return false;
  }
  return true;
}

void NtxPage::format() {
  std::memset(d_, 0, kNtxPage);
  // Items start right behind the slot table: with maxItem 50 and 10-byte keys the base is 104 and
  // the last item ends at 1022.
  uint32_t base = 2u + 2u * (maxItem_ + 1u);
  for (uint16_t i = 0; i <= maxItem_; ++i) wr16(d_ + 2 + 2 * i, base + i * (keySize_ + 8u));
}

void NtxPage::insert(uint16_t i, uint32_t child, uint32_t rec, const unsigned char* key) {
  uint16_t n = count();
  // The free slot after the rightmost item takes the new item.
  uint16_t freeSlot = slot(static_cast<uint16_t>(n + 1));
  // Slots i to n, the rightmost child's included, move up one. With keys A, B, rightmost C and
  // free D, inserting at 1 gives A, D, B, C.
  std::memmove(d_ + 2 + 2 * (i + 1), d_ + 2 + 2 * i, 2u * (n + 1u - i));
  wr16(d_ + 2 + 2 * i, freeSlot);
  setCount(static_cast<uint16_t>(n + 1));
  setItem(i, child, rec, key);
}

void NtxPage::remove(uint16_t i) {
  uint16_t n = count();
  uint16_t s = slot(i);
  std::memmove(d_ + 2 + 2 * i, d_ + 2 + 2 * (i + 1), 2u * (maxItem_ - i));
  // The freed item's offset goes to the end of the table, so no space on the page is lost.
  wr16(d_ + 2 + 2 * maxItem_, s);
  setCount(static_cast<uint16_t>(n - 1));
}

void NtxPage::removeFront(uint16_t m) {
  // The slot table turns: the freed slots go behind the used ones.
  unsigned char* slots = d_ + 2;
  std::rotate(slots, slots + 2 * m, slots + 2 * (maxItem_ + 1u));
  setCount(static_cast<uint16_t>(count() - m));
}

void NtxPage::setItem(uint16_t i, uint32_t child, uint32_t rec, const unsigned char* key) {
  unsigned char* it = item(i);
  wr32(it, child);
  wr32(it + 4, rec);
  std::memcpy(it + 8, key, keySize_);
}

}  // namespace xrt::rdd
