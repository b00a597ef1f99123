// The CDX compound index layout (FoxPro compact indexes): 512-byte pages.
// A file starts with the structure header (1,024 bytes), the root of the
// tag directory, itself a compact index whose keys are tag names and whose
// record numbers are the offsets of the tags' headers. Every header holds
// the root page, the free list, a change counter, the key length, options,
// signature, the descending flag and the key and FOR expressions. Interior
// nodes hold (key, record, child) entries, each the highest of its child;
// leaf nodes hold keys compressed against their predecessor: duplicate
// bytes, trailing blanks and the record number are packed into a few bytes
// in a bit layout given in the leaf's own header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xrt::rdd {

constexpr uint32_t kCdxPage = 512;
constexpr uint32_t kCdxHeaderSize = 1024;
constexpr uint32_t kCdxMaxKey = 240;
constexpr uint32_t kCdxTagName = 10;  // the directory's key length
constexpr uint32_t kCdxNoPage = 0xFFFFFFFFu;
constexpr unsigned char kCdxFill = ' ';  // the byte trailing counts stand for

constexpr uint8_t kCdxUnique = 0x01, kCdxForClause = 0x08, kCdxCompact = 0x20, kCdxCompound = 0x40,
                  kCdxStructure = 0x80;
constexpr uint8_t kCdxSignature = 0x01;

struct CdxHeader {
  uint32_t root = 0;
  uint32_t freeList = 0;  // first free page (0 or kCdxNoPage: none)
  uint32_t version = 0;   // counts updates, so a sharer sees a change
  uint16_t keySize = 0;
  uint8_t options = kCdxCompact | kCdxCompound;
  uint8_t signature = kCdxSignature;
  bool descend = false;
  std::string keyExpr;
  std::string forExpr;
};

// Parses a 1,024-byte header; false when its sizes or pointers cannot be
// those of a CDX file of fileEnd bytes.
bool parseCdxHeader(const unsigned char* p, uint64_t fileEnd, CdxHeader& out);
void writeCdxHeader(const CdxHeader& h, unsigned char* p);

// A node decoded from its page: entries in key order, each a key of
// keySize bytes, a record number and (interior nodes) a child page.
struct CdxNode {
  bool leaf = true;
  uint32_t left = kCdxNoPage, right = kCdxNoPage;
  uint16_t keySize = 0;
  std::vector<unsigned char> keys;
  std::vector<uint32_t> recs;
  std::vector<uint32_t> children;

  size_t count() const { return recs.size(); }
  const unsigned char* key(size_t i) const { return keys.data() + i * keySize; }
  void insert(size_t i, const unsigned char* key, uint32_t rec, uint32_t child);
  void set(size_t i, const unsigned char* key, uint32_t rec);
  void erase(size_t i);
  void clear() {
    keys.clear();
    recs.clear();
    children.clear();
  }
};

// Decodes a page into out (reusing its storage); false when the page is
// damaged: counts, bit layout or compressed lengths that leave the page.
bool decodeNode(const unsigned char* page, uint16_t keySize, CdxNode& out);
// Encodes a node that fits one page (see splitNode).
void encodeNode(const CdxNode& n, bool root, unsigned char* page);
// Splits a node into pieces that each fit a page (one piece when it fits),
// of about equal size; every piece has at least one entry.
std::vector<CdxNode> splitNode(const CdxNode& n);
// The bytes of a leaf page that hold the bit layout and keys.
constexpr uint32_t kCdxLeafRoom = kCdxPage - 24;
constexpr uint32_t kCdxInteriorRoom = kCdxPage - 12;

}  // namespace xrt::rdd
