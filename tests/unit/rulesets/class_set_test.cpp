// The class-syntax set: its sizes, keys, flags and compiled forms, its
// loading, and the class context its declarations leave in the tables.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pp/ppstate.hpp"
#include "rules/ruleset.hpp"
#include "rules/tables.hpp"
#include "rulesets/class_set.hpp"
#include "test_support.hpp"
#include "xrt/symbol.hpp"

namespace {

using vx::classRuleSet;
using vx::testing::expectForm;

// LoadingAppendsTheSharedEntriesOnce and KeysStandInTableOrder repeat these counts, so adding or
// dropping a rule means changing all three tests.
TEST(ClassSet, HoldsFortySevenDefinesTwentyOneTranslatesAndSixtySevenCommands) {
  EXPECT_EQ(classRuleSet().defines.size(), 47u);
  EXPECT_EQ(classRuleSet().translates.size(), 21u);
  EXPECT_EQ(classRuleSet().commands.size(), 67u);
}

// An exact entry does not accept a shortened key. The flag is the closing .T. of the match forms
// in CompiledForms.
TEST(ClassSet, EveryEntryIsExact) {
  for (const auto* table : {&classRuleSet().defines, &classRuleSet().translates, &classRuleSet().commands})
    for (const auto& r : *table) EXPECT_TRUE(r->match.exact) << r->match.key;
}

// Position matters as well as content: many entries share a key, and CompiledForms picks its
// entries by index. A failure prints the position counted from one, so translates[14], the "("
// entry, shows as 15.
TEST(ClassSet, KeysStandInTableOrder) {
  const std::vector<std::string> translates = {
      "__ERR", ")", "HBCLSCHOICE", "CREATE", "DECLMETH", ":", ":", "EXPORTED", "EXPORT", "VISIBLE", "HIDDEN",
      "PROTECTED", "CLASS", "CLASS", "(", "=", ",", "END", ":", ":", ":",
  };
  const std::vector<std::string> commands = {
      "CLASS", "VAR", "VAR", "VAR", "VAR", "VAR", "VAR", "METHOD", "EXPORT", "EXPORT", "PROTECT", "PROTECT",
      "HIDDE", "HIDDE", "CLASSVAR", "CLASSVAR", "DATA", "CLASSDATA", "CLASSMETHOD", "CONSTRUCTOR", "METHOD",
      "METHOD", "METHOD", "METHOD", "METHOD", "METHOD", "METHOD", "METHOD", "METHOD", "METHOD", "METHOD",
      "MESSAGE", "MESSAGE", "MESSAGE", "MESSAGE", "MESSAGE", "MESSAGE", "MESSAGE", "MESSAGE", "MESSAGE",
      "MESSAGE", "MESSAGE", "MESSAGE", "MESSAGE", "DELEGATE", "DELEGATE", "METHOD", "METHOD", "ACCESS", "ACCESS",
      "ACCESS", "ACCESS", "ASSIGN", "ASSIGN", "ASSIGN", "ON", "ERROR", "ERROR", "ENDCLASS", "METHOD", "METHOD",
      "METHOD", "METHOD", "METHOD", "DECLARED", "ACCESS", "ASSIGN",
  };
  // These two check the lists written above, not the set. The loops run to the length of the
  // lists, so a list cut short would leave the last entries of the set unchecked.
  ASSERT_EQ(translates.size(), 21u);
  ASSERT_EQ(commands.size(), 67u);
  for (size_t i = 0; i < translates.size(); ++i) EXPECT_EQ(classRuleSet().translates[i]->match.key, translates[i]) << i + 1;
  for (size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(classRuleSet().commands[i]->match.key, commands[i]) << i + 1;
}

TEST(ClassSet, EveryTextCompilesWithoutAMessage) {
  vx::testing::RecordedMessages recorded;
  for (const char* t : vx::rulesets::classTranslateTexts()) EXPECT_TRUE(vx::compileRule(t, true, true).has_value()) << t;
  for (const char* t : vx::rulesets::classCommandTexts()) EXPECT_TRUE(vx::compileRule(t, true, true).has_value()) << t;
  // front() is evaluated only when the expectation fails, which is when there is a message to
  // show.
  EXPECT_TRUE(recorded.messages.empty()) << recorded.messages.front();
}

// The first literal is the match side: key, markers, exact flag. The second is the result: its
// pieces, one number for each piece, and one slot for each marker. In these forms the number is -1
// for fixed text and 1 for a marker, so the lists must stay equally long. An entry with nothing to
// emit has NIL for all three.
TEST(ClassSet, CompiledForms) {
  const auto& s = classRuleSet();
  expectForm(*s.defines[0], R"~({"HB_CLASS_CH_", {}, .T.})~", "{NIL, NIL, NIL}");
  expectForm(*s.defines[8], R"~({"HB_MSGLISTALL", {}, .T.})~", R"~({{{0, "0"}}, {-1}, NIL})~");
  expectForm(*s.defines[13], R"~({"HB_OO_CLSTP_HIDDEN", {}, .T.})~", R"~({{{0, "4"}}, {-1}, NIL})~");
  expectForm(*s.defines[41], R"~({"__HB_CLS_PAR", {}, .T.})~", R"~({{{0, "__CLS_PARAM"}}, {-1}, NIL})~");
  expectForm(*s.defines[42], R"~({"__HB_CLS_NOINI", {}, .T.})~", R"~({{{0, ".F."}}, {-1}, NIL})~");
  // Seven pieces, seven numbers and three slots. The anchors "(" and "," stand in the same entry
  // as the marker they precede; the closing ")" has no marker and so is numbered 0.
  expectForm(*s.translates[2],
             R"~({"HBCLSCHOICE", {{1, 0, "(", "<", NIL}, {2, 0, ",", "<", NIL}, {3, 0, ",", "<", NIL},
                                  {0, 0, ")", NIL, NIL}}, .T.})~",
             R"~({{{0, "iif( "}, {0, 1}, {0, ", HB_OO_CLSTP_EXPORTED , iif( "}, {0, 2},
                  {0, ", HB_OO_CLSTP_PROTECTED, iif( "}, {0, 3}, {0, ", HB_OO_CLSTP_HIDDEN, nScope) ) )"}},
                 {-1, 1, -1, 1, -1, 1, -1}, {NIL, NIL, NIL}})~");
  expectForm(*s.translates[5], R"~({":", {{0, 0, "CLASS", NIL, NIL}}, .T.})~", "{NIL, NIL, NIL}");
  // Turns a class name with braces into a constructor call: after the key "(", "TPoint{ 1, 2 }"
  // becomes "TPoint():New( 1, 2  )". The list marker names "}" as its stop word, so the arguments
  // end before the brace that the last entry consumes.
  expectForm(*s.translates[14],
             R"~({"(", {{1, 0, NIL, "<", NIL}, {0, 0, "{", NIL, NIL}, {2, 1, NIL, "A", {"}"}},
                        {0, 0, "}", NIL, NIL}}, .T.})~",
             R"~({{{0, "( "}, {0, 1}, {0, "():New( "}, {0, 2}, {0, " )"}}, {-1, 1, -1, 1, -1}, {NIL, NIL}})~");
  expectForm(*s.commands[59], R"~({"METHOD", {{1, 0, NIL, "<", NIL}}, .T.})~",
             R"~({{{0, "METHOD "}, {0, 1}, {0, "                       _CLASS_MODE_"}}, {-1, 1, -1}, {NIL}})~");
  // The result is again a METHOD line. "METHOD Show CLASS TPoint" becomes "METHOD Show DECLCLASS
  // TPoint _CLASS_IMPLEMENTATION_", and that last word is what the command left behind by the
  // declaration of Show looks for.
  expectForm(*s.commands[60], R"~({"METHOD", {{1, 0, NIL, "<", NIL}, {2, 0, "CLASS", "<", NIL}}, .T.})~",
             R"~({{{0, "METHOD "}, {0, 1}, {0, " DECLCLASS "}, {0, 2}, {0, " _CLASS_IMPLEMENTATION_"}},
                 {-1, 1, -1, 1, -1}, {NIL, NIL}})~");
  // Marker 1, the class name, is emitted three times but needs one slot, so eight pieces go with
  // two slots. DECLMETH then joins class and method: TPoint and Show( ) end up as TPoint_Show( )
  // in the script below.
  expectForm(*s.commands[64], R"~({"DECLARED", {{1, 0, "METHOD", "<", NIL}, {2, 0, NIL, "<", NIL}}, .T.})~",
             R"~({{{0, "static function DECLMETH "}, {0, 1}, {0, " "}, {0, 2}, {0, " ; local Self AS CLASS "},
                  {0, 1}, {0, " := QSelf() AS CLASS "}, {0, 1}}, {-1, 1, -1, 1, -1, 1, -1, 1}, {NIL, NIL}})~");
}

// A second load must add nothing, and a reset must make the set loadable again. The class entries
// follow the 41 defines and 238 commands already there, which gives 88 and 305.
TEST(ClassSet, LoadingAppendsTheSharedEntriesOnce) {
  vx::VX_INITSTD();
  vx::VX_LOADCLASS();
  vx::VX_LOADCLASS();
  const vx::RuleTables& t = vx::ruleTables();
  ASSERT_EQ(t.defines.size(), 41u + 47u);
  ASSERT_EQ(t.translates.size(), 21u);
  ASSERT_EQ(t.commands.size(), 238u + 67u);
  // Pointers are compared, not contents: the tables share the set's own entries instead of holding
  // copies.
  for (size_t i = 0; i < 47; ++i) EXPECT_EQ(t.defines.ptr(41 + i), classRuleSet().defines[i]);
  for (size_t i = 0; i < 67; ++i) EXPECT_EQ(t.commands.ptr(238 + i), classRuleSet().commands[i]);
  // The reset has to forget that the class set was loaded as well as empty the table; otherwise
  // the next load would be taken for a repeat and the size would stay 0.
  vx::VX_INITSTD();
  EXPECT_EQ(t.translates.size(), 0u);
  vx::VX_LOADCLASS();
  EXPECT_EQ(t.translates.size(), 21u);
}

// VX_PREPROLINE(line) through the script-function table.
std::string preproLine(const std::string& line) {
  xrt::Symbol* s = xrt::findSymbol("VX_PREPROLINE");
  // A missing function or a result of another type comes back as a telling text, so the caller's
  // comparison fails readably instead of calling through a null pointer.
  if (!s || !s->fn) return "<VX_PREPROLINE is not registered>";
  xrt::Value args[1] = {xrt::Value::string(line)};
  xrt::Args a(args, 1);
  xrt::Value v = s->fn(a);
  return v.isString() ? v.str() : "<not a string>";
}

// The expected text is compared exactly, doubled blanks included. One source line may give several
// statements, joined by ";" in a single string.
struct Line {
  const char* text;
  const char* expected;
};

// One script's lines in order: each declaration leaves its context in the
// tables for the lines after it.
const Line kScript[] = {
    {"CREATE CLASS TPoint FROM TBase",
     "_HB_CLASS TPoint  ;function TPoint()  ;static s_oClass  ;local MetaClass,nScope := 1  ;if s_oClass == NIL  "
     ";s_oClass := IIF(.F.,  ,TClass():new( \"TPoint\" , __CLS_PARAM ( \"TBase\" ) ) )  ;EXTERNAL TBase "},
    {"DATA nX INIT 0",
     "_HB_MEMBER { nX }  ;s_oClass:AddMultiData( , 0, iif( .F., 1 , iif( .F., 2, iif( .F., 4, nScope) ) ) + "
     "iif( .F., 16, 0 ), {\"nX\"}, .F. )"},
    {"HIDDEN:", "nScope := 4"},
    {"METHOD Show",
     "_HB_MEMBER Show()  ;s_oClass:AddMethod( \"Show\", @TPoint_Show()  , iif( .F., 1 , iif( .F., 2, "
     "iif( .F., 4, nScope) ) ) + iif( .F., 8, 0 ) )"},
    {"METHOD Move( dx, dy ) CONSTRUCTOR",
     "_HB_MEMBER Move(dx, dy )  AS CLASS TPoint  ;s_oClass:AddMethod( \"Move\", @TPoint_Move()  , iif( .F., 1 , "
     "iif( .F., 2, iif( .F., 4, nScope) ) ) + iif( .T., 8, 0 ) )"},
    {"CLASS VAR nA INIT 1",
     "_HB_MEMBER { nA }  ;s_oClass:AddMultiClsData(, 1, iif( .F., 1 , iif( .F., 2, iif( .F., 4, nScope) ) ) + "
     "iif( .F., 16, 0 ) + iif( .F., 32, 0 ), {\"nA\"}, .F. )"},
    {"END CLASS", "s_oClass:Create()  ;endif  ;return s_oClass:Instance() AS CLASS TPoint  "},
    {"METHOD Show CLASS TPoint", "static function TPoint_Show()  ;local Self AS CLASS TPoint := QSelf() AS CLASS TPoint "},
    {"METHOD Move( dx, dy ) CLASS TPoint",
     "static function TPoint_Move(dx, dy )  ;local Self AS CLASS TPoint := QSelf() AS CLASS TPoint "},
    // A bare METHOD after ENDCLASS implements a method of the class declared last.
    {"METHOD Show", "static function TPoint_Show()  ;local Self AS CLASS TPoint := QSelf() AS CLASS TPoint "},
    {"METHOD Foo CLASS TPoint", "function Foo  ;local self := QSelf() "},
    {"METHOD Foo CLASS TNone", "function Foo  ;local self := QSelf() "},
    {"QOut( TPoint{ 1, 2 } )", "QOut( TPoint():New( 1, 2  ) )"},
    {"x := TPoint{ 1, 2 }", "x := TPoint{ 1, 2 }"},
    {"x := Super:Show()", "x := ::TBase:  Show()"},
    {"x := ::Super:Show()", "x := ::TBase: Show()"},
    {"x := Self:Super( TBase ):Show()", "x := Self:TBase:Show()"},
    // A literal needs a class name before its brace: an assignment is left alone.
    {"LOCAL a, b := {}, c := { 1 }", "LOCAL a, b := {}, c := { 1 }"},
};

// The lines share one set of tables and run in order, so a line that goes wrong early, such as the
// CREATE CLASS one, can make later ones fail too. Look at the first failure first.
TEST(ClassSet, DeclarationsAndImplementations) {
  vx::VX_INITSTD();
  vx::VX_LOADCLASS();
  std::string console;
  auto& st = vx::ppState();
  auto saved = st.consoleWrite;
  // The hook captures a local string by reference and must be put back before the function
  // returns. The loop uses EXPECT, which does not leave the function, so the restoring line is
  // reached even after a mismatch.
  st.consoleWrite = [&](std::string_view t) { console += t; };
  for (const Line& l : kScript) EXPECT_EQ(preproLine(l.text), l.expected) << l.text;
  st.consoleWrite = saved;
  // Just two lines report, both implementing Foo: first under a class that never declared it, then
  // under an unknown class. Each still yields a plain "function Foo".
  EXPECT_EQ(console,
            "\n#error Method \"Foo\" not declared in class: TPoint "
            "\n#error Class \"TNone\" not declared for method: Foo ");
}

// The METHOD command a declaration leaves behind for its implementation.
TEST(ClassSet, DeclarationEmitsTheImplementationCommand) {
  // Starting from fresh tables drops whatever the script above left in them, so the last entries
  // read below come from the two declarations.
  vx::VX_INITSTD();
  vx::VX_LOADCLASS();
  preproLine("CLASS TPoint");
  preproLine("METHOD Show");
  const vx::RuleTables& t = vx::ruleTables();
  // The appended command matches the method name in capitals but emits it as declared, "Show(".
  // Its result is a DECLARED METHOD line, which the set's own DECLARED entry then turns into the
  // function.
  expectForm(t.commands.at(t.commands.size() - 1),
             R"~({"METHOD", {{0, 0, "SHOW", NIL, NIL}, {0, 1, "(", NIL, NIL}, {1001, 2, NIL, "A", {"DECLCLASS"}},
                             {0, -1, ")", NIL, NIL}, {0, 1, "DECLCLASS", NIL, NIL}, {0, -1, "_CLASS_NAME_", NIL, NIL},
                             {0, 0, "_CLASS_IMPLEMENTATION_", NIL, NIL}}, .T.})~",
             R"~({{{0, "DECLARED METHOD _CLASS_NAME_ Show("}, {1, 1}, {0, ")"}}, {-1, 1, -1}, {NIL}})~");
  // The class set's translates end with ":" entries, so these two at the end were added by the
  // declarations, CLSMETH ahead of DECLCLASS.
  EXPECT_EQ(t.translates.at(t.translates.size() - 1).match.key, "DECLCLASS");
  EXPECT_EQ(t.translates.at(t.translates.size() - 2).match.key, "CLSMETH");
}

}  // namespace
