/*
 * Stores memo texts in block-aligned records of an FPT file. open() takes the block size from the
 * header, and every later position is a block number times that size. write() reuses the old
 * record when the new text fits its blocks, else appends and advances the header's next-free
 * pointer; the number it returns is what read() takes. Block 0 stands for an empty memo.
 */
#include "fpt_memo.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace xrt::rdd {
namespace {

constexpr uint64_t kMaxMemo = uint64_t{1} << 30;
constexpr uint32_t kTextType = 1;

uint32_t get32be(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
void put32be(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

std::string headerBlock(uint32_t blockSize) {
  std::string h(kFptHeaderSize, '\0');
  auto* p = reinterpret_cast<unsigned char*>(h.data());
  // The first free block is the header size rounded up to blocks: 8 for 64-byte blocks, 1 for
  // 1024-byte ones.
  put32be(p, static_cast<uint32_t>((kFptHeaderSize + blockSize - 1) / blockSize));
  p[6] = static_cast<unsigned char>(blockSize >> 8);
  p[7] = static_cast<unsigned char>(blockSize);
  return h;
}

}  // namespace

bool parseFptHeader(const unsigned char* p, FptHeader& out) {
  out.nextFree = get32be(p);
  out.blockSize = uint32_t{p[6]} << 8 | p[7];
  // A zero size must be refused, since block counts are found by dividing by it.
  return out.blockSize != 0;
}

bool FptMemo::open(const std::string& path, bool readOnly, bool shared) {
  shared_ = shared;
  if (!file_.open(path, readOnly)) return false;
  unsigned char head[8];
  FptHeader h;
  if (!file_.readAt(0, head, sizeof head) || !parseFptHeader(head, h)) {
    file_.close();
    errno = EINVAL;
    return false;
  }
  block_ = h.blockSize;
  return true;
}

bool FptMemo::create(const std::string& path, uint32_t blockSize) {
  // The header has only 16 bits for the size, so anything outside 1 to 65535 becomes the default.
  if (blockSize == 0 || blockSize > 0xffff) blockSize = kDefaultBlock;
  DataFile f;
  if (!f.create(path)) return false;
  std::string h = headerBlock(blockSize);
  return f.writeAt(0, h.data(), h.size());
}

std::string FptMemo::read(uint32_t block) const {
  std::string out;
  uint64_t at = uint64_t{block} * block_;
  uint64_t size = file_.size();
  // Rejects block 0, positions inside the header and records whose 8-byte head would pass the end
  // of the file.
  if (block == 0 || at < kFptHeaderSize || at + 8 > size) return out;
  unsigned char head[8];
  if (!file_.readAt(at, head, sizeof head)) return out;
  // The stored length is cut to what the file holds, so a damaged one cannot cause an oversized
  // buffer.
  uint64_t len = std::min<uint64_t>({get32be(head + 4), size - at - 8, kMaxMemo});
  out.resize(static_cast<size_t>(len));
  long got = file_.readSome(at + 8, out.data(), out.size());
  out.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return out;
}

int64_t FptMemo::write(uint32_t oldBlock, std::string_view text) {
  if (text.empty()) return 0;
  uint32_t need = blocksOf(text.size());
  std::string data(8 + text.size(), '\0');
  auto* p = reinterpret_cast<unsigned char*>(data.data());
  put32be(p, kTextType);
  put32be(p + 4, static_cast<uint32_t>(text.size()));
  std::memcpy(data.data() + 8, text.data(), text.size());
  uint64_t oldAt = uint64_t{oldBlock} * block_;
  if (oldBlock && oldAt >= kFptHeaderSize && oldAt + 8 <= file_.size()) {
    unsigned char head[8];
    // Room is judged by the blocks the stored length takes, head included. With 64-byte blocks an
    // old memo of 50 bytes has one block: 56 new bytes fit in place, 57 need two and go to the
    // end.
    if (file_.readAt(oldAt, head, sizeof head) && blocksOf(get32be(head + 4)) >= need)
      return file_.writeAt(oldAt, data.data(), data.size()) ? oldBlock : -1;
  }
  // New blocks at the end: the next-free pointer is read and advanced
  // under the memo's append lock when the file is shared.
  if (shared_ && !file_.lockWait(lockpos::kAppend, 1, true)) return -1;
  unsigned char head[4] = {};
  uint32_t next = 0;
  if (file_.readAt(0, head, 4)) next = get32be(head);
  // The new block is the highest of the header's pointer, the file's end rounded up and the first
  // block after the header. A file of 1000 bytes with 64-byte blocks ends at block 16, so a stale
  // or unreadable pointer cannot lead into existing data.
  uint64_t end = (file_.size() + block_ - 1) / block_;
  uint32_t first = static_cast<uint32_t>((kFptHeaderSize + block_ - 1) / block_);
  if (next < end) next = static_cast<uint32_t>(end);
  if (next < first) next = first;
  int64_t result = -1;
  // Whole blocks, so that the next memo starts on a boundary.
  data.resize(size_t{need} * block_, '\0');
  // The memo is written before the pointer moves, so a failed write leaves the pointer as it was.
  // The sum is checked in 64 bits because block numbers must fit 32.
  if (uint64_t{next} + need <= 0xffffffffULL && file_.writeAt(uint64_t{next} * block_, data.data(), data.size())) {
    put32be(head, next + need);
    if (file_.writeAt(0, head, 4)) result = next;
  }
  // Reached on success and failure alike, so the append lock is not left held.
  if (shared_) file_.unlock(lockpos::kAppend, 1);
  return result;
}

// Keeps the current block size; block numbers handed out before no longer refer to anything.
bool FptMemo::zap() {
  std::string h = headerBlock(block_);
  return file_.truncate(0) && file_.writeAt(0, h.data(), h.size());
}

}  // namespace xrt::rdd
