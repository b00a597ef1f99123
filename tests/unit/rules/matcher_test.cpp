/*
 * Runs statements through the rule matcher and compares the text it writes back, the entry it
 * chose, and the messages or traces it leaves. Rules reach the shared tables either by compiling
 * directives or, for shapes built by hand, from array literals; matchRule then takes a key token
 * and the text after it. On a match it replaces that text with the output and returns the entry's
 * position counted from 1; otherwise it returns 0. Later entries are tried before earlier ones, so
 * the order in which a test loads its rules decides which one wins.
 */
#include <gtest/gtest.h>

#include "pp/support.hpp"
#include "pp/tokenizer.hpp"
#include "rules/convert.hpp"
#include "rules/matcher.hpp"
#include "rulesets/array_literal.hpp"

namespace {

using vx::rulesets::formatArrayLiteral;
using vx::rulesets::parseArrayLiteral;

class Matcher : public vxtest::PpFixture {
 protected:
  // Applies the command table to a statement: the output, or "<none>".
  std::string command(const std::string& statement) {
    // The key is split off because matchRule takes it apart from the rest of the line, which it
    // overwrites in place. The first true demands that the rule use up the whole statement; the
    // second goes with the case-blind keys of commands.
    std::string tok;
    size_t n = vx::nextToken(statement, tok);
    std::string rest = statement.substr(n);
    int idx = vx::matchRule(tok, rest, vx::ruleTables().commands, true, true);
    lastIndex = idx;
    return idx ? rest : "<none>";
  }
  int lastIndex = 0;
};

// Entry 8 is tried first for a SAY line but has no PICTURE clause, so a line with PICTURE leaves
// text over and falls back to entry 7. There COLOR may come before PICTURE in the source, yet the
// output follows the order of the result. In the same way DOUBLE makes entry 6 fail and entry 5
// match.
TEST_F(Matcher, AtSayWithClausesInAnyOrder) {
  commands({
      "@ <row> , <col> => Scroll( <row>, <col>, <row> ) ; SetPos( <row>, <col> )",
      "@ <row> , <col> CLEAR => Scroll( <row>, <col> ) ; SetPos( <row>, <col> )",
      "@ <top> , <left> CLEAR TO <bottom> , <right> => Scroll( <top>, <left>, <bottom>, <right> ) ; SetPos( <top>, <left> )",
      "@ <top> , <left> , <bottom> , <right> BOX <string> [COLOR <color>] => DispBox( <top>, <left>, <bottom>, <right>, <string> [, <color>] )",
      "@ <top> , <left> TO <bottom> , <right> [DOUBLE] [COLOR <color>] => DispBox( <top>, <left>, <bottom>, <right>, 2 [, <color>] )",
      "@ <top> , <left> TO <bottom> , <right> [COLOR <color>] => DispBox( <top>, <left>, <bottom>, <right>, 1 [, <color>] )",
      "@ <row> , <col> SAY <exp> [PICTURE <pic>] [COLOR <color>] => DevPos( <row>, <col> ) ; DevOutPict( <exp>, <pic> [, <color>] )",
      "@ <row> , <col> SAY <exp> [COLOR <color>] => DevPos( <row>, <col> ) ; DevOut( <exp> [, <color>] )",
  });
  // The compiled form of the SAY ... PICTURE entry.
  const auto& t = vx::ruleTables().commands;
  // at() counts from 0, so at(6) is the rule that matchRule reports as 7. COLOR carries 1005
  // because its marker sits in a bracketed clause of the result; PICTURE's does not and stays 4.
  EXPECT_EQ(formatArrayLiteral(vx::ruleEntryToArray(t.at(6).match)),
            formatArrayLiteral(parseArrayLiteral(
                R"x({ "@", { {1, 0, NIL, "<", NIL}, {2, 0, ",", "<", NIL}, {3, 0, "SAY", "<", NIL},
                            {4, 1, "PICTURE", "<", NIL}, {1005, 1, "COLOR", "<", NIL} }, .F. })x")));
  struct Case {
    const char* line;
    const char* want;
    int index;
  };
  const Case cases[] = {
      {"@ 1, 2 SAY \"x\" COLOR \"W/N\" PICTURE \"99\"", "DevPos( 1, 2 ) ; DevOutPict( \"x\", \"99\" , \"W/N\" )", 7},
      {"@ 1, 2 SAY \"x\" PICTURE \"99\"", "DevPos( 1, 2 ) ; DevOutPict( \"x\", \"99\" )", 7},
      {"@ 1, 2 SAY \"x\"", "DevPos( 1, 2 ) ; DevOut( \"x\" )", 8},
      {"@ 1, 2 SAY \"x\" COLOR \"W/N\"", "DevPos( 1, 2 ) ; DevOut( \"x\" , \"W/N\" )", 8},
      {"@ 1, 2", "Scroll( 1, 2, 1 ) ; SetPos( 1, 2 ) ", 1},
      {"@ 1, 2 CLEAR", "Scroll( 1, 2 ) ; SetPos( 1, 2 )", 2},
      {"@ 1, 2 TO 3, 4 DOUBLE", "DispBox( 1, 2, 3, 4, 2  )", 5},
      {"@ 1, 2 TO 3, 4", "DispBox( 1, 2, 3, 4, 1  )", 6},
      {"@ 1, 2 SAY \"x\" FOO", "<none>", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(command(c.line), c.want) << c.line;
    EXPECT_EQ(lastIndex, c.index) << c.line;
  }
  // The unmatched SAY ... FOO line is among the cases, so failing to match must be silent.
  EXPECT_TRUE(messages.empty());
}

// Several commands have more than one entry, and what a rule leaves unmatched settles the choice.
// REPL name WITH "x" fits the last REPLACE rule, but adding FOR lOk leaves text that rule cannot
// take, so the DBEval form gets its turn.
TEST_F(Matcher, StandardCommandExamples) {
  commands({
      "ENDDO <*x*> => enddo",
      "ENDFOR [<*x*>] => next",
      "STORE <value> TO <var1> [, <varN>] => <var1> := [<varN> := ]<value>",
      "SET ECHO <*x*> =>",
      "SET EXACT <x: ON, OFF, &> => Set( _SET_EXACT, <(x)> )",
      "SET EXACT ( <x> ) => Set( _SET_EXACT, <x> )",
      "WAIT [<c>] => __Wait( <c> )",
      "WAIT [<c>] TO <var> => <var> := __Wait( <c> )",
      "SET RELATION TO => dbClearRel()",
      "SET RELATION [<add: ADDITIVE>] [TO <key1> INTO <(alias1)> [, [TO] <keyn> INTO <(aliasn)>]] => if ( !<.add.> ) ;    dbClearRel() ; end ; dbSetRelation( <(alias1)>, <{key1}>, <\"key1\"> ) [ ; dbSetRelation( <(aliasn)>, <{keyn}>, <\"keyn\"> )]",
      "REPLACE [<f1> WITH <x1> [, <fN> WITH <xN>]] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest: REST>] [ALL] => DBEval( {|| _FIELD-><f1> := <x1> [, _FIELD-><fN> := <xN>]}, <{for}>, <{while}>, <next>, <rec>, <.rest.> )",
      "REPLACE <f1> WITH <x1> [, <fN> WITH <xN>] => _FIELD-><f1> := <x1> [; _FIELD-><fN> := <xN>]",
      "SUM [<x1> [, <xN>] TO <var1> [, <varN>]] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest: REST>] [ALL] => <var1> := [<varN> := ] 0 ; DBEval( {|| <var1> := <var1> + <x1> [, <varN> := <varN> + <xN>]}, <{for}>, <{while}>, <next>, <rec>, <.rest.> )",
      "RUN <*cmd*> => __Run( #<cmd> )",
      "RUN := <exp> => ( run := <exp> )",
  });
  struct Case {
    const char* line;
    const char* want;
  };
  // Some lines probe where a marker ends. In WAIT TO x the optional <c> must not take TO, the next
  // anchor, so it stays empty. ENDDO fails because its marker is required, while ENDFOR succeeds
  // because its marker is optional. In set exac off the word EXACT is shortened to four letters,
  // and the output shows OFF, not off.
  const Case cases[] = {
      {"STORE 1 TO a, b, c", "a := b := c := 1"},
      {"STORE 1 TO a", "a := 1"},
      {"set exac off", "Set( _SET_EXACT, \"OFF\" ) "},
      {"SET EXACT (lOn)", "Set( _SET_EXACT, lOn )"},
      {"SET ECHO ON", " "},
      {"WAIT TO x", "x := __Wait(  ) "},
      {"WAIT \"Press\" TO x", "x := __Wait( \"Press\" ) "},
      {"WAIT", "__Wait(  )"},
      {"ENDDO", "<none>"},
      {"ENDFOR", "next"},
      {"ENDFOR i", "next "},
      // After a nested repeated clause the outer run is tried again.
      {"SET RELATION TO a INTO b ADDITIVE",
       "if ( !.T. ) ;    dbClearRel() ; end ; dbSetRelation( \"b\", {||a}, \"a\" ) "},
      {"SET RELATION TO", "dbClearRel()"},
      {"SET RELATION TO a INTO b",
       "if ( !.F. ) ;    dbClearRel() ; end ; dbSetRelation( \"b\", {||a}, \"a\" )  "},
      {"REPLACE a WITH 1, b WITH 2 FOR x > 1 .AND. y < 2 WHILE z",
       "DBEval( {|| _FIELD->a := 1 , _FIELD->b := 2}, {||x > 1 .AND. y < 2}, {||z}, , , .F. )"},
      {"REPL name WITH \"x\"", "_FIELD->name := \"x\" "},
      {"REPL name WITH \"x\" FOR lOk", "DBEval( {|| _FIELD->name := \"x\"}, {||lOk}, , , , .F. )"},
      {"SUM a, b TO x, y", "x := y :=  0 ; DBEval( {|| x := x + a , y := y + b}, , , , , .F. )"},
      {"RUN := 5", "( run := 5 ) "},
      {"RUN dir", "__Run( \"dir\" )"},
  };
  // The output is followed by the blanks of the last anchor read, as the
  // line preprocessor later trims.
  for (const auto& c : cases) EXPECT_EQ(command(c.line), c.want) << c.line;
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
}

// Unlike a command, a translate may match just the beginning of the text: 1 TO 2 is used up and ",
// 3" is kept after the output. A failed match must leave the text as it was.
TEST_F(Matcher, TranslateKeepsWhatFollows) {
  translates({"FOO <a> [TO <b>] => bar(<a>, <b>)"});
  std::string rest = " 1 TO 2, 3";
  EXPECT_EQ(vx::matchRule("FOO ", rest, vx::ruleTables().translates, false, true), 1);
  EXPECT_EQ(rest, "bar(1, 2) , 3");
  std::string lower = " 1";
  EXPECT_EQ(vx::matchRule("foo ", lower, vx::ruleTables().translates, false, true), 1);
  EXPECT_EQ(lower, "bar(1, )");
  std::string nokey = " 1";
  EXPECT_EQ(vx::matchRule("FO", nokey, vx::ruleTables().translates, false, true), 0);
  EXPECT_EQ(nokey, " 1");
}

TEST_F(Matcher, KeysAndEntryOrder) {
  commands({"CLOSE => first", "CLOSE => second", "DISPLAY => display", "XCOM => xcom"});
  EXPECT_EQ(command("CLOSE"), "second") << "a later entry is tried first";
  EXPECT_EQ(command("DISP"), "display");
  EXPECT_EQ(command("DIS"), "<none>") << "a key shorter than four characters must be whole";
  EXPECT_EQ(command("DISPLAYX"), "<none>");
  ASSERT_TRUE(vx::COMPILERULE("XONLY => exact", true, true));
  EXPECT_EQ(command("XONL"), "<none>") << "an exact key cannot be abbreviated";
  EXPECT_EQ(command("xonly"), "exact");
  // Whole keys and a key that may be written short under one head.
  vx::ruleTables().commands.clear();
  // HB_OOPS may be shortened and the other two may not, though all three begin with HB_O. HB_OO is
  // thus a short form of HB_OOPS alone, and HB_OO_ matches nothing because it is neither a prefix
  // of HB_OOPS nor a whole key.
  ASSERT_TRUE(vx::COMPILERULE("HB_OOPS => oops", true, false));
  ASSERT_TRUE(vx::COMPILERULE("HB_OO_A => a", true, true));
  ASSERT_TRUE(vx::COMPILERULE("HB_OO_B => b", true, true));
  const std::pair<const char*, const char*> heads[] = {
      {"HB_OO_A", "a"}, {"HB_OO_B", "b"}, {"HB_OO_C", "<none>"}, {"HB_OOP", "oops"}, {"HB_OO", "oops"}, {"HB_OO_", "<none>"},
  };
  for (const auto& [key, want] : heads) EXPECT_EQ(command(key), want) << key;
  vx::ruleTables().commands.remove(1);  // HB_OO_A: the later entries move down with their tags
  EXPECT_EQ(command("HB_OO_A"), "<none>");
  EXPECT_EQ(command("HB_OO_B"), "b");
  EXPECT_EQ(command("HB_OOPS"), "oops");
}

// Candidates scan the same expression under different stop words: a scan
// kept for one may stand for another only when it never met that word, nor
// was ended by its own.
TEST_F(Matcher, ScansUnderOtherStopWords) {
  struct Case {
    const char* older;
    const char* newer;  // tried first
    const char* line;
    const char* want;
  };
  // In the first case the newer rule scans <a> as f( 1 ) and fails on END; the older one needs a
  // new scan, because its <a> has to stop at the parenthesis. The third case goes the other way:
  // the newer rule stops at f and finds nothing for <c>, and the older one needs the full f( 1 ).
  const Case cases[] = {
      {"FOO <a> ( <b> ) END => call <a> <b>", "FOO <a> => plain <a>", "FOO f( 1 ) END", "call f 1"},
      {"FOO <a> ( <b> ) END => call <a> <b>", "FOO <a> => plain <a>", "FOO f( 1 )", "plain f( 1 )"},
      {"FOO <a> => plain <a>", "FOO <a> ( <b> ) <c> => three <a> <b> <c>", "FOO f( 1 )", "plain f( 1 )"},
      {"FOO <a> => plain <a>", "FOO <a> ( <b> ) <c> => three <a> <b> <c>", "FOO f( 1 ) 2", "three f 1 2"},
  };
  for (const Case& c : cases) {
    vx::ruleTables().commands.clear();
    commands({c.older, c.newer});
    // (The blanks after the output are those the last token read left.)
    std::string got = command(c.line);
    // For a string of blanks alone, npos + 1 wraps to 0 and the whole string is erased.
    got.erase(got.find_last_not_of(' ') + 1);
    EXPECT_EQ(got, c.want) << c.line;
  }
}

TEST_F(Matcher, NilAndEmptyMarkersBehaveAlike) {
  auto& t = vx::ruleTables().commands;
  // A rule without markers may carry NIL or an empty list in their place; either way it matches
  // the bare key and refuses extra text.
  for (const char* rule : {R"x({ "ONE", NIL, .F. })x", R"x({ "ONE", {}, .F. })x"}) {
    t.clear();
    auto m = vx::ruleEntryFromArray(parseArrayLiteral(rule));
    auto r = vx::resultEntryFromArray(parseArrayLiteral(R"x({ { {0, "one()"} }, {-1}, {} })x"));
    ASSERT_TRUE(m && r);
    t.append(vx::shareRule(vx::Rule{*m, *r}));
    EXPECT_EQ(command("ONE"), "one()") << rule;
    EXPECT_EQ(command("ONE x"), "<none>") << rule;
  }
}

TEST_F(Matcher, RestrictedPhraseAndRepeatableLiteral) {
  auto& t = vx::ruleTables().commands;
  auto add = [&](const char* rule, const char* result) {
    auto m = vx::ruleEntryFromArray(parseArrayLiteral(rule));
    auto r = vx::resultEntryFromArray(parseArrayLiteral(result));
    ASSERT_TRUE(m && r) << rule;
    t.append(vx::shareRule(vx::Rule{*m, *r}));
  };
  add(R"x({ "BTN", { {1, 1, NIL, ":", {"HELPID", "HELP ID"}} }, .T. })x", R"x({ { {0, "h("}, {0, 1}, {0, ")"} }, {-1, 3, -1}, {NIL} })x");
  EXPECT_EQ(command("BTN HELP ID"), "h(\"HELP ID\") ");
  EXPECT_EQ(command("BTN HELPID"), "h(\"HELPID\") ");
  t.clear();
  // The repeatable word ON opens the group and CLICK continues it. Two rounds collect f() and g()
  // under marker 1, and the result clause driven by that marker is written twice. With no round
  // the clause vanishes, leaving b().
  add(R"x({ "BTN", { {1000, 1, "ON", NIL, NIL}, {1001, -1, "CLICK", "<", NIL} }, .F. })x",
      R"x({ { {0, "b("}, {1, " on "}, {1, 1}, {0, ")"} }, {-1, -1, 1, -1}, {NIL} })x");
  EXPECT_EQ(command("BTN ON CLICK f() ON CLICK g()"), "b( on f() on g()) ");
  EXPECT_EQ(command("BTN"), "b()");
}

// The match ends at the closing parenthesis, so " + 1" stays behind the output. A name without its
// parenthesis is left alone, and with case folding off max does not match MAX.
TEST_F(Matcher, DefineWithParameters) {
  defines({"MAX(a,b) iif(a>b,a,b)"});
  std::string rest = "(1,2) + 1";
  EXPECT_EQ(vx::matchRule("MAX", rest, vx::ruleTables().defines, false, false), 1);
  EXPECT_EQ(rest, "iif(1>2,1,2) + 1");
  std::string alone = " + 1";
  EXPECT_EQ(vx::matchRule("MAX", alone, vx::ruleTables().defines, false, false), 0);
  std::string lower = "(1,2)";
  EXPECT_EQ(vx::matchRule("max", lower, vx::ruleTables().defines, false, false), 0);
}

TEST_F(Matcher, DebugTraceGoesToTheConsole) {
  commands({"STORE <value> TO <first> [, <next>] => <first> := [ <next> := ] <value>"});
  int waits = 0;
  // Stands in for the key press the trace waits for, so the test runs unattended and can count the
  // pauses.
  vx::ppState().waitKey = [&] { ++waits; };
  vx::ppState().bDebugMatch = true;
  EXPECT_EQ(command("STORE 1 TO a"), "a := 1");
  vx::ppState().bDebugMatch = false;
  EXPECT_NE(console.find("Matching Key: 'STORE' Line: 1 TO a"), std::string::npos) << console;
  EXPECT_NE(console.find("TRANSLATED to: a := 1"), std::string::npos);
  EXPECT_GT(waits, 0);
}

}  // namespace

namespace {

// One statement passes through both traced stages: the scanner shows the tokens it weighed and the
// expression it settled on, and the generator shows the finished output. The translation must come
// out correct with tracing on.
TEST_F(Matcher, ScannerAndGeneratorTraces) {
  commands({"STORE <value> TO <first> [, <next>] => <first> := [ <next> := ] <value>"});
  int waits = 0;
  vx::ppState().waitKey = [&] { ++waits; };
  vx::ppState().bDebugExp = true;
  vx::ppState().bDebugOut = true;
  EXPECT_EQ(command("STORE 1 TO a, b"), "a := b := 1");
  vx::ppState().bDebugExp = false;
  vx::ppState().bDebugOut = false;
  EXPECT_NE(console.find("1st. Level - Token: '1 ' Next: 'TO '"), std::string::npos) << console;
  EXPECT_NE(console.find("Exp = 1 "), std::string::npos);
  EXPECT_NE(console.find("*** OUT: a := b := 1"), std::string::npos);
  EXPECT_GT(waits, 0);
}

}  // namespace

namespace {

// The pattern has marker 1 but the result's slot list is empty, a shape built from arrays because
// compiled rules keep one slot per marker. The match still succeeds; the marker writes nothing and
// a message is reported.
TEST_F(Matcher, MarkerBeyondTheValueVectorIsReported) {
  auto m = vx::ruleEntryFromArray(parseArrayLiteral(R"x({ "BAD", { {1, 0, NIL, "<", NIL} }, .F. })x"));
  auto r = vx::resultEntryFromArray(parseArrayLiteral(R"x({ { {0, "bad("}, {0, 1}, {0, ")"} }, {-1, 1, -1}, {} })x"));
  ASSERT_TRUE(m && r);
  vx::ruleTables().commands.append(vx::shareRule(vx::Rule{*m, *r}));
  EXPECT_EQ(command("BAD 1"), "bad() ");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Unexpected case [5]");
}

}  // namespace
