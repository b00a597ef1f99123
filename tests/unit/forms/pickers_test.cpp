// MENU TO, ACHOICE and ALERT on the capture screen, driven by fed keys.
#include <string>

#include "gt/screen_fixture.hpp"

namespace {

using gttest::CaptureScreen;

constexpr int K_ENTER = 13, K_ESC = 27, K_UP = 5, K_DOWN = 24, K_RIGHT = 4, K_PGDN = 3, K_END = 6;

class Pickers : public CaptureScreen {
 protected:
  void SetUp() override {
    CaptureScreen::SetUp();
    eval("__MvPublic('n')");
    eval("Set(35, .F.)");  // SET WRAP
    eval("Set(36, 0)");    // SET MESSAGE
  }
  static void keys(std::initializer_list<int> codes) {
    for (int k : codes) xrt::gt::feedKey(k);
  }
  static int64_t menu() {
    eval("__AtPrompt(2, 4, 'Open', 'Open a file')");
    eval("__AtPrompt(3, 4, 'Save', 'Save it')");
    eval("__AtPrompt(4, 4, 'Quit')");
    return num("n := __MenuTo({|_1| iif(PCount() == 0, n, n := _1)}, 'n')");
  }
};

TEST_F(Pickers, MenuToMovesChoosesAndWraps) {
  eval("n := 1");
  keys({K_DOWN, K_DOWN, K_DOWN, K_ENTER});  // without wrap the bar stops at the last prompt
  EXPECT_EQ(menu(), 3);
  EXPECT_EQ(attr(4, 4), 0x70);  // the chosen prompt stays highlighted
  EXPECT_EQ(attr(2, 4), 0x07);
  eval("Set(35, .T.)");
  eval("n := 1");
  keys({K_UP, K_ENTER});
  EXPECT_EQ(menu(), 3);
  keys({K_DOWN, K_ENTER});  // from the last round to the first
  EXPECT_EQ(menu(), 1);
  // The first letter chooses at once; Esc gives 0; the variable starts the bar.
  keys({'s'});
  EXPECT_EQ(menu(), 2);
  keys({K_ESC});
  EXPECT_EQ(menu(), 0);
  eval("n := 2");
  keys({K_ENTER});
  EXPECT_EQ(menu(), 2);
  // SET MESSAGE: the current prompt's message, centred.
  eval("Set(36, 20)");
  eval("Set(37, .T.)");
  eval("n := 1");
  eval("SetKey(-1, {|| cSeen := SaveScreen(20, 0, 20, 79)})");
  eval("__MvPublic('cSeen')");
  keys({-1, K_ESC});
  menu();
  std::string seen;
  std::string image = str("cSeen");
  for (size_t i = 0; i < image.size(); i += 2) seen += image[i];
  EXPECT_EQ(seen.substr(34, 11), "Open a file");
  EXPECT_EQ(line(20), "");  // and the line comes back afterwards
  eval("SetKey(-1, NIL)");
  // No prompts: 0 at once.
  EXPECT_EQ(num("__MenuTo({|| 1}, 'n')"), 0);
}

TEST_F(Pickers, AChoiceWithSelectableItemsAndAUserFunction) {
  eval("a := {'Apple', 'Banana', 'Cherry', 'Date', 'Elder', 'Fig'}");
  keys({K_DOWN, K_DOWN, K_ENTER});
  EXPECT_EQ(num("AChoice(1, 1, 3, 10, a)"), 3);
  EXPECT_EQ(text(1, 1, 10), "Apple     ");
  // Unselectable items are skipped; a window of three scrolls.
  keys({K_DOWN, K_DOWN, K_DOWN, K_ENTER});
  EXPECT_EQ(num("AChoice(1, 1, 3, 10, a, {.T., .F., .T., .T., .T., .T.})"), 5);
  EXPECT_EQ(text(1, 1, 6), "Cherry");
  // A letter moves to the next item starting with it; Esc gives 0.
  keys({'d', K_ENTER});
  EXPECT_EQ(num("AChoice(1, 1, 3, 10, a)"), 4);
  keys({K_ESC});
  EXPECT_EQ(num("AChoice(1, 1, 3, 10, a)"), 0);
  // The user function sees the modes and answers for Enter and Esc.
  eval("__MvPublic('aModes')");
  eval("aModes := {}");
  eval("bUdf := {|nMode, nItem| AAdd(aModes, nMode), iif(nMode == 3, iif(LastKey() == 13, 1, 2), 2)}");
  keys({K_UP, K_PGDN, K_END, K_DOWN, 'x', K_ENTER});
  EXPECT_EQ(num("AChoice(1, 1, 3, 10, a, .T., bUdf)"), 6);
  // Keys were waiting, so no idle call came first: hit the top, the bottom,
  // the exception for 'x' and for Enter.
  EXPECT_EQ(num("aModes[1]"), 1);
  EXPECT_TRUE(eval("AScan(aModes, 2) > 0").asLogical());
  EXPECT_EQ(num("ATail(aModes)"), 3);
  // Nothing to choose: AC_NOITEM, 0.
  eval("aModes := {}");
  EXPECT_EQ(num("AChoice(1, 1, 3, 10, a, .F., bUdf)"), 0);
  EXPECT_EQ(num("aModes[1]"), 4);
  EXPECT_EQ(num("AChoice(1, 1, 3, 10, {})"), 0);
  EXPECT_EQ(num("AChoice(30, 90, 2, 1, a)"), 0);  // a window off the screen: input ended, 0
}

TEST_F(Pickers, AlertButtonsAndKeys) {
  eval("DispOutAt(12, 30, 'underneath')");
  keys({K_RIGHT, K_ENTER});
  EXPECT_EQ(num("Alert('Save the file?;It has changed', {'Yes', 'No', 'Cancel'})"), 2);
  EXPECT_EQ(text(12, 30, 10), "underneath");  // the screen comes back
  keys({'c'});
  EXPECT_EQ(num("Alert('Really?', {'Yes', 'No', 'Cancel'})"), 3);
  keys({K_ESC});
  EXPECT_EQ(num("Alert('Stop')"), 0);
  // Keys that mean nothing to it are passed over; no key in time gives 0.
  keys({-1, K_ENTER});
  EXPECT_EQ(num("Alert('Hello;World', {'Ok'}, 'W+/R,GR+/B')"), 1);
  EXPECT_EQ(num("Alert('Timed', {'Ok'}, 'W+/R,GR+/B', 0.05)"), 0);
  EXPECT_EQ(num("Alert(Replicate('x', 500) + Replicate(';', 100), {Replicate('b', 300)})"), 0);
}

}  // namespace

namespace {

TEST_F(Pickers, BarMenusWithPopups) {
  eval("oFile := Popup()");
  eval("oFile:addItem(MenuItem('&Open', {|| .T.}, NIL, 'Open a file', 11))");
  eval("oFile:addItem(MenuItem('&Save', {|| .T.}, -4, 'Save it', 12))");  // F5 chooses it anywhere
  eval("oFile:addItem(MenuItem(Chr(196)))");
  eval("oFile:addItem(MenuItem('E&xit', {|| .T.}, NIL, 'Leave', 19))");
  eval("oEdit := Popup()");
  eval("oEdit:addItem(MenuItem('&Wrap', {|o| o:checked := !o:checked}, NIL, 'Word wrap', 21))");
  eval("oEdit:getItem(1):checked := .T.");
  eval("oBar := TopBar(0, 0, 79)");
  eval("oBar:addItem(MenuItem('&File', oFile))");
  eval("oBar:addItem(MenuItem('&Edit', oEdit))");
  const char* run = "MenuModal(oBar, 1, 24, 0, 79)";
  keys({K_ENTER, K_DOWN, K_DOWN, K_ENTER});  // the separator is passed over
  EXPECT_EQ(num(run), 19);
  keys({K_ENTER, 's'});  // the accelerator letter in the pop-up
  EXPECT_EQ(num(run), 12);
  keys({-4});
  EXPECT_EQ(num(run), 12);
  keys({289 /* Alt+F */, K_ESC, K_ESC});
  EXPECT_EQ(num(run), 0);
  // Right moves to the next pop-up while one is open; the block toggles
  // the check mark.
  keys({K_ENTER, K_RIGHT, K_ENTER});
  EXPECT_EQ(num(run), 21);
  EXPECT_FALSE(eval("oEdit:getItem(1):checked").asLogical());
  EXPECT_EQ(num("oFile:getAccel(Asc('x'))"), 4);
  EXPECT_EQ(num("oBar:getAccel(274)"), 2);  // Alt+E
  // Drawn: the bar, and an open pop-up with its frame and check mark.
  eval("oBar:display()");
  EXPECT_EQ(text(0, 0, 13), " File   Edit ");
  eval("oEdit:getItem(1):checked := .T.");
  eval("oEdit:open()");
  EXPECT_EQ(text(2, 7, 6), "\xB3\xFBWrap");
  EXPECT_TRUE(eval("oEdit:isOpen()").asLogical());
  eval("oEdit:close()");
  EXPECT_EQ(line(2), "");
  EXPECT_EQ(num("MenuModal(TopBar(0, 0, 79))"), 0);
}

}  // namespace
