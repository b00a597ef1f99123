// The terminal driver's painter: turns the cells that changed since the last
// frame into one string of terminal control sequences (from terminfo), kept
// and reused so that a frame allocates nothing once it has grown.
#pragma once

#include <string>
#include <vector>

#include "xrt/gt.hpp"

namespace xrt::gt {

class TerminalPainter {
 public:
  // Reads the terminal's capabilities (the terminfo entry must be set up).
  void init(bool utf8);
  bool colour() const { return colours_ > 0; }
  // Forget what the terminal shows: the next frame clears and paints all.
  void invalidate() { shownRows_ = -1; }
  // The sequences that bring the terminal from the last frame to screen,
  // the cursor at its place with its shape; empty when nothing changed.
  const std::string& frame(const Screen& screen, int windowRows, int windowCols, int cursorShape);

 private:
  void moveTo(int r, int c);
  void cursor(int shape);

  int colours_ = 0;  // 0, 8 or 16
  bool lastCellUnsafe_ = false;  // writing the bottom right cell scrolls
  std::string attrSeq_[256];  // sets the colours of an attribute byte
  std::string glyphSeq_[256];  // shows a cell byte
  std::string cup_, clear_, civis_, cnorm_, cvvis_, ss_;
  std::vector<Cell> shown_;
  int shownRows_ = -1, shownCols_ = -1;
  int shownAttr_ = -1;
  int shownShape_ = -1;
  int atRow_ = -1, atCol_ = -1;  // the terminal's cursor, -1: unknown
  std::string out_;
};

}  // namespace xrt::gt
