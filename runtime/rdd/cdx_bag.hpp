// A CDX file (a bag of tags): its pages in a cache, the free list, the tag
// directory, and the lock and change counter through which processes share
// it. Tags are added (built from sorted keys) and dropped here; their trees
// are CdxTree objects over the bag's pages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cdx_format.hpp"
#include "file_io.hpp"
#include "index_lock.hpp"
#include "order_index.hpp"

namespace xrt::rdd {

class CdxTree;

class CdxBag {
 public:
  enum class Fault { None, NotFound, Denied, Corrupt };
  struct TagEntry {
    std::string name;  // upper case, without padding
    uint32_t header;   // offset of the tag's header
  };

  static std::shared_ptr<CdxBag> open(const std::string& path, bool shared, bool readOnly, Fault& fault);
  // A new bag with no tags (an existing file is replaced).
  static std::shared_ptr<CdxBag> create(const std::string& path, bool shared);
  ~CdxBag();
  CdxBag(const CdxBag&) = delete;
  CdxBag& operator=(const CdxBag&) = delete;

  const std::string& path() const { return path_; }
  bool shared() const { return shared_; }

  // The tags in the order they were made (reads the directory: may raise
  // IndexCorrupt).
  std::vector<TagEntry> tags();
  // Reads and checks the header of the tag at off.
  CdxHeader tagHeader(uint32_t off);
  // Writes a new tag of these keys (sorted by key and record, duplicates
  // already dropped for UNIQUE), replacing a tag of that name; its header's
  // offset.
  uint32_t addTag(const std::string& name, CdxHeader h, const std::vector<NtxKeyRec>& keys);
  // Removes a tag from the directory and gives its pages to the free list.
  bool dropTag(const std::string& name);

  // Pages: a page of the file (aligned, inside it) or IndexCorrupt.
  const unsigned char* page(uint32_t off);
  unsigned char* writable(uint32_t off);
  // True when off may be a node of a tree: aligned, after the structure
  // header, inside the file.
  bool nodePointer(uint32_t off) const;
  uint64_t pageCount() const { return fileEnd_ / kCdxPage; }
  uint32_t allocPage();
  void freePage(uint32_t off);
  // Counts the times the cache was emptied: cursors decoded before a change
  // are stale.
  uint64_t generation() const { return generation_; }

  void beginRead();
  void beginWrite();
  void end();
  bool flush();

 private:
  struct Buf {
    unsigned char data[kCdxPage];
    bool dirty = false;
  };
  CdxBag() = default;
  uint32_t allocAtEnd(uint32_t pages);
  void forgetPages();
  void checkVersion();
  CdxTree directory();

  DataFile file_;
  std::string path_;
  bool shared_ = false;
  uint64_t fileEnd_ = 0;
  std::vector<std::unique_ptr<Buf>> pages_;
  size_t cached_ = 0;
  uint32_t version_ = 0;
  uint64_t generation_ = 0;
  IndexLock lock_;
};

}  // namespace xrt::rdd
