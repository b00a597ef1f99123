/*
 * Converts CDX headers and tree nodes between page bytes and CdxHeader and CdxNode, working on
 * memory alone. Parsing checks sizes and offsets and returns false when they do not fit.
 * encodeNode makes no such check, so a node that may be too big has to go through splitNode first.
 * A leaf key is stored without its trailing fill bytes and without the bytes it shares with the
 * key before it; splitNode and encodeNode measure this with the same helpers, which keeps their
 * sizes in step.
 */
#include "cdx_format.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "ntx_format.hpp"

namespace xrt::rdd {
namespace {

// Header field offsets.
constexpr size_t kRoot = 0, kFree = 4, kVersion = 8, kKeyLen = 12, kOptions = 14, kSig = 15, kDescend = 502,
                 kForLen = 506, kKeyExprLen = 510, kPool = 512;
constexpr size_t kPoolSize = kCdxHeaderSize - kPool;
// Node attributes.
constexpr uint16_t kAttrRoot = 1, kAttrLeaf = 2;

// Interior entries hold their record number and child offset high byte first, while the packed
// leaf entries are low byte first.
uint32_t rd32be(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
void wr32be(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

bool pagePointer(uint32_t off, uint64_t fileEnd) {
  return off >= kCdxHeaderSize && off % kCdxPage == 0 && uint64_t{off} + kCdxPage <= fileEnd;
}

// Bits for a duplicate or trailing count of a key length.
unsigned countBits(uint16_t keySize) { return static_cast<unsigned>(std::bit_width(unsigned{keySize})); }

// Bytes of a leaf entry's packed counts and record number.
unsigned infoBytes(uint32_t maxRec, uint16_t keySize) {
  // The | 1 gives record 0 a width of one bit. For key size 10 each count takes 4 bits: records up
  // to 1000 need 10 + 8 = 18 bits, so 3 bytes; records up to 100000 need 17 + 8 = 25 bits, so 4
  // bytes.
  unsigned bits = static_cast<unsigned>(std::bit_width(maxRec | 1u)) + 2 * countBits(keySize);
  return std::max(3u, (bits + 7) / 8);
}

size_t trailing(const unsigned char* k, size_t len) {
  size_t n = 0;
  while (n < len && k[len - 1 - n] == kCdxFill) ++n;
  return n;
}

// Duplicate bytes of key k after prev, within k's untrimmed part.
size_t duplicates(const unsigned char* prev, const unsigned char* k, size_t len, size_t trail) {
  // Stopping before the trailing fill keeps the two counts from overlapping, so their sum never
  // exceeds the key size, which decodeNode insists on.
  size_t limit = len - trail, n = 0;
  while (n < limit && prev[n] == k[n]) ++n;
  return n;
}

// The stored bytes of each entry, each compressed against the one before.
std::vector<uint16_t> storedLengths(const CdxNode& n) {
  std::vector<uint16_t> out(n.count());
  for (size_t i = 0; i < n.count(); ++i) {
    size_t t = trailing(n.key(i), n.keySize);
    size_t d = i ? duplicates(n.key(i - 1), n.key(i), n.keySize, t) : 0;
    // With _ as the fill byte and key size 8, SMITH___ stores 5 bytes; SMYTH___ after it has 3
    // trailing and 2 duplicate bytes and stores only YTH.
    out[i] = static_cast<uint16_t>(n.keySize - t - d);
  }
  return out;
}

}  // namespace

bool parseCdxHeader(const unsigned char* p, uint64_t fileEnd, CdxHeader& out) {
  CdxHeader h;
  h.root = rd32(p + kRoot);
  h.freeList = rd32(p + kFree);
  h.version = rd32(p + kVersion);
  h.keySize = rd16(p + kKeyLen);
  h.options = p[kOptions];
  h.signature = p[kSig];
  h.descend = rd16(p + kDescend) != 0;
  if (h.keySize == 0 || h.keySize > kCdxMaxKey) return false;
  if (!pagePointer(h.root, fileEnd)) return false;
  // Both 0 and kCdxNoPage stand for an empty free list; any other value must be a page inside the
  // file.
  if (h.freeList != kCdxNoPage && h.freeList != 0 && !pagePointer(h.freeList, fileEnd)) return false;
  size_t keyLen = rd16(p + kKeyExprLen), forLen = rd16(p + kForLen);
  // keyLen is tested first so that the subtraction cannot wrap below zero.
  if (keyLen > kPoolSize || forLen > kPoolSize - keyLen) return false;
  auto text = [&](size_t at, size_t len) {
    const char* s = reinterpret_cast<const char*>(p + kPool + at);
    // The stored length counts the terminating zero, so the text ends at the first zero, or at len
    // if there is none.
    return std::string(s, strnlen(s, len));
  };
  h.keyExpr = text(0, keyLen);
  h.forExpr = text(keyLen, forLen);
  // Assigned only after every check, so a failed parse leaves the caller's header as it was.
  out = std::move(h);
  return true;
}

void writeCdxHeader(const CdxHeader& h, unsigned char* p) {
  std::memset(p, 0, kCdxHeaderSize);
  wr32(p + kRoot, h.root);
  wr32(p + kFree, h.freeList);
  wr32(p + kVersion, h.version);
  wr16(p + kKeyLen, h.keySize);
  p[kOptions] = h.options;
  p[kSig] = h.signature;
  wr16(p + kDescend, h.descend ? 1 : 0);
  // Each expression with its terminating zero; texts too long for the pool
  // are cut (the caller refuses them first).
  size_t keyLen = std::min(h.keyExpr.size(), kPoolSize - 2);
  // The two bytes held back are for the two terminating zeros.
  size_t forLen = h.forExpr.empty() ? 0 : std::min(h.forExpr.size(), kPoolSize - keyLen - 2);
  std::memcpy(p + kPool, h.keyExpr.data(), keyLen);
  // Lengths include the zero: a key text NAME without a FOR text is recorded as 5 and 1.
  wr16(p + kKeyExprLen, static_cast<uint32_t>(keyLen + 1));
  if (forLen) std::memcpy(p + kPool + keyLen + 1, h.forExpr.data(), forLen);
  wr16(p + kForLen, static_cast<uint32_t>(forLen + 1));
}

void CdxNode::insert(size_t i, const unsigned char* key, uint32_t rec, uint32_t child) {
  // key must not point into this node's own keys, which the insertion may move. An i equal to
  // count() appends.
  keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(i * keySize), key, key + keySize);
  recs.insert(recs.begin() + static_cast<std::ptrdiff_t>(i), rec);
  if (!leaf) children.insert(children.begin() + static_cast<std::ptrdiff_t>(i), child);
}

void CdxNode::set(size_t i, const unsigned char* key, uint32_t rec) {
  // memmove allows key to come from this same node, unlike insert().
  std::memmove(keys.data() + i * keySize, key, keySize);
  recs[i] = rec;
}

void CdxNode::erase(size_t i) {
  auto at = keys.begin() + static_cast<std::ptrdiff_t>(i * keySize);
  keys.erase(at, at + keySize);
  recs.erase(recs.begin() + static_cast<std::ptrdiff_t>(i));
  if (!leaf) children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
}

bool decodeNode(const unsigned char* page, uint16_t keySize, CdxNode& out) {
  out.clear();
  out.keySize = keySize;
  uint16_t attr = rd16(page);
  if (attr > (kAttrRoot | kAttrLeaf)) return false;
  out.leaf = attr & kAttrLeaf;
  size_t count = rd16(page + 2);
  out.left = rd32(page + 4);
  out.right = rd32(page + 8);
  if (!out.leaf) {
    size_t entry = size_t{keySize} + 8;
    // An interior node needs at least one child to lead to, so zero entries are refused; an empty
    // leaf is valid.
    if (count == 0 || count * entry > kCdxInteriorRoom) return false;
    out.keys.resize(count * keySize);
    out.recs.resize(count);
    out.children.resize(count);
    for (size_t i = 0; i < count; ++i) {
      // Entries have a fixed size of key plus 8 bytes: with key size 10, entry 2 starts at 12 + 2
      // * 18 = 48.
      const unsigned char* e = page + 12 + i * entry;
      std::memcpy(out.keys.data() + i * keySize, e, keySize);
      out.recs[i] = rd32be(e + keySize);
      out.children[i] = rd32be(e + keySize + 4);
    }
    return true;
  }
  unsigned recBits = page[20], dupBits = page[21], trailBits = page[22], bytes = page[23];
  // An entry is unpacked through a 64-bit integer, so it may take at most 8 bytes and its three
  // widths must fit in them; this also keeps the shifts below in range.
  if (bytes < 1 || bytes > 8 || recBits < 1 || recBits > 32 || dupBits > 16 || trailBits > 16 ||
      recBits + dupBits + trailBits > bytes * 8u)
    return false;
  // Checked before the vectors are sized, so a bad count cannot cause reads past the page.
  if (count * bytes > kCdxLeafRoom) return false;
  uint64_t recMask = (uint64_t{1} << recBits) - 1, dupMask = (uint64_t{1} << dupBits) - 1,
           trailMask = (uint64_t{1} << trailBits) - 1;
  out.keys.resize(count * keySize);
  out.recs.resize(count);
  const size_t infoEnd = 24 + count * bytes;
  // Packed entries grow up from byte 24 while key bytes grow down from the end of the page; the
  // check against infoEnd stops the two from crossing.
  size_t pos = kCdxPage;
  for (size_t i = 0; i < count; ++i) {
    uint64_t v = 0;
    for (unsigned b = 0; b < bytes; ++b) v |= uint64_t{page[24 + i * bytes + b]} << (8 * b);
    size_t dup = (v >> recBits) & dupMask, trail = (v >> (recBits + dupBits)) & trailMask;
    // The first entry has no earlier key to take duplicate bytes from.
    if (dup + trail > keySize || (i == 0 && dup)) return false;
    size_t stored = keySize - dup - trail;
    if (pos < infoEnd + stored) return false;
    pos -= stored;
    unsigned char* k = out.keys.data() + i * keySize;
    // Copies from the key decoded just before, so entries can only be decoded in order.
    if (dup) std::memcpy(k, k - keySize, dup);
    std::memcpy(k + dup, page + pos, stored);
    std::memset(k + dup + stored, kCdxFill, trail);
    out.recs[i] = static_cast<uint32_t>(v & recMask);
  }
  return true;
}

void encodeNode(const CdxNode& n, bool root, unsigned char* page) {
  std::memset(page, 0, kCdxPage);
  wr16(page, (n.leaf ? kAttrLeaf : 0) | (root ? kAttrRoot : 0));
  wr16(page + 2, static_cast<uint32_t>(n.count()));
  wr32(page + 4, n.left);
  wr32(page + 8, n.right);
  if (!n.leaf) {
    size_t entry = size_t{n.keySize} + 8;
    for (size_t i = 0; i < n.count(); ++i) {
      unsigned char* e = page + 12 + i * entry;
      std::memcpy(e, n.key(i), n.keySize);
      wr32be(e + n.keySize, n.recs[i]);
      wr32be(e + n.keySize + 4, n.children[i]);
    }
    return;
  }
  uint32_t maxRec = n.recs.empty() ? 1 : *std::max_element(n.recs.begin(), n.recs.end());
  unsigned bytes = infoBytes(maxRec, n.keySize);
  unsigned cbits = countBits(n.keySize);
  // Record numbers get all the bits the counts leave over: 3 bytes with 4-bit counts give 24 - 8 =
  // 16.
  unsigned recBits = std::min(32u, bytes * 8 - 2 * cbits);
  // Shifting a 32-bit value by 32 is undefined, hence the full mask written out.
  wr32(page + 14, recBits == 32 ? 0xFFFFFFFFu : (1u << recBits) - 1);
  page[18] = static_cast<unsigned char>((1u << cbits) - 1);
  page[19] = static_cast<unsigned char>((1u << cbits) - 1);
  page[20] = static_cast<unsigned char>(recBits);
  page[21] = static_cast<unsigned char>(cbits);
  page[22] = static_cast<unsigned char>(cbits);
  page[23] = static_cast<unsigned char>(bytes);
  size_t pos = kCdxPage;
  for (size_t i = 0; i < n.count(); ++i) {
    const unsigned char* k = n.key(i);
    size_t t = trailing(k, n.keySize);
    size_t d = i ? duplicates(n.key(i - 1), k, n.keySize, t) : 0;
    size_t stored = n.keySize - t - d;
    pos -= stored;
    std::memcpy(page + pos, k + d, stored);
    // With 16 record bits and 4-bit counts, record 7 with 2 duplicate and 3 trailing bytes packs
    // to 0x320007.
    uint64_t v = n.recs[i] | (uint64_t{d} << recBits) | (uint64_t{t} << (recBits + cbits));
    for (unsigned b = 0; b < bytes; ++b) page[24 + i * bytes + b] = static_cast<unsigned char>(v >> (8 * b));
  }
  // The free space is the gap between the last packed entry and the lowest key byte.
  wr16(page + 12, static_cast<uint32_t>(pos - (24 + n.count() * bytes)));
}

// Pieces come back in key order. When a node is cut, the pieces do not take over its left and
// right links, so the caller has to set them; a leaf that fits is returned whole, links included.
std::vector<CdxNode> splitNode(const CdxNode& n) {
  auto piece = [&](size_t from, size_t to) {
    CdxNode p;
    p.leaf = n.leaf;
    p.keySize = n.keySize;
    p.keys.assign(n.keys.begin() + static_cast<std::ptrdiff_t>(from * n.keySize),
                  n.keys.begin() + static_cast<std::ptrdiff_t>(to * n.keySize));
    p.recs.assign(n.recs.begin() + static_cast<std::ptrdiff_t>(from), n.recs.begin() + static_cast<std::ptrdiff_t>(to));
    if (!n.leaf)
      p.children.assign(n.children.begin() + static_cast<std::ptrdiff_t>(from),
                        n.children.begin() + static_cast<std::ptrdiff_t>(to));
    return p;
  };
  std::vector<CdxNode> out;
  size_t count = n.count();
  if (!n.leaf) {
    size_t cap = kCdxInteriorRoom / (size_t{n.keySize} + 8);
    size_t pieces = std::max<size_t>(1, (count + cap - 1) / cap);
    for (size_t p = 0, from = 0; p < pieces; ++p) {
      // Spreads entries evenly instead of filling pages in turn: 50 entries at 28 per page make
      // two pieces of 25, not 28 and 22.
      size_t to = count * (p + 1) / pieces;
      out.push_back(piece(from, to));
      from = to;
    }
    return out;
  }
  // Leaves: the record-number width of the whole node bounds every piece's;
  // a piece's first key is stored whole.
  uint32_t maxRec = n.recs.empty() ? 1 : *std::max_element(n.recs.begin(), n.recs.end());
  size_t info = infoBytes(maxRec, n.keySize);
  std::vector<uint16_t> stored = storedLengths(n);
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) total += info + stored[i];
  if (total <= kCdxLeafRoom) {
    out.push_back(n);
    return out;
  }
  // Aims at pieces of similar size. If the room were 488, a total of 1000 bytes would need 3
  // pieces, with a target of 334 each.
  size_t target = total / ((total + kCdxLeafRoom - 1) / kCdxLeafRoom) + 1;
  size_t from = 0;
  while (from < count) {
    // stored[from] would be too small here, as it leaves out bytes shared with a key that now lies
    // in the previous piece.
    size_t size = info + (n.keySize - trailing(n.key(from), n.keySize));
    // Each piece takes at least one entry, so the loop always advances.
    size_t to = from + 1;
    while (to < count && size < target && size + info + stored[to] <= kCdxLeafRoom) size += info + stored[to++];
    out.push_back(piece(from, to));
    from = to;
  }
  return out;
}

}  // namespace xrt::rdd
