// DBT memo files (dBASE III+ / Clipper): 512-byte blocks, block 0 holding
// the number of the next free block; a memo starts on a block boundary and
// ends with 0x1A 0x1A.
#pragma once

#include "file_io.hpp"
#include "memo_file.hpp"

namespace xrt::rdd {

class DbtMemo final : public MemoFile {
 public:
  static constexpr uint32_t kBlock = 512;
  bool open(const std::string& path, bool readOnly, bool shared);
  static bool create(const std::string& path);

  std::string read(uint32_t block) const override;
  int64_t write(uint32_t oldBlock, std::string_view text) override;
  bool zap() override;
  uint32_t blockSize() const override { return kBlock; }

 private:
  uint32_t blocksOf(size_t bytes) const { return static_cast<uint32_t>((bytes + 2 + kBlock - 1) / kBlock); }
  DataFile file_;
  bool shared_ = false;
};

}  // namespace xrt::rdd
