// A data file of a work area: positioned reads and writes that report short
// transfers, and byte-range locks that belong to the open file (not to the
// process), so two areas of one process that share a file exclude each other
// and closing one descriptor never drops the locks of another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace xrt::rdd {

class DataFile {
 public:
  DataFile() = default;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;
  DataFile(DataFile&& o) noexcept : fd_(o.fd_), readOnly_(o.readOnly_) { o.fd_ = -1; }
  ~DataFile() { close(); }

  // False with errno set when the file cannot be opened (or created).
  bool open(const std::string& path, bool readOnly);
  bool create(const std::string& path);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  bool readOnly() const { return readOnly_; }

  // Whole transfers only: false on a short read or write.
  bool readAt(uint64_t offset, void* buf, size_t n) const;
  // Bytes read (possibly fewer than n at the end of the file); -1 on error.
  long readSome(uint64_t offset, void* buf, size_t n) const;
  bool writeAt(uint64_t offset, const void* buf, size_t n);
  uint64_t size() const;
  bool truncate(uint64_t size);
  bool sync();

  // Non-blocking byte-range locks; exclusive means a write lock.
  bool lock(uint64_t offset, uint64_t len, bool exclusive);
  // Waits until the range can be locked.
  bool lockWait(uint64_t offset, uint64_t len, bool exclusive);
  void unlock(uint64_t offset, uint64_t len);

 private:
  bool setLock(uint64_t offset, uint64_t len, short type, bool wait);
  int fd_ = -1;
  bool readOnly_ = false;
};

// Lock offsets as Clipper-compatible programs place them: the record locks
// at a fixed base plus the record number, a file lock over the range of every
// record lock, and the lock that serialises appends at the base itself.
namespace lockpos {
constexpr uint64_t kBase = 1000000000ULL;
constexpr uint64_t kAppend = kBase;
constexpr uint64_t kFileStart = kBase + 1;
constexpr uint64_t kFileLen = 1000000000ULL;
inline uint64_t record(uint32_t recNo) { return kBase + recNo; }
// The open mode: shared opens hold a read lock here, exclusive ones a write
// lock, so an exclusive open fails while anyone has the table open.
constexpr uint64_t kOpenMode = 0x7fffffffULL;
// An index's update lock (exclusive) and read lock (shared).
constexpr uint64_t kIndex = 0x7ffffffeULL;
}  // namespace lockpos

}  // namespace xrt::rdd
