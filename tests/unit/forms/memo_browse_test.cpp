// MEMOEDIT() and TBrowse on the capture screen.
#include <string>

#include "gt/screen_fixture.hpp"

namespace {

using gttest::CaptureScreen;

constexpr int K_ESC = 27, K_DOWN = 24, K_UP = 5, K_RIGHT = 4, K_PGDN = 3, K_CTRL_W = 23, K_CTRL_PGDN = 30,
              K_TAB = 9, K_ENTER = 13, K_BS = 8, K_HOME = 1, K_CTRL_Y = 25;

class Memo : public CaptureScreen {
 protected:
  static void keys(std::initializer_list<int> codes) {
    for (int k : codes) xrt::gt::feedKey(k);
  }
  // The result with soft returns as "~" and hard ones as "|".
  static std::string shown(std::string_view expr) {
    return str(std::string("StrTran(StrTran(") + std::string(expr) +
               ", Chr(141) + Chr(10), '~'), Chr(13) + Chr(10), '|')");
  }
};

TEST_F(Memo, EditsAndWraps) {
  eval("__MvPublic('c')");
  eval("c := 'The quick brown fox jumps'");
  keys({K_CTRL_PGDN});
  feed(" over it");
  keys({K_ENTER});
  feed("Next");
  keys({K_CTRL_W});
  eval("c := MemoEdit(c, 1, 1, 5, 10)");
  EXPECT_EQ(shown("c"), "The quick ~brown fox ~jumps over ~it|Next");
  EXPECT_EQ(text(1, 1, 10), "The quick ");
  EXPECT_EQ(text(3, 1, 10), "jumps over");
  EXPECT_EQ(text(5, 1, 10), "Next      ");
  // Insert mode, Backspace over a line start, Ctrl+Y, a tab stop of 4.
  eval("c := 'ab' + Chr(13) + Chr(10) + 'cd'");
  eval("Set(29, .T.)");
  keys({K_DOWN, K_HOME, K_BS, K_TAB});
  feed("x");
  keys({K_CTRL_W});
  EXPECT_EQ(shown("MemoEdit(c, 1, 1, 5, 20, .T., NIL, NIL, 4)"), "ab  xcd");
  keys({K_DOWN, K_CTRL_Y, K_CTRL_W});
  EXPECT_EQ(shown("MemoEdit(c, 1, 1, 5, 20)"), "ab");
  eval("Set(29, .F.)");
  // Esc gives the text back as it was; so does the read-only mode.
  feed("zzz");
  keys({K_ESC});
  EXPECT_EQ(shown("MemoEdit(c, 1, 1, 5, 20)"), "ab|cd");
  feed("zzz");
  keys({K_CTRL_W});
  EXPECT_EQ(shown("MemoEdit(c, 1, 1, 5, 20, .F.)"), "ab|cd");
  // The end of the input keeps what was typed.
  feed("Q");
  EXPECT_EQ(shown("MemoEdit(c, 1, 1, 5, 20)"), "Qb|cd");
}

TEST_F(Memo, UserFunctionModes) {
  eval("__MvPublic('aModes')");
  eval("aModes := {}");
  eval("bUdf := {|nMode, nLine, nCol| AAdd(aModes, nMode), iif(nMode == 3 .AND. Len(aModes) < 3, 99, 0)}");
  feed("a");
  keys({-1, K_CTRL_W});
  EXPECT_EQ(str("MemoEdit('xy', 1, 1, 5, 20, .T., bUdf)"), "ay");
  // Init until it answers ME_DEFAULT, then the unknown key after a change
  // (ME_UNKEYX) and Ctrl+W.
  EXPECT_EQ(num("aModes[1]"), 3);
  EXPECT_EQ(num("aModes[2]"), 3);
  EXPECT_EQ(num("aModes[3]"), 3);
  EXPECT_EQ(num("ATail(aModes)"), 2);
  // ME_IGNORE on Ctrl+W keeps the editor open until Esc.
  eval("bUdf := {|nMode| iif(nMode == 3, 0, iif(LastKey() == 23, 32, 0))}");
  keys({K_CTRL_W, K_ESC});
  EXPECT_EQ(str("MemoEdit('xy', 1, 1, 5, 20, .T., bUdf)"), "xy");
  // A display-only memo (the user function .F.) returns at once.
  EXPECT_EQ(str("MemoEdit('shown', 1, 1, 5, 20, .T., .F.)"), "shown");
  EXPECT_EQ(text(1, 1, 5), "shown");
}

class Browse : public CaptureScreen {
 protected:
  void SetUp() override {
    CaptureScreen::SetUp();
    eval("__MvPublic('aData')");
    eval("__MvPublic('nRow')");
    eval("__MvPublic('oB')");
    eval("aData := {{'Apple', 1.5}, {'Banana', 0.25}, {'Cherry', 12}, {'Date', 3}, {'Elder', 7}, {'Fig', 2}}");
    eval("nRow := 1");
    eval("oB := TBrowseNew(2, 2, 6, 30)");
    eval("oB:goTopBlock := {|| nRow := 1}");
    eval("oB:goBottomBlock := {|| nRow := Len(aData)}");
    eval("oB:skipBlock := {|n, nOld| nOld := nRow, nRow := Max(1, Min(Len(aData), nRow + n)), nRow - nOld}");
    eval("oB:headSep := Chr(196)");
    eval("oB:addColumn(TBColumnNew('Fruit', {|| aData[nRow, 1]}))");
    eval("oB:addColumn(TBColumnNew('Price', {|| aData[nRow, 2]}))");
    eval("oB:getColumn(1):width := 8");
    eval("oB:getColumn(2):picture := '99.99'");
  }
};

TEST_F(Browse, OverAnArray) {
  eval("oB:forceStable()");
  EXPECT_EQ(line(2), "  Fruit    Price");
  EXPECT_EQ(text(3, 2, 14), std::string(14, '\xC4'));
  EXPECT_EQ(line(4), "  Apple     1.50");
  EXPECT_EQ(line(6), "  Cherry   12.00");
  EXPECT_EQ(num("oB:rowCount"), 3);
  EXPECT_EQ(attr(4, 2), 0x70);  // the current cell lit
  EXPECT_EQ(attr(4, 11), 0x07);
  // Down past the window scrolls; the end sets hitBottom.
  eval("oB:down()");
  eval("oB:down()");
  eval("oB:down()");
  eval("oB:forceStable()");
  EXPECT_EQ(num("nRow"), 4);
  EXPECT_EQ(line(6), "  Date      3.00");
  EXPECT_EQ(line(4), "  Banana    0.25");
  eval("oB:pageDown()");
  eval("oB:forceStable()");
  eval("oB:down()");
  EXPECT_TRUE(eval("oB:hitBottom").asLogical());
  eval("oB:forceStable()");
  EXPECT_EQ(line(6), "  Fig       2.00");
  EXPECT_EQ(num("oB:rowPos"), 3);
  // Home of the data, and the current column moved right.
  eval("oB:goTop()");
  eval("oB:right()");
  eval("oB:forceStable()");
  EXPECT_EQ(num("nRow"), 1);
  EXPECT_EQ(attr(4, 11), 0x70);
  EXPECT_EQ(attr(4, 2), 0x07);
  eval("oB:up()");
  EXPECT_TRUE(eval("oB:hitTop").asLogical());
  // applyKey: the keys a browse knows, Esc ends, others are exceptions.
  EXPECT_EQ(num("oB:applyKey(24)"), 0);
  EXPECT_EQ(num("oB:applyKey(27)"), -1);
  EXPECT_EQ(num("oB:applyKey(65)"), 1);
}

TEST_F(Browse, ColoursFreezeAndBadInput) {
  eval("oB:colorSpec := 'W/B,GR+/R,W+/G'");
  eval("oB:getColumn(2):colorBlock := {|n| iif(n > 5, {3, 2}, {1, 2})}");
  eval("oB:forceStable()");
  EXPECT_EQ(attr(6, 11), 0x2F);  // 12.00 in the third pair
  EXPECT_EQ(attr(5, 11), 0x17);
  // Frozen first column stays while the others pan.
  eval("oB:addColumn(TBColumnNew('Long', {|| Replicate('x', 20)}))");
  eval("oB:freeze := 1");
  eval("oB:panEnd()");
  eval("oB:forceStable()");
  EXPECT_EQ(num("oB:colPos"), 3);
  EXPECT_EQ(text(2, 2, 5), "Fruit");
  EXPECT_EQ(num("oB:leftVisible"), 3);
  // A browse with no columns, off the screen, with a skip block that lies.
  eval("oX := TBrowseNew(30, 90, 20, 10)");
  eval("oX:skipBlock := {|n| n * 1000}");
  eval("oX:forceStable()");
  eval("oX:addColumn(TBColumnNew('a', {|| 1}))");
  eval("oX:down()");
  eval("oX:forceStable()");
  EXPECT_EQ(num("oX:colCount"), 1);
}

}  // namespace

namespace {

TEST_F(Browse, DbEditOverAnArray) {
  eval("aRows := {{'Ann', 31}, {'Bob', 42}, {'Cy', 27}}");
  xrt::gt::feedKey(24);
  xrt::gt::feedKey(24);
  xrt::gt::feedKey(13);
  EXPECT_TRUE(eval("DbEdit(1, 0, 8, 30, aRows, NIL, NIL, {'Name', 'Age'})").asLogical());
  EXPECT_EQ(text(1, 0, 4), "Name");
  EXPECT_EQ(text(3, 0, 3), "Ann");
  EXPECT_EQ(attr(5, 0), 0x70);  // the third row is current
  // The user function: modes, the column and the row; DE_ABORT ends it.
  eval("__MvPublic('aSeen')");
  eval("aSeen := {}");
  xrt::gt::feedKey(24);
  xrt::gt::feedKey(24);
  xrt::gt::feedKey(24);
  xrt::gt::feedKey('x');
  eval("DbEdit(1, 0, 8, 30, aRows, {|nMode, nCol, nRow| AAdd(aSeen, {nMode, nRow}), iif(nMode == 4, 0, 1)})");
  EXPECT_EQ(num("ATail(aSeen)[1]"), 4);
  EXPECT_EQ(num("ATail(aSeen)[2]"), 3);
  EXPECT_TRUE(eval("AScan(aSeen, {|a| a[1] == 2}) > 0").asLogical());  // hit the bottom
  EXPECT_TRUE(eval("Browse(1, 0, 8, 30, aRows)").asLogical());  // no keys: it ends
}

}  // namespace
