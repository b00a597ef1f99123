// The screen model shared by every driver: size, cursor and colours.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xrt/console.hpp"

namespace xrt::gt {

// One colour pair: foreground and background, 0..15 each (8 = bright/blink).
struct ColorPair {
  int fg = 7;
  int bg = 0;
  bool operator==(const ColorPair&) const = default;
};

// The colour slots of SETCOLOR(): standard, enhanced, border, background,
// unselected, and any further ones a program names.
struct Palette {
  std::vector<ColorPair> pairs;
  Palette();
  // Applies a colour string ("W+/B,N/W"); an empty one restores the
  // default palette.
  void apply(std::string_view spec);
  std::string text() const;
};

// Text of one pair ("GR+/B").
std::string colorPairText(const ColorPair& c);

struct Screen {
  std::unique_ptr<console::Driver> driver;
  int row = 0;
  int col = 0;
  Palette palette;

  int maxRow() const { return driver->rows() - 1; }
  int maxCol() const { return driver->cols() - 1; }
  // Moves the cursor over text written sequentially (line ends, returns,
  // backspaces); the bottom line scrolls.
  void advance(std::string_view text);
};

// The process's screen (created with the stream driver on first use).
Screen& screen();

}  // namespace xrt::gt
