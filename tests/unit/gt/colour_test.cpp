// Colour strings as the screen shows them: attribute bytes of output in
// each colour form, the colour slot in use, HB_COLORINDEX.
#include "screen_fixture.hpp"

namespace {

using Colours = gttest::CaptureScreen;

TEST_F(Colours, EachFormGivesItsAttribute) {
  struct Case { const char* spec; int attr; };
  const Case cases[] = {
      {"W/N", 0x07},  {"W+/B", 0x1F}, {"N/W*", 0xF0}, {"GR+/N", 0x0E}, {"BG/RB", 0x53},
      {"U", 0x01},    {"I", 0x70},    {"X", 0x00},    {"15/1", 0x1F},  {"14/4", 0x4E},
      {"w+/b", 0x1F}, {"R+*/G", 0x2C | 0x80}, {"", 0x07},
  };
  for (const Case& c : cases) {
    eval(std::string("SetColor('") + c.spec + "')");
    eval("DispOutAt(0, 0, 'x')");
    EXPECT_EQ(attr(0, 0), c.attr) << c.spec;
    // The same spec passed as an argument must give the attribute that SetColor() gave.
    eval("DispOutAt(1, 0, 'y', '" + std::string(c.spec) + "')");
    EXPECT_EQ(attr(1, 0), c.spec[0] ? c.attr : 0x07) << c.spec;
  }
}

TEST_F(Colours, ClearsAndBoxesUseTheStandardColour) {
  eval("SetColor('GR+/B,W+/R')");
  eval("Scroll()");
  // The far corner shows that a bare Scroll() fills the whole 25 by 80 screen with the first pair,
  // GR+/B.
  EXPECT_EQ(attr(24, 79), 0x1E);
  eval("DispBox(2, 2, 4, 6, 1)");
  EXPECT_EQ(attr(2, 2), 0x1E);
  eval("DevPos(2, 2)");
  eval("DevOut('x', 'W+/R')");
  EXPECT_EQ(attr(2, 2), 0x4F);
}

// Slots count from 0 and empty ones keep their place, so R/W is slot 4. Each output starts where
// the last one ended, hence columns 0 to 3.
TEST_F(Colours, ColorSelectPicksTheSlot) {
  eval("SetColor('W/B,N/G,,,R/W')");
  eval("ColorSelect(1)");
  eval("DispOut('e')");
  EXPECT_EQ(attr(0, 0), 0x20);
  eval("ColorSelect(4)");
  eval("QQOut('u')");
  EXPECT_EQ(attr(0, 1), 0x74);
  eval("ColorSelect(99)");  // no such slot: unchanged
  eval("QQOut('v')");
  EXPECT_EQ(attr(0, 2), 0x74);
  eval("SetColor('W/B,N/G')");  // a new colour string selects the standard slot
  eval("QQOut('s')");
  EXPECT_EQ(attr(0, 3), 0x17);
}

// Blanks around a pair are trimmed; a bad index or argument gives an empty string.
TEST_F(Colours, ColorIndex) {
  struct Case { const char* expr; const char* result; };
  const Case cases[] = {
      {"hb_ColorIndex('W/N, N/W ,GR+/B', 0)", "W/N"}, {"hb_ColorIndex('W/N, N/W ,GR+/B', 1)", "N/W"},
      {"hb_ColorIndex('W/N, N/W ,GR+/B', 2)", "GR+/B"}, {"hb_ColorIndex('W/N,N/W', 2)", ""},
      {"hb_ColorIndex('W/N,,R/G', 1)", ""},          {"hb_ColorIndex('W/N', -1)", ""},
      {"hb_ColorIndex(5, 0)", ""},                    {"hb_ColorIndex('W/N')", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(str(c.expr), c.result) << c.expr;
}

}  // namespace
