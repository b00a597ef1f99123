/*
 * Holds one run of consecutive records, first_ to first_ + n_ - 1, in a buffer. Reads outside the
 * run and writes that neither hit nor extend it go through drop, which flushes changes before the
 * window moves. Callers must call reset first, and drop before that if changes are pending,
 * because reset discards them.
 */
#include "record_window.hpp"

#include <cstring>

#include "dbf_format.hpp"

namespace xrt::rdd {

void RecordWindow::reset(uint64_t dataStart, uint32_t recordLen) {
  start_ = dataStart;
  len_ = recordLen ? recordLen : 1;
  cap_ = static_cast<uint32_t>(kBytes / len_ ? kBytes / len_ : 1);
  // The extra byte leaves room for the end-of-file mark after a full window.
  buf_.assign(size_t{cap_} * len_ + 1, ' ');
  first_ = n_ = 0;
  dirty_ = false;
}

bool RecordWindow::read(DataFile& f, uint32_t n, uint32_t count, char* out) {
  if (n < first_ || n >= first_ + n_) {
    if (!drop(f, count)) return false;
    // Needs n <= count, as the subtraction is unsigned.
    uint32_t want = count - n + 1 < cap_ ? count - n + 1 : cap_;
    long got = f.readSome(offsetOf(n), buf_.data(), size_t{want} * len_);
    if (got < static_cast<long>(len_)) return false;
    first_ = n;
    // Rounds down, so a partly read record is not served.
    n_ = static_cast<uint32_t>(static_cast<uint64_t>(got) / len_);
  }
  std::memcpy(out, buf_.data() + size_t{n - first_} * len_, len_);
  return true;
}

bool RecordWindow::write(DataFile& f, uint32_t n, uint32_t count, const char* rec) {
  if (n >= first_ && n < first_ + n_) {
    std::memcpy(buf_.data() + size_t{n - first_} * len_, rec, len_);
    dirty_ = true;
    return true;
  }
  // An append directly after the run extends it without a file write.
  if (n_ && n == first_ + n_ && n_ < cap_) {
    std::memcpy(buf_.data() + size_t{n_} * len_, rec, len_);
    ++n_;
    dirty_ = true;
    return true;
  }
  if (!drop(f, count)) return false;
  first_ = n;
  n_ = 1;
  std::memcpy(buf_.data(), rec, len_);
  dirty_ = true;
  return true;
}

bool RecordWindow::flush(DataFile& f, uint32_t count) {
  if (!dirty_ || !n_) return true;
  size_t bytes = size_t{n_} * len_;
  // The run that ends the table carries the end-of-file byte.
  bool last = first_ + n_ - 1 >= count;
  if (last) buf_[bytes] = static_cast<char>(kEofByte);
  if (!f.writeAt(offsetOf(first_), buf_.data(), bytes + (last ? 1 : 0))) return false;
  dirty_ = false;
  return true;
}

bool RecordWindow::drop(DataFile& f, uint32_t count) {
  bool ok = flush(f, count);
  first_ = n_ = 0;
  return ok;
}

}  // namespace xrt::rdd
