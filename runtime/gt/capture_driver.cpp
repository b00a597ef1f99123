// The capture driver: the screen model is the whole screen; tests read its
// cells and feed it keys. Started for a program (VX_GT=capture), it reads
// keys from standard input and writes the final screen as text at the end.
#include <unistd.h>

#include <cstdio>
#include <deque>

#include "byte_keys.hpp"
#include "cp437.hpp"
#include "xrt/gt.hpp"

namespace xrt::gt {
namespace {

class CaptureDriver final : public console::Driver {
 public:
  CaptureDriver(int rows, int cols, int inputFd, bool dumpAtExit)
      : rows_(rows), cols_(cols), bytes_(inputFd), dumpAtExit_(dumpAtExit) {}

  const char* name() const override { return "capture"; }
  int rows() const override { return rows_; }
  int cols() const override { return cols_; }
  bool fullScreen() const override { return true; }

  // Standard output is the screen; standard error stays apart.
  bool writeStd(std::string_view) override { return false; }
  bool writeErr(std::string_view text) override {
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    return true;
  }

  bool setMode(int rows, int cols) override {
    rows_ = rows;
    cols_ = cols;
    return true;
  }

  bool startMouse() override { return true; }

  Input poll(int timeoutMs, InputEvent& event) override {
    if (!fed_.empty()) {
      event = fed_.front();
      fed_.pop_front();
      return Input::Event;
    }
    return bytes_.poll(timeoutMs, event);
  }

  void close(Screen& screen) override {
    if (!dumpAtExit_) return;
    dumpAtExit_ = false;
    std::string text = screenText(screen);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }

  void feed(const InputEvent& e) { fed_.push_back(e); }

 private:
  int rows_;
  int cols_;
  std::deque<InputEvent> fed_;
  ByteKeys bytes_;
  bool dumpAtExit_;
};

}  // namespace

std::unique_ptr<console::Driver> makeCaptureDriver(int rows, int cols, int inputFd, bool dumpAtExit) {
  return std::make_unique<CaptureDriver>(rows, cols, inputFd, dumpAtExit);
}

void feedKey(int key, int mouseRow, int mouseCol) {
  if (auto* capture = dynamic_cast<CaptureDriver*>(screen().driver.get()))
    capture->feed(InputEvent{key, mouseRow, mouseCol});
}

}  // namespace xrt::gt
