// The keyboard: keys fed to the capture driver and typed ahead, INKEY with
// its wait and event mask, SET KEY, the wait states and the mouse.
#include <unistd.h>

#include "screen_fixture.hpp"

namespace {

using Keys = gttest::CaptureScreen;

TEST_F(Keys, FedKeysComeBackInOrder) {
  EXPECT_EQ(num("Inkey()"), 0);
  EXPECT_EQ(num("Inkey(0)"), 0);  // nothing will come: the input has ended
  EXPECT_EQ(num("Inkey(0.05)"), 0);
  xrt::gt::feedKey(5);
  xrt::gt::feedKey(-1);
  xrt::gt::feedKey(27);
  EXPECT_EQ(num("NextKey()"), 5);
  EXPECT_EQ(num("Inkey(0)"), 5);
  EXPECT_EQ(num("Inkey()"), -1);
  EXPECT_EQ(num("LastKey()"), -1);
  EXPECT_EQ(num("Inkey(1)"), 27);
  EXPECT_EQ(num("Inkey()"), 0);
  EXPECT_EQ(num("LastKey()"), 27);  // a timeout does not change it
}

TEST_F(Keys, KeyboardAndKeyPut) {
  feed("z");
  eval("__Keyboard('ab' + Chr(13))");  // empties what was typed ahead
  eval("hb_KeyPut(28)");
  eval("hb_KeyPut({-9, 'c', {7}, 1000000000000000, 0})");  // nested arrays, huge codes and 0 are dropped
  const int64_t expected[] = {97, 98, 13, 28, -9, 99};
  for (int64_t k : expected) EXPECT_EQ(num("Inkey()"), k);
  EXPECT_EQ(num("Inkey()"), 0);
  eval("__Keyboard('xyz')");
  eval("__Keyboard()");  // CLEAR TYPEAHEAD
  EXPECT_EQ(num("NextKey()"), 0);
  EXPECT_EQ(num("SetTypeahead(2)"), 50);
  eval("__Keyboard('abc')");
  EXPECT_EQ(num("Inkey()"), 97);
  EXPECT_EQ(num("Inkey()"), 98);
  EXPECT_EQ(num("Inkey()"), 0);
  EXPECT_EQ(num("SetTypeahead(-5)"), 2);
  EXPECT_EQ(num("SetTypeahead(50)"), 0);
}

TEST_F(Keys, EventMaskFiltersMouseEvents) {
  xrt::gt::feedKey(1002, 3, 7);  // left button down at 3, 7
  xrt::gt::feedKey(65);
  EXPECT_EQ(num("Inkey(0)"), 65);  // keyboard only: the click is dropped
  EXPECT_EQ(num("MRow()"), 3);
  EXPECT_EQ(num("MCol()"), 7);
  EXPECT_TRUE(eval("MLeftDown()").asLogical());
  xrt::gt::feedKey(1003, 4, 8);
  xrt::gt::feedKey(66);
  EXPECT_EQ(num("Inkey(0, 255)"), 1003);
  EXPECT_FALSE(eval("MLeftDown()").asLogical());
  EXPECT_EQ(num("Inkey(0, 4)"), 0);  // only button-up events: the key goes
  xrt::gt::feedKey(1004, 1, 1);
  EXPECT_EQ(num("NextKey(8)"), 1004);
  EXPECT_TRUE(eval("MRightDown()").asLogical());
}

TEST_F(Keys, SetKeyTable) {
  eval("SetKey(-1, {|p, l, v| DispOutAt(0, 0, 'F2 ' + v)})");
  EXPECT_EQ(str("ValType(SetKey(-1))"), "B");
  EXPECT_TRUE(eval("hb_SetKeyCheck(-1, 'P', 1, 'var')").asLogical());
  EXPECT_EQ(text(0, 0, 6), "F2 var");
  EXPECT_FALSE(eval("hb_SetKeyCheck(-2)").asLogical());
  // A condition decides whether the action runs.
  eval("SetKey(-2, {|| DispOutAt(1, 0, 'ran')}, {|k| k == -2 .AND. .F.})");
  EXPECT_FALSE(eval("hb_SetKeyCheck(-2)").asLogical());
  EXPECT_EQ(str("ValType(hb_SetKeyGet(-2))"), "B");
  eval("hb_SetKeyArray({10, 11}, {|| 1})");
  xrt::Value saved = eval("hb_SetKeySave()");
  EXPECT_EQ(saved.items().size(), 4u);
  EXPECT_EQ(saved.items()[0].items()[0].toInt(), -2);  // ordered by key
  eval("hb_SetKeySave(NIL)");
  EXPECT_TRUE(eval("SetKey(10)").isNil());
  xrt::memvar::declarePublic(xrt::intern("ASAVEDKEYS"), saved);
  eval("hb_SetKeySave(aSavedKeys)");
  EXPECT_EQ(str("ValType(SetKey(11))"), "B");
  eval("SetKey(11, NIL)");
  EXPECT_TRUE(eval("SetKey(11)").isNil());
  eval("hb_SetKeySave({ {'x'}, 5, {12} })");  // malformed entries are skipped
  EXPECT_EQ(eval("hb_SetKeySave()").items().size(), 0u);
  EXPECT_TRUE(eval("SetKey('a', {|| 1})").isNil());
}

TEST_F(Keys, WaitStates) {
  feed("Jx\bohn\r");
  EXPECT_EQ(str("__Accept('Name? ')"), "John");
  EXPECT_EQ(line(1), "Name? John");
  EXPECT_EQ(str("__AcceptStr()"), "John");
  feed("6*7\r");
  EXPECT_EQ(num("__Input('n? ')"), 42);
  feed("\r");
  EXPECT_TRUE(eval("__Input()").isNil());
  feed("y");
  EXPECT_EQ(str("__Wait()"), "y");
  EXPECT_EQ(line(3), "Press any key to continue...");
  xrt::gt::feedKey(5);
  EXPECT_EQ(str("__Wait('go')"), "");  // not printable
  // A SET KEY action runs and the wait goes on.
  eval("SetKey(65, {|p, l, v| DispOutAt(10, 0, 'action')})");
  feed("Ab");
  EXPECT_EQ(str("__Wait('x')"), "b");
  EXPECT_EQ(text(10, 0, 6), "action");
  eval("SetKey(65, NIL)");
  // The input ends: the wait states end too.
  EXPECT_EQ(str("__Accept()"), "");
  EXPECT_EQ(str("__Wait()"), "");
}

TEST_F(Keys, MouseFunctions) {
  EXPECT_TRUE(eval("MPresent()").asLogical());
  EXPECT_EQ(num("NumButtons()"), 3);
  eval("MSetPos(5, 6)");
  EXPECT_EQ(num("MRow()"), 5);
  EXPECT_EQ(num("MCol()"), 6);
  eval("MSetPos(1000000000, -1000000000)");  // clipped to the screen
  EXPECT_EQ(num("MRow()"), 24);
  EXPECT_EQ(num("MCol()"), 0);
  eval("MSetBounds(2, 2, 10, 10)");
  eval("MSetPos(20, 20)");
  EXPECT_EQ(num("MRow()"), 10);
  EXPECT_FALSE(eval("MSetCursor(.T.)").asLogical());
  EXPECT_TRUE(eval("SetMouse(.F., 3, 3)").asLogical());
  xrt::Value state = eval("MSaveState()");
  eval("MSetBounds()");
  eval("MSetPos(0, 0)");
  xrt::memvar::declarePublic(xrt::intern("CMSTATE"), state);
  eval("MRestState(cMState)");
  EXPECT_EQ(num("MRow()"), 3);
  eval("MRestState('garbage')");
  eval("MRestState('M1,1,1,-5,0,0,0,0')");
  eval("MRestState(5)");
  EXPECT_EQ(num("MRow()"), 3);
  EXPECT_EQ(num("MDblClk(300)"), 168);
  EXPECT_EQ(num("MDblClk(-1)"), 300);
  eval("MSetBounds()");
  eval("MShow()");
  eval("MHide()");
  EXPECT_FALSE(eval("MSetCursor()").asLogical());
}

// Without a terminal: keys come from a pipe, line ends are Enter, and the
// end of the pipe ends the input.
TEST(StreamKeys, FromAPipe) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "a\r\nb\nc", 6), 6);
  close(fds[1]);
  std::string out;
  xrt::gt::clearKeys();
  auto old = xrt::console::setDriver(xrt::console::makeStreamDriver([&](std::string_view s) { out.append(s); }, {}, fds[0]));
  const int64_t expected[] = {'a', 13, 'b', 13, 'c', 0, 0};
  for (int64_t k : expected) EXPECT_EQ(xrt::macro::evaluate("Inkey(0)").toInt(), k);
  xrt::console::setDriver(std::move(old));
  close(fds[0]);
}

TEST_F(Keys, MessageBoxRestoresTheScreen) {
  eval("DispOutAt(12, 0, Replicate('.', 80))");
  std::string before = str("SaveScreen()");
  xrt::gt::feedKey(1002, 0, 0);  // a click does not close it
  feed("q");
  EXPECT_EQ(xrt::gt::messageBox("VX for Windows", "File not found"), 1);
  EXPECT_EQ(str("SaveScreen()"), before);
  EXPECT_EQ(num("Inkey()"), 0);  // the key went to the box
  // Inside DISPBEGIN() too; the program's count stays.
  eval("DispBegin()");
  feed("q");
  xrt::gt::messageBox("t", "a long text that is wrapped at blanks " + std::string(200, 'x'));
  EXPECT_EQ(num("DispCount()"), 1);
  eval("DispEnd()");
  EXPECT_EQ(str("SaveScreen()"), before);
}

}  // namespace
