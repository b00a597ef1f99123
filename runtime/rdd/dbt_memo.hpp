// DBT memo files (dBASE III+ / Clipper): 512-byte blocks, block 0 holding
// the number of the next free block; a memo starts on a block boundary and
// ends with 0x1A 0x1A. The memo field of a record holds the number of its
// first block as ten right-aligned digits (blanks for no memo).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "file_io.hpp"

namespace xrt::rdd {

class DbtMemo {
 public:
  static constexpr uint32_t kBlock = 512;
  // Opens an existing memo file; false (errno set) when it cannot be.
  bool open(const std::string& path, bool readOnly, bool shared);
  // A new, empty memo file.
  static bool create(const std::string& path);
  void close() { file_.close(); }
  bool isOpen() const { return file_.isOpen(); }

  // The text starting at block (0: none). A block beyond the file reads as
  // an empty memo; a memo running into the end of the file reads what is there.
  std::string read(uint32_t block) const;
  // Stores text, in place when it fits the blocks of the old memo, else in
  // new blocks at the end; returns the block (0 for an empty text) or -1
  // on a write error.
  int64_t write(uint32_t oldBlock, std::string_view text);
  // Empties the file (ZAP).
  bool zap();

 private:
  uint32_t blocksOf(size_t bytes) const { return static_cast<uint32_t>((bytes + 2 + kBlock - 1) / kBlock); }
  DataFile file_;
  bool shared_ = false;
};

}  // namespace xrt::rdd
