// An NTX index file as a B-tree of pages with a cursor: positioning (first,
// last, next, previous, seek), key insertion with page splits, removal, and
// bottom-up building from sorted keys. Pages are cached in memory; a shared
// index is read and changed under a lock on the index file, and a change of
// the header's version counter (another process wrote) empties the cache.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "file_io.hpp"
#include "index_lock.hpp"
#include "ntx_format.hpp"
#include "order_index.hpp"

namespace xrt::rdd {

using NtxCorrupt = IndexCorrupt;

// Byte order of two keys, eight bytes at a time (keys are short: a call
// of the library's memcmp costs more than the comparison).
inline int compareKeyBytes(const unsigned char* a, const unsigned char* b, size_t len) {
  while (len >= 8) {
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
    a += 8;
    b += 8;
    len -= 8;
  }
  for (size_t i = 0; i < len; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

class NtxIndex final : public OrderIndex {
 public:
  enum class Fault { None, NotFound, Denied, Corrupt };
  static std::unique_ptr<NtxIndex> open(const std::string& path, bool shared, bool readOnly, Fault& fault);
  // Writes a new index from keys (sorted here; UNIQUE keeps the first of
  // equal keys) and opens it.
  static std::unique_ptr<NtxIndex> create(const std::string& path, NtxHeader h, std::vector<NtxKeyRec> keys,
                                          bool shared);
  ~NtxIndex() override;

  const NtxHeader& header() const { return h_; }
  const OrderDesc& desc() const override { return h_; }
  const std::string& path() const override { return filePath_; }
  uint32_t keySize() const { return h_.keySize; }

  // Cursor moves; false when they leave the keys (the cursor is then off).
  bool first() override;
  bool last() override;
  bool next() override;
  bool prev() override;
  // The first key whose first len bytes are >= key (last: the last key
  // whose first len bytes are <= key).
  bool seek(const unsigned char* key, size_t len, bool last) override;
  // The entry (key, rec) exactly; false when it is not in the index.
  bool find(const unsigned char* key, uint32_t rec) override;
  bool positioned() const override { return on_; }
  uint32_t curRec() const override { return curRec_; }
  const unsigned char* curKey() const override { return curKey_.data(); }

  bool insert(const unsigned char* key, uint32_t rec) override;
  bool remove(const unsigned char* key, uint32_t rec) override;
  // Counts the keys (ORDKEYCOUNT) by walking the leaves.
  uint64_t countKeys();

  // A shared index is used inside these brackets; they nest.
  void beginRead() override;
  void beginWrite() override;
  void end() override;
  bool flush() override;
  bool rebuild(std::vector<NtxKeyRec> keys) override;
  // Closes the file and removes it.
  bool destroy() override;

 private:
  struct Buf {
    unsigned char data[kNtxPage];
    bool dirty = false;
  };
  NtxIndex() = default;
  NtxPage page(uint32_t off);
  void markDirty(uint32_t off);
  uint32_t newPage();
  int cmpKey(const unsigned char* a, const unsigned char* b, size_t len) const {
    int c = compareKeyBytes(a, b, len);
    return h_.descend ? -c : c;
  }
  // Fills the path from the root to a leaf; at each level the first item
  // for which before(item) is false.
  template <class Before>
  void descend(Before before);
  // From the path's leaf position, climbs to the item it stands before.
  bool settle();
  bool load();  // sets the cursor from the path top
  void insertAt(size_t level, uint16_t i, uint32_t child, uint32_t rec, const unsigned char* key);
  void writeTree(std::vector<NtxKeyRec>& keys);
  void trimCache();
  void checkVersion();

  DataFile file_;
  std::string filePath_;
  NtxHeader h_;
  bool shared_ = false;
  bool headerDirty_ = false;
  uint64_t fileEnd_ = 0;
  // The pages read or made, by page number (offset / page size).
  std::vector<std::unique_ptr<Buf>> pages_;
  size_t cached_ = 0;
  void forgetPages();
  std::vector<std::pair<uint32_t, uint16_t>> path_;
  bool on_ = false;
  uint32_t curRec_ = 0;
  std::array<unsigned char, kNtxMaxKey> curKey_{};
  IndexLock lock_;
};

}  // namespace xrt::rdd
