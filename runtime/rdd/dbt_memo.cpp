/*
 * Stores memo texts in 512-byte blocks and finds them again by the number of their first block,
 * where 0 stands for an empty text. write() reuses the old blocks if the new text fits, and
 * otherwise appends at the end and advances the next-free number in the first four bytes of block
 * 0. Blocks that a text leaves behind are not reclaimed.
 */
#include "dbt_memo.hpp"

#include <cstring>
#include <vector>

namespace xrt::rdd {
namespace {

constexpr size_t kMaxMemo = size_t{1} << 30;

void put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

bool DbtMemo::open(const std::string& path, bool readOnly, bool shared) {
  shared_ = shared;
  return file_.open(path, readOnly);
}

bool DbtMemo::create(const std::string& path) {
  DataFile f;
  if (!f.create(path)) return false;
  unsigned char block[kBlock] = {};
  put32(block, 1);
  block[16] = 0x03;  // dBASE III memo
  return f.writeAt(0, block, kBlock);
}

// Ends at the first 0x1A, at the end of the file, on a failed read, or once kMaxMemo is reached,
// and returns what it has so far.
std::string DbtMemo::read(uint32_t block) const {
  std::string out;
  if (block == 0) return out;
  uint64_t at = uint64_t{block} * kBlock;
  uint64_t size = file_.size();
  if (at >= size) return out;
  char buf[kBlock];
  while (at < size && out.size() < kMaxMemo) {
    long got = file_.readSome(at, buf, kBlock);
    if (got <= 0) break;
    const void* end = std::memchr(buf, 0x1A, static_cast<size_t>(got));
    if (end) {
      out.append(buf, static_cast<const char*>(end) - buf);
      return out;
    }
    out.append(buf, static_cast<size_t>(got));
    at += static_cast<uint64_t>(got);
  }
  return out;
}

int64_t DbtMemo::write(uint32_t oldBlock, std::string_view text) {
  if (text.empty()) return 0;
  // The two end bytes count as well: 510 bytes fill one block, while 511 need two.
  uint32_t need = blocksOf(text.size());
  std::string data(size_t{need} * kBlock, '\0');
  std::memcpy(data.data(), text.data(), text.size());
  data[text.size()] = 0x1A;
  data[text.size() + 1] = 0x1A;
  if (oldBlock) {
    // The room is judged by the text stored now: 600 old bytes occupy two blocks, so 1000 new ones
    // fit in place.
    std::string old = read(oldBlock);
    if (blocksOf(old.size()) >= need && uint64_t{oldBlock} * kBlock < file_.size()) {
      return file_.writeAt(uint64_t{oldBlock} * kBlock, data.data(), text.size() + 2) ? oldBlock : -1;
    }
  }
  // New blocks at the end: the next-free pointer is read and advanced
  // under the memo's append lock when the file is shared.
  if (shared_ && !file_.lockWait(lockpos::kAppend, 1, true)) return -1;
  unsigned char head[4] = {};
  uint32_t next = 1;
  if (file_.readAt(0, head, 4)) next = head[0] | head[1] << 8 | head[2] << 16 | uint32_t{head[3]} << 24;
  // The file size in blocks, rounded up: 1300 bytes give 3. A next-free number below this is
  // raised to it, so that new text cannot land on existing blocks.
  uint64_t end = (file_.size() + kBlock - 1) / kBlock;
  if (next == 0 || next < end) next = static_cast<uint32_t>(end < 1 ? 1 : end);
  int64_t result = -1;
  if (file_.writeAt(uint64_t{next} * kBlock, data.data(), data.size())) {
    // Advanced only after the text is stored, so a failed text write leaves the pointer as it was.
    put32(head, next + need);
    if (file_.writeAt(0, head, 4)) result = next;
  }
  if (shared_) file_.unlock(lockpos::kAppend, 1);
  return result;
}

bool DbtMemo::zap() {
  unsigned char block[kBlock] = {};
  put32(block, 1);
  block[16] = 0x03;
  return file_.truncate(0) && file_.writeAt(0, block, kBlock);
}

}  // namespace xrt::rdd
