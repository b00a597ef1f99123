// The terminal driver: the screen model on a real terminal through
// ncursesw. Only the cells that changed since the last show are drawn, and
// ncurses writes them in one go; the 16 PC colours are 256 colour pairs (or
// 8 colours with bold and blink on smaller terminals). The terminal is
// restored when the program ends, and on the signals that end it.
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cp437.hpp"
#include "terminal_keys.hpp"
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
  termios saved{};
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

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void appendCap(const char* name, std::string& out) {
  char* s = tigetstr(name);
  if (s && s != reinterpret_cast<char*>(-1)) out += s;
}

// PC colour number (blue 1, green 2, red 4, bright 8) to the curses one
// (red 1, green 2, blue 4).
short cursesColor(int pc) { return static_cast<short>(((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8)); }

// A line or block character for terminals without UTF-8.
chtype plainGlyph(uint8_t b) {
  switch (b) {
    case 0xB3: case 0xBA: return ACS_VLINE;
    case 0xC4: case 0xCD: return ACS_HLINE;
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return ACS_ULCORNER;
    case 0xBF: case 0xBB: case 0xB8: case 0xB7: return ACS_URCORNER;
    case 0xC0: case 0xC8: case 0xD4: case 0xD3: return ACS_LLCORNER;
    case 0xD9: case 0xBC: case 0xBE: case 0xBD: return ACS_LRCORNER;
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return ACS_LTEE;
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return ACS_RTEE;
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return ACS_TTEE;
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return ACS_BTEE;
    case 0xC5: case 0xCE: case 0xD8: case 0xD7: return ACS_PLUS;
    case 0xB0: case 0xB1: case 0xB2: return ACS_CKBOARD;
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: return ACS_BLOCK;
    case 0x07: case 0xF9: case 0xFA: case 0xFE: return ACS_BULLET;
    case 0xF8: return ACS_DEGREE;
    case 0xF1: return ACS_PLMINUS;
    case 0x18: case 0x1E: return ACS_UARROW;
    case 0x19: case 0x1F: return ACS_DARROW;
    case 0x1A: case 0x10: return ACS_RARROW;
    case 0x1B: case 0x11: return ACS_LARROW;
    case 0xF3: return ACS_LEQUAL;
    case 0xF2: return ACS_GEQUAL;
    case 0xE3: return ACS_PI;
    case 0x9C: return ACS_STERLING;
    default: return b >= 0x20 && b < 0x7F ? b : (b == 0 ? ' ' : '?');
  }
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
    term_ = newterm(nullptr, stdout, stdin);
    if (!term_) {
      const char* t = std::getenv("TERM");
      *why = std::string("the terminal type \"") + (t ? t : "") + "\" is unknown";
      signal(SIGWINCH, SIG_DFL);
      return false;
    }
    set_term(term_);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    set_escdelay(25);
    mouseinterval(0);
    startColours();
    keys_.init();

    std::string seq;
    appendCap("rmcup", seq);
    appendCap("cnorm", seq);
    appendCap("sgr0", seq);
    appendCap("rmkx", seq);
    setRestoreSequence(seq);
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
  bool isColor() const override { return colours_ != Colours::Mono; }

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
    const int rows = screen.rows(), cols = screen.cols();
    if (shownRows_ != rows || shownCols_ != cols) {
      shown_.assign(static_cast<size_t>(rows) * cols, Cell{0, 0xFF});  // matches no cell
      shownRows_ = rows;
      shownCols_ = cols;
      werase(stdscr);
    }
    for (int r = 0; r < rows && r < rows_; ++r) {
      const Cell* now = screen.line(r);
      Cell* was = &shown_[static_cast<size_t>(r) * cols];
      if (std::memcmp(now, was, sizeof(Cell) * cols) == 0) continue;
      for (int c = 0; c < cols && c < cols_; ++c)
        if (!(now[c] == was[c])) {
          draw(r, c, now[c]);
          was[c] = now[c];
        }
    }
    placeCursor(screen);
    wnoutrefresh(stdscr);
    doupdate();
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
    std::string text = screenText(screen);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }

 private:
  enum class Colours { Mono, Eight, Sixteen };

  void shutDown() {
    if (!term_) return;
    if (mouseOn_) mousemask(0, nullptr);
    curs_set(1);
    endwin();
    delscreen(term_);
    term_ = nullptr;
    restoreState.active = false;
    for (int sig : kFatalSignals) std::signal(sig, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGWINCH, SIG_DFL);
  }

  void setRestoreSequence(std::string seq) {
    restoreSequence_ = std::move(seq);
    size_t n = std::min(restoreSequence_.size(), sizeof restoreState.sequence);
    std::memcpy(restoreState.sequence, restoreSequence_.data(), n);
    restoreState.length = n;
  }

  void startColours() {
    if (!has_colors() || start_color() != OK) return;
    if (COLORS >= 16 && COLOR_PAIRS >= 257) {
      colours_ = Colours::Sixteen;
      for (int bg = 0; bg < 16; ++bg)
        for (int fg = 0; fg < 16; ++fg)
          init_pair(static_cast<short>(1 + fg + 16 * bg), cursesColor(fg), cursesColor(bg));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 65) {
      colours_ = Colours::Eight;
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
          init_pair(static_cast<short>(1 + fg + 8 * bg), cursesColor(fg), cursesColor(bg));
    }
  }

  void draw(int r, int c, Cell x) {
    const int fg = x.attr & 15, bg = x.attr >> 4;
    short pair = 0;
    attr_t attrs = A_NORMAL;
    switch (colours_) {
      case Colours::Sixteen: pair = static_cast<short>(1 + fg + 16 * bg); break;
      case Colours::Eight:
        pair = static_cast<short>(1 + (fg & 7) + 8 * (bg & 7));
        if (fg & 8) attrs |= A_BOLD;
        if (bg & 8) attrs |= A_BLINK;
        break;
      case Colours::Mono:
        if (bg & 7) attrs |= A_REVERSE;
        if (fg & 8) attrs |= A_BOLD;
        break;
    }
    if (utf8_) {
      wchar_t text[2] = {static_cast<wchar_t>(glyphOf(x.ch)), 0};
      cchar_t cc;
      setcchar(&cc, text, attrs, pair, nullptr);
      mvwadd_wch(stdscr, r, c, &cc);
    } else {
      mvwaddch(stdscr, r, c, plainGlyph(x.ch) | attrs | COLOR_PAIR(pair));
    }
  }

  void placeCursor(const Screen& screen) {
    int shape = settings().cursor;
    bool visible = shape != SC_NONE && screen.row >= 0 && screen.row < std::min(rows_, screen.rows()) &&
                   screen.col >= 0 && screen.col < std::min(cols_, screen.cols());
    int want = !visible ? 0 : (shape == SC_NORMAL ? 1 : 2);
    if (want != cursorShown_) {
      curs_set(want);
      cursorShown_ = want;
    }
    if (visible) wmove(stdscr, screen.row, screen.col);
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
    resize_term(rows_, cols_);
    screen.resize(rows_, cols_);
    shownRows_ = shownCols_ = -1;
    clearok(curscr, TRUE);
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
  Colours colours_ = Colours::Mono;
  TerminalKeys keys_;
  std::string restoreSequence_;
  int rows_ = 25;
  int cols_ = 80;
  std::vector<Cell> shown_;  // what the terminal shows, cell by cell
  int shownRows_ = -1;
  int shownCols_ = -1;
  int cursorShown_ = -1;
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
