// Lines through the line preprocessor with the built-in sets loaded: the
// cases whose results the sets are known by.
#include <string>

#include <gtest/gtest.h>

#include "pp/ppstate.hpp"
#include "rules/tables.hpp"
#include "test_support.hpp"
#include "xrt/symbol.hpp"

namespace {

enum class Rules { none, standard, runtime };

struct Case {
  Rules rules;
  const char* line;
  const char* expected;
};

// VX_PREPROLINE(line) through the script-function table.
bool preproLine(const std::string& line, std::string* out) {
  xrt::Symbol* s = xrt::findSymbol("VX_PREPROLINE");
  if (!s || !s->fn) return false;
  xrt::Value args[1] = {xrt::Value::string(line)};
  xrt::Args a(args, 1);
  xrt::Value v = s->fn(a);
  *out = v.isString() ? v.str() : "<not a string>";
  return true;
}

void load(Rules r) {
  if (r == Rules::none) {
    vx::VX_RESETRULES();
    return;
  }
  vx::VX_INITSTD();
  if (r == Rules::runtime) vx::VX_LOADRUN();
}

const Case kCases[] = {
    // No rules: nothing is rewritten.
    {Rules::none, "? 1", "? 1"},
    // ON/OFF settings: the word form quotes the word, the parenthesised form
    // passes the expression; the keyword may be cut to four letters.
    {Rules::standard, "SET EXACT ON", "Set( 1, \"ON\" ) "},
    {Rules::standard, "SET EXAC ON", "Set( 1, \"ON\" ) "},
    {Rules::standard, "set exac off", "Set( 1, \"OFF\" ) "},
    {Rules::standard, "SET EXACT (lOn)", "Set( 1, lOn )"},
    {Rules::standard, "STORE 0 TO a, b, c", "a := b := c := 0"},
    {Rules::standard, "STORE 1 TO a", "a := 1"},
    // REPLACE: the plain form, and the scoped form when a scope follows.
    {Rules::standard, "REPL name WITH \"x\"", "_FIELD->name := \"x\" "},
    {Rules::standard, "REPL name WITH \"x\" FOR lOk", "DBEval( {|| _FIELD->name := \"x\"}, {||lOk}, , , , .F. )"},
    {Rules::standard, "REPLACE a WITH 1, b WITH 2 FOR x > 1 .AND. y < 2 WHILE z",
     "DBEval( {|| _FIELD->a := 1 , _FIELD->b := 2}, {||x > 1 .AND. y < 2}, {||z}, , , .F. )"},
    // COPY: later entries are tried first and fall through to earlier ones.
    {Rules::standard, "COPY TO f", "__dbCopy( \"f\", {  }, , , , , .F.,  )"},
    {Rules::standard, "COPY TO f SDF", "__dbSDF( .T., \"f\", {  }, , , , , .F. )"},
    {Rules::standard, "COPY STRUCTURE EXTENDED TO f", "__dbCopyXStruct( \"f\" ) "},
    {Rules::standard, "SET COLOR TO", "SetColor( \"\" )"},
    {Rules::standard, "SET COLOUR TO W/B", "SetColor( \"W/B\" ) "},
    {Rules::standard, "CLEAR", "Scroll()  ;SetPos(0,0)  ;ReadKill(.T.)  ;GetList := {}"},
    {Rules::standard, "RUN := 5", "( run := 5 ) "},
    // The candidates tried before read "dir" as an anchor: its (absent)
    // trailing blank is what follows the output.
    {Rules::standard, "RUN dir", "__Run( \"dir\" )"},
    {Rules::standard, "! dir", "__Run( \"dir\" ) "},
    {Rules::standard, "? _SET_COUNT, _SET_CH", "QOut( 38 ) "},
    {Rules::standard, "x := _SET_CH", "x := "},
    {Rules::standard, "WAIT TO x", "x := __Wait(  ) "},
    {Rules::standard, "SET ECHO ON", ""},
    {Rules::standard, "ENDDO", "ENDDO"},
    {Rules::standard, "ENDFOR", "next"},
    {Rules::standard, "ENDFOR i", "next "},
    {Rules::standard, "SET RELATION TO a INTO b ADDITIVE",
     "if ( !.T. )  ;dbClearRel()  ;end  ;dbSetRelation( \"b\", {||a}, \"a\" ) "},
    {Rules::standard, "SUM a, b TO x, y", "x := y :=  0  ;DBEval( {|| x := x + a , y := y + b}, , , , , .F. )"},
    {Rules::standard, "@ 1, 2 SAY \"x\" COLOR \"W/N\" PICTURE \"99\"",
     "DevPos( 1, 2 )  ;DevOutPict( \"x\", \"99\" , \"W/N\" )"},
    {Rules::standard, "SET DATE BRITISH", "Set(4,if(__SetCentury(),\"dd/mm/yyyy\",\"dd/mm/yy\"))"},
    // Run-time statements.
    {Rules::runtime, "LOCAL n AS NUMERIC := 0", "VX_Locals( { \"n  := 0\" } ) "},
    // MEMVAR declares names; MEMVAR-> is an alias, not the declaration.
    {Rules::runtime, "MEMVAR a, b", ""},
    {Rules::runtime, "MEMVAR->priInit := \"y\"", "MEMVAR->priInit := \"y\""},
    {Rules::runtime, "FOR i = 1 TO 3", "VX__FOR i:=1~TO~3~STEP~"},
    {Rules::runtime, "FOR i := 1 TO 3", "VX__FOR i:=1~TO~3~STEP~"},
    {Rules::runtime, "FOR i := 1 TO 10 STEP 2", "VX__FOR i:=1~TO~10~STEP~2 "},
    {Rules::runtime, "RETURN", "VX_SetReturn(  )"},
    {Rules::runtime, "RETURN x + 1", "VX_SetReturn( x + 1 ) "},
    {Rules::runtime, "FUNCTION Sum( a, b )", "VX_PROC Sum  ;VX_LocalParams( { \"a\", \"b\" } )"},
    {Rules::runtime, "FUNCTION Sum()", "VX_PROC Sum"},
    {Rules::runtime, "FUNCTION Sum", "VX_PROC Sum "},
    {Rules::runtime, "EXIT PROCEDURE Bye", "VX_PROC_EXIT Bye "},
    {Rules::runtime, "EXIT", "VX__EXIT"},
    {Rules::runtime, "ENDIF comment", "VX__ENDIF "},
    {Rules::runtime, "NEXT i", "VX__NEXT "},
    {Rules::runtime, "DO report.PRG", "VX_Run( \"report\" + \".prg\" )"},
    {Rules::runtime, "ALERT(\"hi\")", "MessageBox( 0, xToStr( \"hi\" ), \"TInterpreter for Windows\", 0 )"},
    {Rules::runtime, "x := ALERT(\"hi\")", "x := ALERT(\"hi\")"},
    {Rules::runtime, "x := ::nTotal", "x := Self:nTotal"},
    {Rules::runtime, "DO WHILE x < 10", "VX__WHILE x < 10 "},
    {Rules::runtime, "ELSE", "VX__ELSE"},
    {Rules::runtime, "x := PROCLINE(1)", "x := VX_ProcLine( 1 )"},
    {Rules::runtime, "EXTERNAL foo", ""},
    {Rules::runtime, "PRIVATE a, b", "VX_Privates( { \"a\", \"b\" } ) "},
};

TEST(BuiltinSetLines, RewriteAsTheSetsDefine) {
  std::string probe;
  if (!preproLine("", &probe)) GTEST_SKIP() << "VX_PREPROLINE is not registered";
  vx::testing::RecordedMessages recorded;
  auto& st = vx::ppState();
  auto savedWait = st.waitKey;
  st.waitKey = [] {};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    load(c.rules);
    std::string out;
    ASSERT_TRUE(preproLine(c.line, &out));
    EXPECT_EQ(out, c.expected);
  }
  st.waitKey = savedWait;
  EXPECT_TRUE(recorded.messages.empty()) << recorded.messages.front();
  vx::VX_INITSTD();
}

}  // namespace
