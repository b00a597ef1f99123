// The stream driver: plain sequential text, what pipes and tests see. Keys
// come from standard input as bytes.
//
// Positioned output cannot move backwards on a stream, so it is written as
// the nearest sequential equivalent: moving down n rows writes n line ends,
// moving up or left on the same row starts a new line, and moving right
// writes blanks.
#include <cstdio>

#include "byte_keys.hpp"
#include "xrt/gt.hpp"

namespace xrt::console {
namespace {

class StreamDriver final : public Driver {
 public:
  StreamDriver(Sink out, Sink err, int inputFd) : out_(std::move(out)), err_(std::move(err)), keys_(inputFd) {}

  const char* name() const override { return "stream"; }

  void writeCon(int, int, std::string_view text) override {
    emit(text);
    track(text);
  }

  void writeAt(int row, int col, std::string_view text) override {
    int lineFeeds = 0;
    int blanks = 0;
    if (row != row_) {
      lineFeeds = row > row_ ? row - row_ : 1;
      blanks = col;
    } else if (col > col_) {
      blanks = col - col_;
    } else if (col < col_) {
      lineFeeds = 1;
      blanks = col;
    }
    if (lineFeeds > 0 || blanks > 0) {
      std::string move(static_cast<size_t>(lineFeeds), '\n');
      move.append(static_cast<size_t>(blanks > 0 ? blanks : 0), ' ');
      emit(move);
    }
    emit(text);
    row_ = row;
    col_ = col;
    track(text);
  }

  bool writeStd(std::string_view text) override {
    emit(text);
    track(text);
    return true;
  }

  bool writeErr(std::string_view text) override {
    if (err_) {
      err_(text);
      return true;
    }
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    return true;
  }

  Input poll(int timeoutMs, gt::InputEvent& event) override {
    flush();
    return keys_.poll(timeoutMs, event);
  }

  void flush() override {
    if (!out_) std::fflush(stdout);
  }

 private:
  void emit(std::string_view text) {
    if (text.empty()) return;
    if (out_) out_(text);
    else std::fwrite(text.data(), 1, text.size(), stdout);
  }
  // Follows the physical position of the stream.
  void track(std::string_view text) {
    for (char ch : text) {
      if (ch == '\n') { ++row_; col_ = 0; }
      else if (ch == '\r') col_ = 0;
      else if (ch == '\b') { if (col_ > 0) --col_; }
      else if (ch != '\a') ++col_;
    }
  }

  Sink out_;
  Sink err_;
  gt::ByteKeys keys_;
  int row_ = 0;
  int col_ = 0;
};

}  // namespace

std::unique_ptr<Driver> makeStreamDriver(Sink out, Sink err, int inputFd) {
  return std::make_unique<StreamDriver>(std::move(out), std::move(err), inputFd);
}

}  // namespace xrt::console
