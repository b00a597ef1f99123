// A write-back cache of consecutive records for a table open exclusively:
// reads in order and appends touch memory, and the run goes to the file in
// one write when the window moves, on commit and on close.
#pragma once

#include <cstdint>
#include <vector>

#include "file_io.hpp"

namespace xrt::rdd {

class RecordWindow {
 public:
  static constexpr size_t kBytes = 64 * 1024;
  void reset(uint64_t dataStart, uint32_t recordLen);
  // Copies record n (1-based, of count records) into out; false when it
  // cannot be read.
  bool read(DataFile& f, uint32_t n, uint32_t count, char* out);
  // Takes record n into the window (written on flush).
  bool write(DataFile& f, uint32_t n, uint32_t count, const char* rec);
  // Writes the changed run, with the end-of-file byte when it ends the table.
  bool flush(DataFile& f, uint32_t count);
  // Flushes and forgets the cached records (before the file changes otherwise).
  bool drop(DataFile& f, uint32_t count);

 private:
  uint64_t offsetOf(uint32_t n) const { return start_ + uint64_t{n - 1} * len_; }
  uint64_t start_ = 0;
  uint32_t len_ = 1;
  uint32_t first_ = 0, n_ = 0, cap_ = 1;
  bool dirty_ = false;
  std::vector<char> buf_;
};

}  // namespace xrt::rdd
