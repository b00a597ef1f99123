// The GET system on the capture screen: pictures in editing, the keys of a
// READ, WHEN/VALID/RANGE, and input that must not break it.
#include <string>
#include <vector>

#include "gt/screen_fixture.hpp"

namespace {

using gttest::CaptureScreen;

class Get : public CaptureScreen {
 protected:
  void SetUp() override {
    CaptureScreen::SetUp();
    eval("__MvPublic('x')");
    eval("__MvPublic('y')");
    eval("Set(27, .F.)");
    eval("Set(29, .F.)");
    eval("Set(4, 'mm/dd/yy')");
  }
  static void keys(std::initializer_list<int> codes) {
    for (int k : codes) xrt::gt::feedKey(k);
  }
  // One GET on x at 2,2 with picture, read with the keys given.
  static void readX(std::string_view picture, std::string_view typed, std::initializer_list<int> tail = {13}) {
    feed(typed);
    keys(tail);
    eval("ReadModal({GetNew(2, 2, MemvarBlock('x'), 'x', " + std::string(picture) + ")})");
  }
};

constexpr int K_ENTER = 13, K_ESC = 27, K_UP = 5, K_DOWN = 24, K_PGDN = 3, K_CTRL_W = 23, K_LEFT = 19,
              K_HOME = 1, K_END = 6, K_DEL = 7, K_BS = 8, K_INS = 22, K_CTRL_Y = 25;

struct EditCase {
  const char* start;    // x before the READ
  const char* picture;  // NIL or a string literal
  const char* typed;
  const char* expect;   // an expression that must be .T. afterwards
};

TEST_F(Get, PicturesInEditing) {
  const std::vector<EditCase> cases = {
      {"'abc  '", "NIL", "xy", "x == 'xyc  '"},
      {"'abc  '", "'@!'", "xy", "x == 'XYC  '"},          // @! on the value and the typed letters
      {"Space(4)", "'@A'", "a1b2", "x == 'ab  '"},         // @A: letters only
      {"'abcd'", "'@K'", "z", "x == 'z   '"},             // @K: first key clears
      {"Space(4)", "'AA99'", "a1b234", "x == 'ab23'"},     // A letters, 9 digits; full, it is left
      {"Space(3)", "'NNN'", "a_1", "x == 'a1 '"},          // N: letters and digits
      {"Space(3)", "'XXX'", "_-!", "x == '_-!'"},
      {"Space(3)", "'!!!'", "ab1", "x == 'AB1'"},
      {"Space(3)", "'###'", "1 -", "x == '1 -'"},
      {"Space(1)", "'Y'", "x y", "x == 'Y'"},              // Y: Y/N only
      {"Space(1)", "'L'", "t", "x == 'T'"},
      {"Space(6)", "'@R 99-99-99'", "123456", "x == '123456'"},  // @R literals inserted
      {"'ab-cd'", "'XX-XX'", "1234", "x == '12-34'"},      // a literal stands in its place
      {"Space(20)", "'@S5'", "abcdefgh", "x == 'abcdefgh' + Space(12)"},  // @S scrolls
      {"0", "'999'", "42", "x == 42"},                     // numbers: the first digit clears
      {"12.5", "'999.99'", "3.25", "x == 3.25"},           // "." moves to the decimals
      {"7", "'9999'", "-12", "x == -12"},
      {"0", "'$999'", "5", "x == 5"},
      {"0", "'@E 999.99'", "1,5", "x == 1.5"},             // @E: comma as the point
      {"1234", "'@Z 9999'", "9", "x == 9"},
      {"0", "'@B 999'", "12", "x == 12"},
      {"0", "'@( 999'", "-5", "x == -5"},
      {"0", "'@C 999'", "5", "x == 5"},
      {"0", "'@X 999'", "5", "x == 5"},
      {"CToD('')", "NIL", "122524", "DToC(x) == '12/25/24'"},
      {"CToD('')", "'@D'", "010203", "DToC(x) == '01/02/03'"},
      {".F.", "NIL", "y", "x"},
      {".T.", "'Y'", "n", "!x"},
      {"'ab  '", "'@!S2'", "cdef", "x == 'CDEF'"},
      {"'abc'", "'@Q'", "z", "x == 'zbc'"},                 // unknown functions are ignored
  };
  for (const EditCase& c : cases) {
    xrt::gt::clearKeys();
    eval(std::string("x := ") + c.start);
    readX(c.picture, c.typed);
    EXPECT_TRUE(eval(c.expect).asLogical()) << c.start << " " << c.picture << " typed " << c.typed << ": x is "
                                            << str("hb_ValToStr(x)");
  }
}

TEST_F(Get, ShownThroughItsPicture) {
  eval("x := 1234.5");
  feed("");
  keys({K_ESC});
  eval("ReadModal({GetNew(3, 1, MemvarBlock('x'), 'x', '@E 9,999.99')})");
  EXPECT_EQ(text(3, 1, 8), "1.234,50");
  eval("x := 'abcdefghij'");
  keys({K_ESC});
  eval("ReadModal({GetNew(4, 1, MemvarBlock('x'), 'x', '@S4')})");
  EXPECT_EQ(text(4, 1, 5), "abcd ");
  // The enhanced colour while editing, the unselected colour after.
  eval("SetColor('W/B,GR+/R,,,BG/N')");
  eval("x := 'ab'");
  feed("z");
  eval("GetList := {GetNew(5, 1, MemvarBlock('x'), 'x')}");
  eval("GetList[1]:setFocus()");
  EXPECT_EQ(attr(5, 1), 0x4E);
  eval("GetList[1]:killFocus()");
  EXPECT_EQ(attr(5, 1), 0x03);
}

TEST_F(Get, EditingKeys) {
  eval("x := 'abcdef'");
  // Home, Del, End, Backspace, Insert mode, Ctrl+Y.
  readX("NIL", "", {K_DEL, K_END, K_BS, K_HOME, K_INS, 'Z', K_INS, K_ENTER});
  EXPECT_EQ(str("x"), "Zbcde ");
  eval("x := 'abcdef'");
  readX("NIL", "", {K_LEFT, 'q', K_CTRL_Y, K_ENTER});
  EXPECT_EQ(str("x"), "q     ");
  // Esc undoes and ends the READ without an update.
  eval("x := 'abc'");
  readX("NIL", "zz", {K_ESC});
  EXPECT_EQ(str("x"), "abc");
  EXPECT_FALSE(eval("Updated()").asLogical());
  EXPECT_EQ(num("ReadKey()"), 12);
  // The cursor methods straight on the object.
  eval("x := 'one two'");
  eval("o := GetNew(6, 0, MemvarBlock('x'), 'x')");
  eval("o:setFocus()");
  eval("o:wordRight()");
  EXPECT_EQ(num("o:pos"), 5);
  eval("o:delWordRight()");
  EXPECT_EQ(str("o:buffer"), "one    ");
  eval("o:undo()");
  eval("o:end()");
  EXPECT_EQ(num("o:pos"), 7);
  eval("o:overStrike('X')");
  EXPECT_TRUE(eval("o:typeOut").asLogical());
  EXPECT_EQ(str("o:untransform()"), "one twX");
  eval("o:killFocus()");
}

TEST_F(Get, ReadMovesBetweenGets) {
  eval("x := Space(3)");
  eval("y := Space(3)");
  const char* read = "ReadModal({GetNew(1,0,MemvarBlock('x'),'x'), GetNew(2,0,MemvarBlock('y'),'y')})";
  // Down to the second, Up back, a full field moves on by itself.
  feed("");
  keys({K_DOWN, 'b', K_UP, 'a', 'a', 'a', 'c', K_ENTER});
  eval(read);
  EXPECT_EQ(str("x"), "aaa");
  EXPECT_EQ(str("y"), "c  ");
  // PgDn and Ctrl+W end the READ at once; Esc ends it too.
  keys({'q', K_PGDN});
  eval(read);
  EXPECT_EQ(str("x"), "qaa");
  keys({K_DOWN, 'w', K_CTRL_W});
  eval(read);
  EXPECT_EQ(str("y"), "w  ");
  // With SET CONFIRM ON a full field waits for Enter.
  eval("Set(27, .T.)");
  keys({'1', '2', '3', '4', K_ENTER, 'z', K_ENTER});
  eval(read);
  EXPECT_EQ(str("x"), "123");
  EXPECT_EQ(str("y"), "z  ");
}

TEST_F(Get, WhenValidAndRange) {
  eval("x := 0");
  eval("y := 0");
  // VALID refuses 5: the GET is not left until the value passes.
  eval("o := GetNew(1, 0, MemvarBlock('x'), 'x', '99')");
  eval("o:postBlock := {|g| x != 5}");
  feed("5");
  keys({K_ENTER, K_BS, K_BS});
  feed("7");
  keys({K_ENTER});
  eval("ReadModal({o})");
  EXPECT_EQ(num("x"), 7);
  // WHEN .F. skips the GET.
  eval("o := GetNew(1, 0, MemvarBlock('x'), 'x', '99')");
  eval("o:preBlock := {|| .F.}");
  eval("p := GetNew(2, 0, MemvarBlock('y'), 'y', '99')");
  feed("3");
  keys({K_ENTER});
  eval("ReadModal({o, p})");
  EXPECT_EQ(num("x"), 7);
  EXPECT_EQ(num("y"), 3);
  // RANGE: the message on the scoreboard, the value refused.
  eval("o := GetNew(1, 0, MemvarBlock('x'), 'x', '99')");
  eval("o:postBlock := {|| {|g| RangeCheck(g,, 1, 10)}}");
  feed("50");  // a full field is left without Enter
  eval("ReadModal({o})");  // the input ends while the range message waits
  EXPECT_EQ(num("x"), 50);
  EXPECT_EQ(line(0), std::string(60, ' ') + "Range: 1 - 10");
  // A key takes the message away; a value in the range passes.
  eval("o := GetNew(1, 0, MemvarBlock('x'), 'x', '99')");
  eval("o:postBlock := {|| {|g| RangeCheck(g,, 1, 10)}}");
  feed("50");
  keys({K_CTRL_Y});
  feed("8");
  keys({K_ENTER});
  eval("ReadModal({o})");
  EXPECT_EQ(num("x"), 8);
  EXPECT_EQ(line(0), "");
}

TEST_F(Get, BadInputStaysContained) {
  // A GET far outside the screen is clipped; nothing is written past it.
  eval("x := 'abc'");
  keys({'z', K_ENTER});
  eval("ReadModal({GetNew(500, 9000, MemvarBlock('x'), 'x')})");
  EXPECT_EQ(str("x"), "zbc");
  keys({'q', K_ENTER});
  eval("ReadModal({GetNew(-3, -7, MemvarBlock('x'), 'x')})");
  EXPECT_EQ(str("x"), "qbc");
  // A VALID that answers a number raises an argument error.
  eval("o := GetNew(1, 0, MemvarBlock('x'), 'x')");
  eval("o:postBlock := {|| 42}");
  keys({K_ENTER});
  EXPECT_ANY_THROW(eval("ReadModal({o})"));
  // A VALID block that fails with an error leaves through the error.
  eval("o := GetNew(1, 0, MemvarBlock('x'), 'x')");
  eval("o:postBlock := {|| 1 + 'a'}");
  keys({K_ENTER});
  EXPECT_ANY_THROW(eval("ReadModal({o})"));
  // A key action that kills the READ ends it.
  eval("SetKey(-1, {|| __KillRead()})");
  keys({-1, 'z'});
  eval("x := 'abc'");
  eval("ReadModal({GetNew(1, 0, MemvarBlock('x'), 'x')})");
  EXPECT_EQ(str("x"), "abc");
  eval("SetKey(-1, NIL)");
  xrt::gt::clearKeys();
  // Ten thousand GETs, most off the screen.
  eval("aG := Array(10000)");
  eval("AEval(aG, {|g, i| aG[i] := GetNew(i % 30, 0, MemvarBlock('x'), 'x')})");
  keys({K_PGDN});
  EXPECT_FALSE(eval("ReadModal(aG)").asLogical());
  // A memo and an array in a GET are shown, not edited.
  eval("x := {1}");
  keys({'z', K_ENTER});
  eval("ReadModal({GetNew(1, 0, MemvarBlock('x'), 'x')})");
  EXPECT_TRUE(eval("ValType(x) == 'A'").asLogical());
}

}  // namespace

namespace {

TEST_F(Get, ReadStateFunctions) {
  eval("__MvPublic('aLog')");
  eval("aLog := {}");
  eval("x := 'ab'");
  eval("y := {10, 20}");
  // A format block runs before the READ; READVAR and GETACTIVE name the
  // GET being read; __GETA edits an array element.
  eval("__SetFormat({|| AAdd(aLog, 'format')})");
  eval("SetKey(-1, {|p, l, v| AAdd(aLog, v), AAdd(aLog, GetActive():name)})");
  keys({-1, K_ENTER, '7', K_ENTER});
  eval("g := __GetA({|| y}, 'y', '99', NIL, NIL, {2})");
  eval("g:row := 2");
  eval("ReadModal({GetNew(1, 0, MemvarBlock('x'), 'x'), g})");
  EXPECT_EQ(str("aLog[1]"), "format");
  EXPECT_EQ(str("aLog[2]"), "X");
  EXPECT_EQ(str("aLog[3]"), "x");
  EXPECT_EQ(num("y[2]"), 7);
  EXPECT_TRUE(eval("Updated()").asLogical());
  EXPECT_TRUE(eval("ValType(ReadFormat()) == 'B'").asLogical());
  eval("__SetFormat(NIL)");
  eval("SetKey(-1, NIL)");
  // With READEXIT on, Up at the first GET ends the READ.
  EXPECT_FALSE(eval("ReadExit(.T.)").asLogical());
  keys({K_UP, 'z'});
  eval("ReadModal({GetNew(1, 0, MemvarBlock('x'), 'x')})");
  EXPECT_EQ(str("x"), "ab");
  EXPECT_EQ(num("ReadKey()"), 4);
  eval("ReadExit(.F.)");
  xrt::gt::clearKeys();
  // READKILL ends a READ from inside; GETREADER and GETAPPLYKEY work alone.
  eval("o := GetNew(1, 0, MemvarBlock('x'), 'x')");
  eval("o:reader := {|g| GetApplyKey(g, 13), ReadKill(.T.)}");
  keys({'z'});
  eval("ReadModal({o, GetNew(2, 0, MemvarBlock('y'), 'y')})");
  EXPECT_EQ(num("NextKey()"), 'z');  // the second GET was never read
  EXPECT_FALSE(eval("ReadKill()").asLogical());  // the flag belongs to the READ it ended
  xrt::gt::clearKeys();
  eval("o := GetNew(1, 0, MemvarBlock('x'), 'x')");
  keys({'q', K_ENTER});
  eval("GetReader(o)");
  EXPECT_EQ(str("x"), "qb");
  EXPECT_FALSE(eval("ReadInsert()").asLogical());
}

}  // namespace
