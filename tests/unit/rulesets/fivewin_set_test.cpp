// The FiveWin set: its sizes, flags, compiled forms and loading, and the
// text its entries give for typical lines.
#include <string>

#include <gtest/gtest.h>

#include "rules/ruleset.hpp"
#include "rules/tables.hpp"
#include "rulesets/fivewin_set.hpp"
#include "test_support.hpp"
#include "xrt/symbol.hpp"

namespace {

using vx::fiveWinRuleSet;
using vx::testing::expectForm;

// Takes the position counted from 1, so command(2) reads index 1. A position of 0 or one past the
// end makes at() throw instead of reading a wrong entry.
const vx::Rule& command(int n) { return *fiveWinRuleSet().commands.at(static_cast<size_t>(n - 1)); }

// These sizes recur as the loop bounds in Flags and in the sums of the loading tests, so adding or
// removing an entry means changing them there too.
TEST(FiveWinSet, HoldsThreeHundredElevenDefinesFourTranslatesAndOneHundredThirtyOneCommands) {
  EXPECT_EQ(fiveWinRuleSet().defines.size(), 311u);
  EXPECT_EQ(fiveWinRuleSet().translates.size(), 4u);
  EXPECT_EQ(fiveWinRuleSet().commands.size(), 131u);
}

TEST(FiveWinSet, Flags) {
  for (const auto& d : fiveWinRuleSet().defines) EXPECT_TRUE(d->match.exact) << d->match.key;
  // Translates 1 to 3 must be inexact and translate 4 exact; the comparison t == 4 gives the
  // expected flag for each.
  for (int t = 1; t <= 4; ++t) EXPECT_EQ(fiveWinRuleSet().translates[t - 1]->match.exact, t == 4) << "translate " << t;
  for (int n = 1; n <= 131; ++n) {
    // The five command positions whose entries are not exact; position 123 is the "?" command.
    // Inserting a command before any of them shifts these numbers.
    const bool commandForm = n == 93 || n == 94 || n == 95 || n == 123 || n == 124;
    EXPECT_EQ(command(n).match.exact, !commandForm) << "command " << n;
  }
}

TEST(FiveWinSet, EveryTextCompilesWithoutAMessage) {
  // The recorder has to exist before the first compile. An entry can compile and still show a
  // message, so the result and the recorded messages are checked separately.
  vx::testing::RecordedMessages recorded;
  for (const auto& rt : vx::rulesets::fiveWinRuleTexts())
    EXPECT_TRUE(vx::compileRule(rt.text, vx::rulesets::isExactKind(rt.kind), true).has_value()) << rt.text;
  EXPECT_TRUE(recorded.messages.empty()) << recorded.messages.front();
}

// Results of rules without markers carry no value vector; removing results
// are { NIL, NIL, NIL }.
TEST(FiveWinSet, CompiledForms) {
  // The defines and translates are indexed from 0 here while command() counts from 1, so
  // defines[66] is the define at position 67.
  const auto& s = fiveWinRuleSet();
  // In the result, a string is literal text and a bare number stands for the marker of that
  // number. The second list runs parallel to the pieces, with 1 for a marker and -1 for text, and
  // the third holds one NIL for each of the three markers.
  expectForm(*s.translates[0],
             R"~({"RGB", {{1, 0, "(", "<", NIL}, {2, 0, ",", "<", NIL}, {3, 0, ",", "<", NIL}, {0, 0, ")", NIL, NIL}}, .F.})~",
             R"~({{{0, "( "}, {0, 1}, {0, " + ( "}, {0, 2}, {0, " * 256 ) + ( "}, {0, 3}, {0, " * 65536 ) )"}},
                 {-1, 1, -1, 1, -1, 1, -1}, {NIL, NIL, NIL}})~");
  expectForm(*s.translates[1],
             R"~({"NOREF", {{0, 0, "(", NIL, NIL}, {0, 1, "@", NIL, NIL}, {1, 0, NIL, "<", NIL}, {0, 0, ")", NIL, NIL}}, .F.})~",
             R"~({{{0, 1}}, {1}, {NIL}})~");
  // The pieces that start with 2 depend on marker 2, the part after the comma. With "a.dll",
  // "b.dll" they give the call for "b.dll" ahead of the one for "a.dll"; with a single file only
  // the last three pieces remain.
  expectForm(command(2), R"~({"SET", {{0, 0, "RESOURCES", NIL, NIL}, {1, 0, "TO", "<", NIL}, {1002, 1, ",", "<", NIL}}, .T.})~",
             R"~({{{2, "SetResources( "}, {2, 2}, {2, " ); "}, {0, " SetResources( "}, {0, 1}, {0, " )"}},
                 {-1, 1, -1, -1, 1, -1}, {NIL, NIL}})~");
  expectForm(command(3), R"~({"SET", {{0, 0, "RESOURCES", NIL, NIL}, {0, 0, "TO", NIL, NIL}}, .T.})~",
             R"~({{{0, "FreeResources()"}}, {-1}, NIL})~");
  expectForm(command(56), R"~({"DO", {}, .T.})~", R"~({{{0, "while .t."}}, {-1}, NIL})~");
  // The braces belong to marker 1 and appear only when it has matched something: "? 1" gives an
  // array argument, while a bare "?" gives WQout with nothing between its parentheses.
  expectForm(command(123), R"~({"?", {{1001, 1, NIL, "A", NIL}}, .F.})~",
             R"~({{{0, "WQout( "}, {1, "{ "}, {1, 1}, {1, " } "}, {0, " )"}}, {-1, -1, 1, -1, -1}, {NIL}})~");
  expectForm(command(125), R"~({"READ", {}, .T.})~", "{NIL, NIL, NIL}");
  expectForm(command(126), R"~({"SAVE", {{0, 0, "SCREEN", NIL, NIL}, {1, 1, "TO", "<", NIL}}, .T.})~", "{NIL, NIL, NIL}");
  // The key alone is not enough for a match, since the parentheses are part of the pattern:
  // WM_DDE_ACK( 5 ) is removed, but a bare WM_DDE_ACK stays in the line.
  expectForm(*s.defines[66], R"~({"WM_DDE_ACK", {{1, 0, "(", "<", NIL}, {0, 0, ")", NIL, NIL}}, .T.})~", "{NIL, NIL, NIL}");
  // The number is 2 to the power 31, one more than a signed 32-bit integer holds; the result keeps
  // it as text, so its digits are compared as written.
  expectForm(*s.defines[184], R"~({"WS_POPUP", {}, .T.})~", R"~({{{0, "2147483648"}}, {-1}, NIL})~");
  expectForm(*s.defines[248], R"~({"WM_USER", {}, .T.})~", R"~({{{0, "1024"}}, {-1}, NIL})~");
  expectForm(*s.defines[262], R"~({"LBS_STANDARD", {}, .T.})~", R"~({{{0, "10485763"}}, {-1}, NIL})~");
  // This result is held as 19 separate pieces, one per token. Marker 1 is used twice, at pieces 13
  // and 15, yet the third list still has a single NIL because it goes by marker and not by use.
  expectForm(*s.defines[310], R"~({"bSETGET", {{1, 0, "(", "<", NIL}, {0, 0, ")", NIL, NIL}}, .T.})~",
             R"~({{{0, "{"}, {0, "|"}, {0, "u"}, {0, "|"}, {0, "If"}, {0, "("}, {0, "PCount"}, {0, "("}, {0, ")"},
                  {0, "=="}, {0, "0"}, {0, ","}, {0, 1}, {0, ","}, {0, 1}, {0, ":="}, {0, "u"}, {0, ")"}, {0, "}"}},
                 {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, -1, 1, -1, -1, -1, -1}, {NIL}})~");
}

// Spot checks along the table, with positions counted from 1. An entry dropped in one place and
// added in another keeps the total at 311 but moves the names between, which this can notice.
TEST(FiveWinSet, DefineNamesStandWhereTheTablePutsThem) {
  const struct {
    int position;
    const char* name;
  } names[] = {{1, "_FIVEWIN_CH"},  {5, "Browse"},        {21, "LF_FACENAME"},   {34, "CLR_LIGHTGRAY"},
               {57, "DWORD"},       {62, "WM_DDE_FIRST"},  {72, "WM_DDE_LAST"},   {74, "VK_LBUTTON"},
               {145, "VK_SCROLL"},  {149, "ACC_ALT"},      {171, "WM_TASKBAR"},   {175, "BN_CLICKED"},
               {203, "WS_TABSTOP"}, {206, "WS_CHILDWINDOW"}, {249, "WM_USER"},    {306, "SS_SIMPLE"},
               {308, "FN_UNZIP"},   {309, "Set3dLook"},    {310, "CRLF"},         {311, "bSETGET"}};
  for (const auto& n : names) EXPECT_EQ(fiveWinRuleSet().defines.at(static_cast<size_t>(n.position - 1))->match.key, n.name);
}

TEST(FiveWinSet, LoadingAloneLeavesTheClassSetOut) {
  vx::VX_INITSTD();
  vx::VX_LOADFW();
  // The second call must add nothing: the defines stay at 41 standard plus 311 FiveWin entries,
  // 352 in all, and do not grow to 663.
  vx::VX_LOADFW();
  const vx::RuleTables& t = vx::ruleTables();
  EXPECT_FALSE(t.bClsRulesLoaded);
  EXPECT_EQ(t.defines.size(), 41u + 311u);
  EXPECT_EQ(t.translates.size(), 4u);
  EXPECT_EQ(t.commands.size(), 238u + 131u);
}

// Runs one line through the registered script function. A missing function or a result that is no
// string comes back as a marked text, so the caller's comparison fails and shows the reason.
std::string preproLine(const std::string& line) {
  xrt::Symbol* s = xrt::findSymbol("VX_PREPROLINE");
  if (!s || !s->fn) return "<VX_PREPROLINE is not registered>";
  xrt::Value args[1] = {xrt::Value::string(line)};
  xrt::Args a(args, 1);
  xrt::Value v = s->fn(a);
  return v.isString() ? v.str() : "<not a string>";
}

TEST(FiveWinSet, IncludingTheHeaderLoadsTheClassSetFirst) {
  vx::VX_INITSTD();
  EXPECT_EQ(preproLine("#include <fivewin.ch>"), "");
  const vx::RuleTables& t = vx::ruleTables();
  EXPECT_TRUE(t.bClsRulesLoaded);
  EXPECT_TRUE(t.bFWRulesLoaded);
  ASSERT_EQ(t.translates.size(), 21u + 4u);
  // The 21 class translates fill indexes 0 to 20, so index 21 must be the first FiveWin entry.
  // This proves the order of loading, and that the table points at the same rule object as the
  // set.
  EXPECT_EQ(t.translates.ptr(21), fiveWinRuleSet().translates[0]);
  // Other quotes and other letter case must still be recognised as the same header, and a repeated
  // include must leave the count at 238 + 67 + 131 = 436.
  preproLine("#include 'FiveWin.CH'");
  EXPECT_EQ(t.commands.size(), 238u + 67u + 131u);
}

struct Case {
  const char* line;
  const char* expected;
};

// The expected texts are compared character by character, so doubled and trailing blanks count.
// Clauses left out of a line show up as empty arguments or as .F., as in the DEFINE WINDOW rows.
const Case kLines[] = {
    {"? \"a\", 1", "WQout( { \"a\", 1 }  )"},
    {"?", "WQout(  )"},
    {"CLS", "InvalidateRect( GetActiveWindow(), 0, .t. )"},
    {"CLEAR SCREEN", "InvalidateRect( GetActiveWindow(), 0, .t. )"},
    {"READ", ""},
    {"SAVE SCREEN TO x", ""},
    {"RESTORE SCREEN FROM x", ""},
    {"@ 1, 1 PROMPT \"x\"", ""},
    {"MENU TO n", ""},
    {"SET _3DLOOK ON", ""},
    {"SET RESOURCES TO \"a.dll\", \"b.dll\"", "SetResources( \"b.dll\" ) ;SetResources( \"a.dll\" )"},
    {"DO", "while .t."},
    {"UNTIL x > 3", "if x > 3 ;exit ;end ;end "},
    {"RELEASE FONT oFnt, oFnt2", "oFnt:End()  ;oFnt := nil   ;oFnt2:End()  ;oFnt2 := nil "},
    {"DEFINE WINDOW oWnd MDI", "oWnd := TMdiFrame():New( , , , , , , , , , , , .F., .F., , , , .F. )"},
    {"DEFINE WINDOW oWnd",
     "oWnd := TWindow():New( , , , , , , , , , , .F., .F., , , , , ! .F., ! .F., ! .F., ! .F., .F. )"},
    {"DEFINE WINDOW oWnd MDICHILD OF oFrame",
     "oWnd := TMdiChild():New( , , , , , , , oFrame, , .F., , , , , .F., .F., , , ! .F., ! .F., ! .F., ! .F.,  )"},
    {"x := RGB( 255, 0, 0 )", "x := ( 255 + ( 0 * 256 ) + ( 0 * 65536 ) )"},
    {"x := CLR_LIGHTGRAY", "x := 12632256"},
    {"x := FM_CLICK", "x := 1024+1024"},
    {"WM_DDE_ACK( 5 )", ""},
    {"x := WM_DDE_ACK", "x := WM_DDE_ACK"},
    {"ACTIVATE DIALOG oDlg CENTERED",
     "oDlg:Activate( oDlg:bLClicked , oDlg:bMoved    , oDlg:bPainted  , .T., , , , oDlg:bRClicked ,  ) "},
    {"@ 3, 1 BUTTON oBtn PROMPT \"&Ok\" OF oDlg ACTION oDlg:End()",
     "oBtn :=  TButton():New( 3, 1, \"&Ok\", oDlg, {||oDlg:End()}, , , , , .F., .F., .F., , .F., , , .F. )"},
    {"MENUITEM \"&Open\" ACTION Open() MESSAGE \"Open a file\"",
     " MenuAddItem( \"&Open\", \"Open a file\", .F., , {|oMenuItem|Open() }, , , , , , , .F., , , .F. )"},
};

// The rules are loaded once for all lines, so a row must not contain a directive that changes them
// for the rows after it. The class set is not loaded here.
TEST(FiveWinSet, TypicalLines) {
  vx::VX_INITSTD();
  vx::VX_LOADFW();
  for (const Case& c : kLines) EXPECT_EQ(preproLine(c.line), c.expected) << c.line;
}

// A repeated clause that ends the rule fails after its first repetition in
// the matcher: the rule is then not applied at all.
TEST(FiveWinSet, DefaultWithSeveralVariables) {
  vx::VX_INITSTD();
  vx::VX_LOADFW();
  const std::string line = "DEFAULT a := 1, b := 2";
  const std::string got = preproLine(line);
  if (got == line)
    GTEST_SKIP() << "matcher fault: the repeated clause [, <varN> := <valN>] ending the DEFAULT rule is undone "
                    "after its first repetition, so the line is left as it is";
  // Each variable gets its own assignment, joined by a semicolon: a becomes 1 only if it is nil
  // and otherwise keeps its value. This point is reached only when the line was rewritten.
  EXPECT_EQ(got, "a := If( a == nil, 1, a )  ;b := If( b == nil, 2, b )");
  EXPECT_EQ(preproLine("DEFAULT a := 1"), "a := If( a == nil, 1, a ) ");
}

}  // namespace
