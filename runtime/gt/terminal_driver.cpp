// The terminal driver: the screen model on a real terminal. ncursesw sets
// the terminal up and decodes its keys and mouse; the painter writes the
// cells that changed since the last show, one write per show, in the 16 PC
// colours (8 with bold and blink on smaller terminals). The terminal is
// restored when the program ends, and on the signals that end it.
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cp437.hpp"
#include "terminal_keys.hpp"
#include "terminal_paint.hpp"
#include "xrt/gt.hpp"
#include "xrt/settings.hpp"

// After the runtime headers: curses defines macros with common names.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace xrt::gt {
namespace {

// What a signal handler needs to give the terminal back: async-signal-safe
// data prepared while the terminal was set up.
struct TerminalRestore {
  bool active = false;
  termios saved{};    // the terminal as the program found it
  termios program{};  // as the driver set it up
  char enter[128] = {};  // back to the full screen after a stop
  size_t enterLength = 0;
  char sequence[256] = {};  // leave the alternate screen, cursor on, colours off
  size_t length = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t interrupted = 0;  // Ctrl+C with SET CANCEL OFF
};

TerminalRestore restoreState;

void restoreTerminal() {
  if (!restoreState.active) return;
  restoreState.active = false;
  tcsetattr(STDIN_FILENO, TCSANOW, &restoreState.saved);
  if (restoreState.length) {
    [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, restoreState.sequence, restoreState.length);
  }
}

void onFatalSignal(int sig) {
  restoreTerminal();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void onInterrupt(int sig) {
  if (!settings().cancel) {
    restoreState.interrupted = 1;
    return;
  }
  onFatalSignal(sig);
}

void onResize(int) { restoreState.resized = 1; }

// Ctrl+Z: the terminal goes back to the shell while the program is
// stopped, and the full screen comes back, repainted, when it continues.
void onStop(int) {
  int savedErrno = errno;
  if (restoreState.active) {
    restoreTerminal();
    kill(getpid(), SIGSTOP);
    tcsetattr(STDIN_FILENO, TCSANOW, &restoreState.program);
    if (restoreState.enterLength) {
      [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, restoreState.enter, restoreState.enterLength);
    }
    restoreState.active = true;
    restoreState.resized = 1;  // repaints everything
  } else {
    kill(getpid(), SIGSTOP);
  }
  errno = savedErrno;
}

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void appendCap(const char* name, std::string& out) {
  char* s = tigetstr(name);
  if (s && s != reinterpret_cast<char*>(-1)) out += s;
}

bool hasCap(const char* name) {
  char* s = tigetstr(name);
  return s && s != reinterpret_cast<char*>(-1) && *s;
}

class TerminalDriver final : public console::Driver {
 public:
  ~TerminalDriver() override { shutDown(); }

  bool start(std::string* why) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
      *why = "standard input and output are not both terminals";
      return false;
    }
    std::setlocale(LC_CTYPE, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    tcgetattr(STDIN_FILENO, &restoreState.saved);
    // Our resize handler before ncurses starts, so that it keeps it.
    struct sigaction sa {};
    sa.sa_handler = onResize;
    sigaction(SIGWINCH, &sa, nullptr);
    sa.sa_handler = onStop;
    sigaction(SIGTSTP, &sa, nullptr);
    std::fflush(stdout);
    term_ = newterm(nullptr, stdout, stdin);
    if (!term_) {
      const char* t = std::getenv("TERM");
      *why = std::string("the terminal type \"") + (t ? t : "") + "\" is unknown";
      signal(SIGWINCH, SIG_DFL);
      signal(SIGTSTP, SIG_DFL);
      return false;
    }
    set_term(term_);
    if (!hasCap("cup") || !hasCap("clear")) {
      endwin();
      delscreen(term_);
      term_ = nullptr;
      signal(SIGWINCH, SIG_DFL);
      signal(SIGTSTP, SIG_DFL);
      const char* t = std::getenv("TERM");
      *why = std::string("the terminal type \"") + (t ? t : "") + "\" cannot place the cursor";
      return false;
    }
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    set_escdelay(25);
    mouseinterval(0);
    // ncurses never paints: the window stays untouched, so reading keys
    // leaves the screen to the painter.
    untouchwin(stdscr);
    painter_.init(utf8_);
    keys_.init();

    std::string seq;
    appendCap("rmcup", seq);
    appendCap("Se", seq);
    appendCap("cnorm", seq);
    appendCap("sgr0", seq);
    appendCap("rmkx", seq);
    setRestoreSequence(seq);
    std::string enter;
    appendCap("smcup", enter);
    appendCap("smkx", enter);
    size_t n = std::min(enter.size(), sizeof restoreState.enter);
    std::memcpy(restoreState.enter, enter.data(), n);
    restoreState.enterLength = n;
    tcgetattr(STDIN_FILENO, &restoreState.program);
    restoreState.active = true;
    for (int sig : kFatalSignals) std::signal(sig, onFatalSignal);
    std::signal(SIGINT, onInterrupt);
    readSize();
    return true;
  }

  const char* name() const override { return "terminal"; }
  int rows() const override { return rows_; }
  int cols() const override { return cols_; }
  bool fullScreen() const override { return true; }
  bool isColor() const override { return painter_.colour(); }

  // Standard output is this terminal; standard error too unless redirected.
  bool writeStd(std::string_view) override { return false; }
  bool writeErr(std::string_view text) override {
    if (isatty(STDERR_FILENO)) return false;
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    return true;
  }

  bool setMode(int rows, int cols) override { return rows <= rows_ && cols <= cols_; }

  void beep() override { ::beep(); }

  bool startMouse() override {
    if (!mouseOn_) {
      mouseOn_ = mousemask(ALL_MOUSE_EVENTS, nullptr) != 0;
      if (mouseOn_) setRestoreSequence(restoreSequence_ + "\033[?1000l\033[?1002l\033[?1006l");
    }
    return mouseOn_;
  }

  void show(Screen& screen) override {
    if (!term_) return;
    screen_ = &screen;
    if (restoreState.resized) applyResize(screen);
    const std::string& out = painter_.frame(screen, rows_, cols_, settings().cursor);
    writeAll(out);
  }

  Input poll(int timeoutMs, InputEvent& event) override {
    if (!term_) return Input::Ended;
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
      if (restoreState.resized && screen_) {
        applyResize(*screen_);
        show(*screen_);
      }
      if (restoreState.interrupted) {
        restoreState.interrupted = 0;
        event = InputEvent{3};
        return Input::Event;
      }
      int slice = 100;
      if (timeoutMs >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left < slice) slice = left < 0 ? 0 : static_cast<int>(left);
      }
      wtimeout(stdscr, slice);
      wint_t ch = 0;
      int got = wget_wch(stdscr, &ch);
      if (got == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
          restoreState.resized = 1;
          continue;
        }
        if (ch == KEY_MOUSE) {
          if (mouseEvent(event)) return Input::Event;
          continue;
        }
        if (int key = keys_.functionKey(static_cast<int>(ch))) {
          event = InputEvent{key};
          return Input::Event;
        }
        continue;
      }
      if (got == OK) {
        int key = 0;
        if (ch == 27) {
          // Esc alone, or Alt + the key that came with it.
          wtimeout(stdscr, 0);
          wint_t next = 0;
          int more = wget_wch(stdscr, &next);
          if (more == OK) key = TerminalKeys::alt(next);
          else if (more == KEY_CODE_YES) key = keys_.functionKey(static_cast<int>(next));
          else key = 27;
        } else {
          key = TerminalKeys::character(ch);
        }
        if (key) {
          event = InputEvent{key};
          return Input::Event;
        }
        continue;
      }
      if (timeoutMs >= 0 && Clock::now() >= until) return Input::None;
    }
  }

  void close(Screen& screen) override {
    if (!term_) return;
    shutDown();
    // The final screen stays readable below the restored one.
    writeAll(screenText(screen));
  }

 private:
  void shutDown() {
    if (!term_) return;
    if (mouseOn_) mousemask(0, nullptr);
    endwin();
    delscreen(term_);
    writeAll(restoreSequence_);
    term_ = nullptr;
    restoreState.active = false;
    for (int sig : kFatalSignals) std::signal(sig, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGWINCH, SIG_DFL);
    std::signal(SIGTSTP, SIG_DFL);
  }

  void setRestoreSequence(std::string seq) {
    restoreSequence_ = std::move(seq);
    size_t n = std::min(restoreSequence_.size(), sizeof restoreState.sequence);
    std::memcpy(restoreState.sequence, restoreSequence_.data(), n);
    restoreState.length = n;
  }

  static void writeAll(const std::string& out) {
    const char* p = out.data();
    size_t left = out.size();
    while (left > 0) {
      ssize_t n = ::write(STDOUT_FILENO, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      p += n;
      left -= static_cast<size_t>(n);
    }
  }

  void readSize() {
    winsize ws{};
    int r = LINES, c = COLS;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      r = ws.ws_row;
      c = ws.ws_col;
    }
    rows_ = std::max(1, std::min(r, kMaxRows));
    cols_ = std::max(1, std::min(c, kMaxCols));
  }

  // The window changed size: the screen follows it.
  void applyResize(Screen& screen) {
    restoreState.resized = 0;
    readSize();
    screen.resize(rows_, cols_);
    painter_.invalidate();
  }

  bool mouseEvent(InputEvent& event) {
    MEVENT me;
    if (getmouse(&me) != OK) return false;
    const mmask_t b = me.bstate;
    int key = 0;
    if (b & BUTTON1_PRESSED) key = keys::K_LBUTTONDOWN;
    else if (b & BUTTON1_RELEASED) key = keys::K_LBUTTONUP;
    else if (b & BUTTON3_PRESSED) key = keys::K_RBUTTONDOWN;
    else if (b & BUTTON3_RELEASED) key = keys::K_RBUTTONUP;
    else if (b & BUTTON2_PRESSED) key = keys::K_MBUTTONDOWN;
    else if (b & BUTTON2_RELEASED) key = keys::K_MBUTTONUP;
    else if (b & BUTTON4_PRESSED) key = keys::K_MWFORWARD;
    else if (b & BUTTON5_PRESSED) key = keys::K_MWBACKWARD;
    else if (b & (BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED)) key = keys::K_LBUTTONDOWN;
    if (!key) return false;
    // Two presses of one button soon after each other at one place.
    auto now = std::chrono::steady_clock::now();
    if (key == keys::K_LBUTTONDOWN || key == keys::K_RBUTTONDOWN || key == keys::K_MBUTTONDOWN) {
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastPress_).count();
      bool same = key == lastPressKey_ && me.y == lastPressRow_ && me.x == lastPressCol_;
      lastPress_ = now;
      lastPressKey_ = key;
      lastPressRow_ = me.y;
      lastPressCol_ = me.x;
      if (same && ms <= mouse().doubleClickMs) {
        key = key == keys::K_LBUTTONDOWN ? keys::K_LDBLCLK : key == keys::K_RBUTTONDOWN ? keys::K_RDBLCLK : keys::K_MDBLCLK;
        lastPressKey_ = 0;
      }
    }
    event = InputEvent{key, me.y, me.x};
    return true;
  }

  SCREEN* term_ = nullptr;
  bool utf8_ = false;
  bool mouseOn_ = false;
  TerminalKeys keys_;
  TerminalPainter painter_;
  std::string restoreSequence_;
  int rows_ = 25;
  int cols_ = 80;
  Screen* screen_ = nullptr;
  std::chrono::steady_clock::time_point lastPress_{};
  int lastPressKey_ = 0, lastPressRow_ = -1, lastPressCol_ = -1;
};

}  // namespace

std::unique_ptr<console::Driver> makeTerminalDriver(std::string* why) {
  auto d = std::make_unique<TerminalDriver>();
  std::string reason;
  if (!d->start(&reason)) {
    if (why) *why = reason;
    return nullptr;
  }
  return d;
}

}  // namespace xrt::gt
