/*
 * Turns the bytes of a descriptor into key events, one for each successful call: poll() hands out
 * buffered bytes and calls fill() only once the buffer is used up.
 */
#include "byte_keys.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace xrt::gt {

bool ByteKeys::fill(int timeoutMs) {
  if (ended_) return false;
  pollfd p{fd_, POLLIN, 0};
  int ready = ::poll(&p, 1, timeoutMs < 0 ? -1 : timeoutMs);
  if (ready == 0) return false;
  if (ready < 0) {
    // An interrupted wait counts as no input yet; after other errors ended_ stays set and later
    // fills fail at once.
    if (errno != EINTR) ended_ = true;
    return false;
  }
  ssize_t n = ::read(fd_, buf_, sizeof buf_);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (n <= 0) {
    ended_ = true;
    return false;
  }
  pos_ = 0;
  len_ = static_cast<size_t>(n);
  return true;
}

console::Driver::Input ByteKeys::poll(int timeoutMs, InputEvent& event) {
  for (;;) {
    if (pos_ == len_ && !fill(timeoutMs))
      return ended_ ? console::Driver::Input::Ended : console::Driver::Input::None;
    unsigned char ch = buf_[pos_++];
    bool wasCR = afterCR_;
    afterCR_ = ch == '\r';
    // The CR already gave Enter. The flag lives outside the buffer, so a CR LF pair split across
    // two reads still gives one Enter.
    if (ch == '\n' && wasCR) continue;
    event = InputEvent{(ch == '\n' || ch == '\r') ? keys::K_ENTER : ch};
    return console::Driver::Input::Event;
  }
}

}  // namespace xrt::gt
