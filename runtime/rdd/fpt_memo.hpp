// FPT memo files (FoxPro): a 512-byte header holding the next free block
// (big-endian, 4 bytes at 0) and the block size (big-endian, 2 bytes at 6);
// each memo starts on a block boundary with its type (1 text, 0 picture)
// and length, both big-endian 4-byte numbers, then the bytes.
#pragma once

#include "file_io.hpp"
#include "memo_file.hpp"

namespace xrt::rdd {

struct FptHeader {
  uint32_t nextFree = 0;
  uint32_t blockSize = 0;
};
constexpr size_t kFptHeaderSize = 512;
// Reads the first 8 bytes of a memo file; false when the block size is 0.
bool parseFptHeader(const unsigned char* first8, FptHeader& out);

class FptMemo final : public MemoFile {
 public:
  static constexpr uint32_t kDefaultBlock = 64;
  bool open(const std::string& path, bool readOnly, bool shared);
  static bool create(const std::string& path, uint32_t blockSize);

  std::string read(uint32_t block) const override;
  int64_t write(uint32_t oldBlock, std::string_view text) override;
  bool zap() override;
  uint32_t blockSize() const override { return block_; }

 private:
  uint32_t blocksOf(uint64_t bytes) const { return static_cast<uint32_t>((bytes + 8 + block_ - 1) / block_); }
  DataFile file_;
  uint32_t block_ = kDefaultBlock;
  bool shared_ = false;
};

}  // namespace xrt::rdd
