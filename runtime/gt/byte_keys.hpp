// Keys from a byte stream (a pipe or a file on standard input): each byte is
// a key, a line end (LF, CR or CR LF) is Enter; the end of the stream ends
// the input.
#pragma once

#include "xrt/gt.hpp"

namespace xrt::gt {

class ByteKeys {
 public:
  explicit ByteKeys(int fd) : fd_(fd), ended_(fd < 0) {}
  console::Driver::Input poll(int timeoutMs, InputEvent& event);

 private:
  bool fill(int timeoutMs);  // false: nothing came in time (or the end)

  int fd_;
  bool ended_;
  bool afterCR_ = false;  // a LF right after a CR is the same line end
  unsigned char buf_[512];
  size_t pos_ = 0;
  size_t len_ = 0;
};

}  // namespace xrt::gt
