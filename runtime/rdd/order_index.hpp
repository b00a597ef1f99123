// What a work area needs of an order, whatever file holds it: the
// definition (key and FOR expressions, key size, flags) and a cursor over
// its keys with insertion, removal and rebuilding. NTX files hold one order;
// a CDX bag holds several tags.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace xrt::rdd {

// A page pointer outside the file, a page whose counts or offsets leave
// it, or a tree deeper than any real one: the index cannot be used.
struct IndexCorrupt : std::runtime_error {
  IndexCorrupt() : std::runtime_error("index corrupted") {}
};

struct OrderDesc {
  uint16_t keySize = 0;
  uint16_t keyDec = 0;
  std::string keyExpr;
  std::string forExpr;
  std::string tagName;
  bool unique = false;
  bool descend = false;
};

struct NtxKeyRec {
  std::string key;  // keySize bytes
  uint32_t rec;
};

class OrderIndex {
 public:
  virtual ~OrderIndex() = default;
  virtual const OrderDesc& desc() const = 0;
  // The file that holds the order.
  virtual const std::string& path() const = 0;

  // Cursor moves in the order's sequence (descending orders run from the
  // highest key); false when they leave the keys (the cursor is then off).
  virtual bool first() = 0;
  virtual bool last() = 0;
  virtual bool next() = 0;
  virtual bool prev() = 0;
  // The first key whose first len bytes come at or after key in the order
  // (last: the last key whose first len bytes come at or before it).
  virtual bool seek(const unsigned char* key, size_t len, bool last) = 0;
  // The entry (key, rec) exactly; false when it is not in the index.
  virtual bool find(const unsigned char* key, uint32_t rec) = 0;
  virtual bool positioned() const = 0;
  virtual uint32_t curRec() const = 0;
  virtual const unsigned char* curKey() const = 0;

  virtual bool insert(const unsigned char* key, uint32_t rec) = 0;
  virtual bool remove(const unsigned char* key, uint32_t rec) = 0;

  // A shared index is used inside these brackets; they nest.
  virtual void beginRead() = 0;
  virtual void beginWrite() = 0;
  virtual void end() = 0;
  virtual bool flush() = 0;
  // Replaces every key (REINDEX, PACK; none: ZAP). Exclusive use.
  virtual bool rebuild(std::vector<NtxKeyRec> keys) = 0;
  bool clear() { return rebuild({}); }
  // Removes the order from its file (ORDDESTROY); the object is then unusable.
  virtual bool destroy() = 0;
};

}  // namespace xrt::rdd
