// The console terminal: one screen model (cells of character + colour
// attribute, cursor, colours), the keyboard and the mouse, shown and fed by
// the driver chosen at start (stream, terminal or capture).
//
// A cell's character is a code-page-437 glyph; its attribute is the PC
// colour byte: foreground in the low nibble, background in the high one
// (8 and above: bright).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xrt/console.hpp"

namespace xrt::gt {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// One colour pair: foreground and background, 0..15 each (8 = bright).
struct ColorPair {
  int fg = 7;
  int bg = 0;
  bool operator==(const ColorPair&) const = default;
  uint8_t attr() const { return static_cast<uint8_t>((fg & 15) | ((bg & 15) << 4)); }
};

// The colour slots of SETCOLOR(): standard, enhanced, border, background,
// unselected, and any further ones a program names.
struct Palette {
  std::vector<ColorPair> pairs;
  int current = 0;  // COLORSELECT(): the slot output is drawn in
  Palette();
  // Applies a colour string ("W+/B,N/W"); an empty one restores the
  // default palette. The current slot goes back to the standard one.
  void apply(std::string_view spec);
  std::string text() const;
  uint8_t attr() const { return pairs[static_cast<size_t>(current) < pairs.size() ? current : 0].attr(); }
};

// Text of one pair ("GR+/B").
std::string colorPairText(const ColorPair& c);
// The first pair of a colour string ("W+/B,N/W" -> W+/B); fallback when the
// string names none.
ColorPair parseColor(std::string_view spec, ColorPair fallback);

// A rectangle in screen coordinates (inclusive), not yet clipped.
struct Rect {
  int64_t top = 0, left = 0, bottom = 0, right = 0;
};

// Cursor shapes of SETCURSOR().
enum CursorShape : int { SC_NONE = 0, SC_NORMAL = 1, SC_INSERT = 2, SC_SPECIAL1 = 3, SC_SPECIAL2 = 4 };

// Limits of SETMODE().
inline constexpr int kMaxRows = 1000;
inline constexpr int kMaxCols = 1000;

class Screen {
 public:
  Screen();
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  std::unique_ptr<console::Driver> driver;
  int row = 0;  // the cursor; after output it may lie past the right edge
  int col = 0;
  Palette palette;
  int dispCount = 0;  // DISPBEGIN() nesting

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int maxRow() const { return rows_ - 1; }
  int maxCol() const { return cols_ - 1; }
  const Cell& at(int r, int c) const { return cells_[static_cast<size_t>(r) * cols_ + c]; }
  const Cell* line(int r) const { return &cells_[static_cast<size_t>(r) * cols_]; }

  // New size (content kept from the top left, new cells blank); false for
  // a size outside 1..kMaxRows x 1..kMaxCols.
  bool resize(int rows, int cols);

  // Sequential text at the cursor (the ? route): BEL beeps, BS, LF and CR
  // move the cursor, other bytes are glyphs; the text wraps at the right
  // edge and the screen scrolls at the bottom. echo: a stream driver
  // writes the text too.
  void writeCon(std::string_view text, uint8_t attr, bool echo = true);
  // Glyphs from row, col on one line, clipped to the screen; the cursor
  // does not move.
  void putText(int64_t row, int64_t col, std::string_view text, uint8_t attr);
  // Glyphs at the cursor; the cursor moves past them.
  void write(std::string_view text, uint8_t attr);
  // Scrolls the rectangle up by vert rows (down when negative) and left by
  // horiz columns; vacated cells become blanks in attr. 0, 0 clears it.
  void scroll(Rect r, int64_t vert, int64_t horiz, uint8_t attr);
  // A box: frame of 8 glyphs (top left, top, top right, right, bottom right,
  // bottom, bottom left, left), filled with fill when fill >= 0.
  void box(Rect r, const uint8_t frame[8], int fill, uint8_t attr);
  // The attribute of every cell of the rectangle (shadows).
  void paint(Rect r, uint8_t attr);
  // SAVESCREEN(): two bytes (character, attribute) per cell of the
  // rectangle clipped to the screen; RESTSCREEN() writes such a string back
  // (a short one fills as far as it goes).
  std::string save(Rect r) const;
  void restore(Rect r, std::string_view image);

  // DISPBEGIN() / DISPEND(): the driver shows the changes when the
  // outermost DISPEND() closes.
  void dispBegin() { ++dispCount; }
  void dispEnd();
  // Called after every change: shows it unless a DISPBEGIN() is open.
  void changed() {
    if (dispCount == 0) show();
  }
  // Hands the model to the driver now.
  void show();

 private:
  Cell* cell(int r, int c) { return &cells_[static_cast<size_t>(r) * cols_ + c]; }
  void scrollUpOne(uint8_t attr);
  // The rectangle clipped to the screen; false when nothing is left.
  bool clip(Rect r, int& top, int& left, int& bottom, int& right) const;

  int rows_ = 25;
  int cols_ = 80;
  std::vector<Cell> cells_;
};

// The process's screen (created with the driver VX_GT names, else stream).
Screen& screen();

// Keyboard and mouse events, as INKEY() returns them.
namespace keys {
inline constexpr int K_ENTER = 13, K_ESC = 27, K_BS = 8;
inline constexpr int K_MOUSEMOVE = 1001, K_LBUTTONDOWN = 1002, K_LBUTTONUP = 1003, K_RBUTTONDOWN = 1004,
                     K_RBUTTONUP = 1005, K_LDBLCLK = 1006, K_RDBLCLK = 1007, K_MBUTTONDOWN = 1008,
                     K_MBUTTONUP = 1009, K_MDBLCLK = 1010, K_MWFORWARD = 1014, K_MWBACKWARD = 1015;
// INKEY() event masks.
inline constexpr int INKEY_MOVE = 1, INKEY_LDOWN = 2, INKEY_LUP = 4, INKEY_RDOWN = 8, INKEY_RUP = 16,
                     INKEY_MMIDDLE = 32, INKEY_MWHEEL = 64, INKEY_KEYBOARD = 128, INKEY_ALL = 255;
}  // namespace keys

// One input event from a driver: a key code, or a mouse event with the
// mouse position.
struct InputEvent {
  int key = 0;
  int mouseRow = -1;
  int mouseCol = -1;
};

// The mask bit an event code belongs to.
int eventMaskOf(int key);

// INKEY(): the next event allowed by mask. seconds < 0: do not wait;
// 0: wait without limit (until the input ends); else wait that long.
// Returns 0 when none came. Events outside the mask are dropped.
int inkey(double seconds, int mask);
// NEXTKEY(): the next event allowed by mask, left in the buffer (0: none).
int nextKey(int mask);
// LASTKEY(): the last event INKEY() returned.
int lastKey();
void setLastKey(int key);
// Whether INKEY() found the input ended (and no key is left in the buffer).
bool inputEnded();
// HB_KEYPUT(): appends a key to the type-ahead buffer (dropped when full).
void putKey(int key);
// CLEAR TYPEAHEAD: drops the keys typed ahead.
void clearKeys();

// The mouse as the drivers report it.
struct Mouse {
  int row = 0;
  int col = 0;
  bool left = false, right = false, middle = false;
  bool visible = false;
  int doubleClickMs = 168;
  int top = 0, left_ = 0, bottom = -1, right_ = -1;  // MSETBOUNDS (bottom < 0: the screen)
};
Mouse& mouse();
// Whether the driver has a mouse (asks it to report mouse events).
bool mousePresent();
int mouseButtons();

// A framed message box on a full-screen driver: title, text, waits for a
// key and restores what it covered. Returns 1 (OK).
int messageBox(std::string_view title, std::string_view text);

// The capture driver: an in-memory screen of rows x cols that tests read
// through screen() and feed keys with feedKey(). Without fed keys INKEY()
// finds the input ended. inputFd >= 0: keys are also read from that file
// (bytes, line ends as Enter); dumpAtExit: the final screen is written to
// standard output as text when the driver goes.
std::unique_ptr<console::Driver> makeCaptureDriver(int rows = 25, int cols = 80, int inputFd = -1,
                                                   bool dumpAtExit = false);
// Queues an event on the capture driver (no effect on another driver).
void feedKey(int key, int mouseRow = -1, int mouseCol = -1);
// The full-screen terminal driver on standard input and output (ncursesw);
// nullptr when the terminal cannot be set up (why: the reason).
std::unique_ptr<console::Driver> makeTerminalDriver(std::string* why);

// Chooses the driver at start: name ("stream", "terminal", "capture"),
// else $VX_GT, else terminal when standard input and output are terminals,
// stream otherwise. Returns false (the driver unchanged) for an unknown
// name; a terminal that cannot start falls back to stream with a note on
// standard error.
bool startDriver(std::string_view name);

}  // namespace xrt::gt
