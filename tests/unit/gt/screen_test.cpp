// The screen model through the screen functions: output, scrolling,
// boxes, screen images and the screen size, on the capture driver.
#include "screen_fixture.hpp"

namespace {

using gttest::CaptureScreen;
using Screen = CaptureScreen;

TEST_F(Screen, OutputLandsInCellsWithItsColour) {
  eval("SetColor('W+/B')");
  eval("DispOutAt(2, 3, 'abc')");
  EXPECT_EQ(text(2, 3, 3), "abc");
  EXPECT_EQ(attr(2, 3), 0x1F);
  EXPECT_EQ(num("Row()"), 0);  // DISPOUTAT leaves the cursor
  eval("DispOutAt(2, 5, 'Z', 'GR+/N')");
  EXPECT_EQ(text(2, 3, 3), "abZ");
  EXPECT_EQ(attr(2, 5), 0x0E);
  eval("DispOutAt(3, 0, 'n', 0x4F)");
  EXPECT_EQ(attr(3, 0), 0x4F);
  eval("DevPos(4, 10)");
  eval("DevOut('say')");
  EXPECT_EQ(text(4, 10, 3), "say");
  EXPECT_EQ(num("Col()"), 13);
  eval("DispOut(12)");
  EXPECT_EQ(text(4, 13, 10), "        12");
  eval("DevOutPict(3.5, '99.99', 'N/W')");
  EXPECT_EQ(text(4, 23, 5), " 3.50");
  EXPECT_EQ(attr(4, 23), 0x70);
}

TEST_F(Screen, SequentialOutputWrapsAndScrolls) {
  eval("SetPos(0, 75)");
  eval("QQOut('1234567890')");
  EXPECT_EQ(text(0, 75, 5), "12345");
  EXPECT_EQ(text(1, 0, 5), "67890");
  EXPECT_EQ(num("Row()"), 1);
  EXPECT_EQ(num("Col()"), 5);
  // Control codes other than BEL, BS, LF and CR are glyphs.
  eval("QQOut('a' + Chr(1) + Chr(8) + 'b' + Chr(13) + 'c')");
  EXPECT_EQ(text(1, 0, 7), "c7890ab");
  eval("DispOutAt(0, 0, 'top')");
  for (int i = 0; i < 30; ++i) eval("QOut('x' + LTrim(Str(" + std::to_string(i) + ")))");
  EXPECT_EQ(line(24), "x29");
  EXPECT_EQ(line(0), "x5");
  EXPECT_EQ(num("Row()"), 24);
}

TEST_F(Screen, ScrollRegions) {
  for (int r = 0; r < 5; ++r) eval("DispOutAt(" + std::to_string(r) + ", 0, 'row" + std::to_string(r) + "abcd')");
  eval("Scroll(1, 0, 3, 7, 1)");  // up one row inside rows 1..3, columns 0..7
  EXPECT_EQ(line(0), "row0abcd");
  EXPECT_EQ(line(1), "row2abcd");
  EXPECT_EQ(line(2), "row3abcd");
  EXPECT_EQ(line(3), "");
  EXPECT_EQ(line(4), "row4abcd");
  eval("Scroll(0, 0, 4, 7, -2)");  // down two
  EXPECT_EQ(line(0), "");
  EXPECT_EQ(line(2), "row0abcd");
  EXPECT_EQ(line(3), "row2abcd");
  eval("Scroll(2, 0, 3, 7, 0, 3)");  // left three
  EXPECT_EQ(line(2), "0abcd");
  eval("Scroll(3, 0, 3, 7, 0, -2)");  // right two
  EXPECT_EQ(line(3), "  2abcd");
  eval("Scroll(2, 1, 2, 2)");  // clears
  EXPECT_EQ(line(2), "0  cd");
  eval("SetColor('W/R')");
  eval("Scroll(10, 10, 10, 10)");
  EXPECT_EQ(attr(10, 10), 0x47);
  // Far outside the screen, huge amounts, reversed corners: clipped or nothing.
  eval("Scroll(-1000000000, -1000000000, 1000000000, 1000000000, 1000000000000000, -1000000000000000)");
  EXPECT_EQ(line(4), "");
  eval("Scroll(5, 5, 2, 2, 1)");
  eval("Scroll(100, 100)");
  eval("Scroll('a', {}, NIL, .T.)");
  EXPECT_EQ(line(24), "");
}

TEST_F(Screen, BoxesAtAndBeyondTheEdges) {
  eval("DispBox(1, 1, 3, 5, 2)");
  EXPECT_EQ(text(1, 1, 5), "\xC9\xCD\xCD\xCD\xBB");
  EXPECT_EQ(text(2, 1, 5), "\xBA   \xBA");
  EXPECT_EQ(text(3, 1, 5), "\xC8\xCD\xCD\xCD\xBC");
  EXPECT_EQ(num("Row()"), 2);
  EXPECT_EQ(num("Col()"), 2);
  eval("DispBox(5, 0, 7, 2, 1, 'GR+/B')");
  EXPECT_EQ(text(5, 0, 3), "\xDA\xC4\xBF");
  EXPECT_EQ(attr(6, 0), 0x1E);
  // A 9th character fills; a short string repeats its last one.
  eval("DispBox(10, 10, 12, 13, '123456789')");
  EXPECT_EQ(text(10, 10, 4), "1223");
  EXPECT_EQ(text(11, 10, 4), "8994");
  EXPECT_EQ(text(12, 10, 4), "7665");
  eval("DispBox(14, 10, 15, 12, 'ab')");
  EXPECT_EQ(text(14, 10, 3), "abb");
  // Corners swapped, single rows and columns.
  eval("DispBox(18, 8, 17, 6, 1)");
  EXPECT_EQ(text(17, 6, 3), "\xDA\xC4\xBF");
  eval("DispBox(20, 0, 20, 3, 2)");
  EXPECT_EQ(text(20, 0, 4), "\xCD\xCD\xCD\xCD");
  // Partly and wholly outside, and absurd: only what lies on the screen.
  eval("DispBox(23, 78, 30, 90, 2)");
  EXPECT_EQ(text(23, 78, 2), "\xC9\xCD");
  EXPECT_EQ(text(24, 78, 2), "\xBA ");
  eval("DispBox(-5, -5, 0, 0, 2)");
  EXPECT_EQ(text(0, 0, 1), "\xBC");
  eval("DispBox(-1000000000000, -1000000000000, 1000000000000, 1000000000000, '#########')");
  EXPECT_EQ(text(12, 40, 1), "#");
  eval("DispBox(100, 100, 200, 200)");
  eval("DispBox('x', 1, 2)");

}

TEST_F(Screen, Shadows) {
  eval("DispOutAt(3, 0, Replicate('x', 20), 'W+/B')");
  eval("DispOutAt(4, 0, Replicate('x', 20), 'W+/B')");
  eval("HB_Shadow(1, 2, 3, 5)");
  EXPECT_EQ(attr(2, 6), 0x07);  // right of the box, from one row down
  EXPECT_EQ(attr(4, 7), 0x07);
  EXPECT_EQ(attr(4, 4), 0x07);  // the row below, two columns in
  EXPECT_EQ(attr(4, 3), 0x1F);
  EXPECT_EQ(text(4, 4, 1), "x");  // the characters stay
  eval("DbgShadow(20, 70, 1000000000, 1000000000)");
}

TEST_F(Screen, ScreenImagesRoundTrip) {
  eval("DispOutAt(5, 5, 'hello', 'R/W')");
  xrt::Value image = eval("SaveScreen(5, 5, 6, 9)");
  ASSERT_EQ(image.str().size(), 2u * 2 * 5);  // two bytes per cell
  EXPECT_EQ(image.str().substr(0, 4), std::string("h\x74" "e\x74", 4));
  eval("Scroll()");
  xrt::memvar::declarePublic(xrt::intern("CIMG"), image);
  eval("RestScreen(10, 20, 11, 24, cImg)");
  EXPECT_EQ(text(10, 20, 5), "hello");
  EXPECT_EQ(attr(10, 20), 0x74);
  // Slicing the string as scripts do: the attribute bytes.
  EXPECT_EQ(num("Asc(SubStr(cImg, 2, 1))"), 0x74);
  // The whole screen, and coordinates beyond it: clipped to the screen.
  EXPECT_EQ(num("Len(SaveScreen())"), 25 * 80 * 2);
  EXPECT_EQ(num("Len(SaveScreen(0, 0, 1000000000, 1000000000))"), 25 * 80 * 2);
  EXPECT_EQ(num("Len(SaveScreen(24, 79, 30, 90))"), 2);
  EXPECT_EQ(num("Len(SaveScreen(5, 5, 2, 2))"), 0);
  // Short, odd and garbage images fill as far as they go.
  eval("RestScreen(0, 0, 0, 9, 'aXbYc')");
  EXPECT_EQ(text(0, 0, 3), "ab ");
  EXPECT_EQ(attr(0, 0), 'X');
  eval("RestScreen(1, 0, 3, 79, Replicate(Chr(255), 10000))");
  EXPECT_EQ(attr(3, 79), 0xFF);
  eval("RestScreen(0, 0, 24, 79, '')");
  eval("RestScreen(-1000000000, -1000000000, 1000000000, 1000000000, 5)");
  eval("RestScreen()");
  // SAVE SCREEN / RESTORE SCREEN keep one image.
  eval("DispOutAt(24, 0, 'saved')");
  eval("__XSaveScreen()");
  eval("Scroll()");
  eval("__XRestScreen()");
  EXPECT_EQ(text(24, 0, 5), "saved");
}

TEST_F(Screen, ModeAndCursor) {
  EXPECT_TRUE(eval("SetMode(50, 132)").asLogical());
  EXPECT_EQ(num("MaxRow()"), 49);
  EXPECT_EQ(num("MaxCol()"), 131);
  eval("DispOutAt(49, 131, 'z')");
  EXPECT_EQ(text(49, 131, 1), "z");
  for (const char* bad : {"SetMode(0, 80)", "SetMode(-1, 80)", "SetMode(25, 1000000000)", "SetMode(1000000000000000000, 1000000000000000000)",
                          "SetMode('25', 80)", "SetMode()"})
    EXPECT_FALSE(eval(bad).asLogical()) << bad;
  EXPECT_EQ(num("MaxRow()"), 49);
  EXPECT_TRUE(eval("SetMode(25, 80)").asLogical());
  EXPECT_EQ(num("SetCursor(0)"), 1);
  EXPECT_EQ(num("SetCursor()"), 0);
  EXPECT_EQ(num("SetCursor(9)"), 0);  // not a shape: unchanged
  EXPECT_EQ(num("Set(16)"), 0);
  eval("SetPos(3, 3)");
  eval("SetPosBS()");
  EXPECT_EQ(num("Col()"), 2);
  EXPECT_TRUE(eval("SetBlink()").asLogical());
  EXPECT_TRUE(eval("SetBlink(.F.)").asLogical());
  EXPECT_FALSE(eval("SetBlink()").asLogical());
  eval("SetBlink(.T.)");
  EXPECT_TRUE(eval("IsColor()").asLogical());
  EXPECT_TRUE(eval("NoSnow(.T.)").isNil());
}

TEST_F(Screen, DisplayBufferCounts) {
  EXPECT_EQ(num("DispCount()"), 0);
  eval("DispBegin()");
  eval("DispBegin()");
  EXPECT_EQ(num("DispCount()"), 2);
  eval("DispOutAt(0, 0, 'x')");
  EXPECT_EQ(text(0, 0, 1), "x");
  eval("DispEnd()");
  eval("DispEnd()");
  eval("DispEnd()");  // one too many: stays at 0
  EXPECT_EQ(num("DispCount()"), 0);
}

TEST_F(Screen, ClearFunctions) {
  eval("DispOutAt(2, 0, Replicate('x', 80))");
  eval("__AtClear(2, 10, 2, 19)");
  EXPECT_EQ(text(2, 9, 12), "x          x");
  EXPECT_EQ(num("Row()"), 2);
  EXPECT_EQ(num("Col()"), 10);
  eval("__BoxD(5, 5, 6, 6)");
  EXPECT_EQ(text(5, 5, 2), "\xC9\xBB");
  eval("__BoxS(8, 5, 9, 6, 'W+/R')");
  EXPECT_EQ(text(8, 5, 2), "\xDA\xBF");
  EXPECT_EQ(attr(8, 5), 0x4F);
  eval("__Box(11, 5, 12, 6, 'abcdefgh')");
  EXPECT_EQ(text(11, 5, 2), "ac");
  eval("__Clear()");
  EXPECT_EQ(line(2), "");
  EXPECT_EQ(num("Row()"), 0);
}

}  // namespace
