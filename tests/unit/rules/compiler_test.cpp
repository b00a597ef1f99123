/*
 * Checks what the rule compiler makes of directive and define text, and what it reports when that
 * text is malformed. Tests of the compiled form turn a rule into an array, print it as a literal
 * and compare it with an expected literal put through the same printer. Error tests read the
 * fixture's messages, which pile up across compiles, so loops clear them before each case.
 * compileRule hands back the rule itself, while COMPILERULE appends to the shared tables, so tests
 * of failures there also check that the command table stayed empty.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "pp/support.hpp"
#include "rules/convert.hpp"
#include "rules/ruleset.hpp"
#include "rulesets/array_literal.hpp"
#include "xrt/error.hpp"

namespace {

using vx::rulesets::formatArrayLiteral;
using vx::rulesets::parseArrayLiteral;

class Compiler : public vxtest::PpFixture {};

std::string ruleForm(const vx::Rule& r) { return formatArrayLiteral(vx::ruleEntryToArray(r.match)); }
std::string resultForm(const vx::Rule& r) { return formatArrayLiteral(vx::resultEntryToArray(r.result)); }
// Parsing and printing the expected text again gives both sides one layout, so line breaks and
// indentation inside the raw literals cannot cause a mismatch.
std::string canonical(const char* literal) { return formatArrayLiteral(parseArrayLiteral(literal)); }

// A pattern entry reads {marker number, optional level, anchor, marker type, word list}, with
// number 0 for a bare word. Adding 1000 marks it repeatable: <next> in the STORE rule is 1003
// because the result uses it inside brackets, while <msg> in the WAIT rule is optional but stays
// 1. A level above 0 opens a group at that depth and a negative one continues it, so KEY A [B <x>
// [C] D] E gives 0, 1, 2, -1, 0.
TEST_F(Compiler, CompiledFormsOfDocumentedDirectives) {
  struct Case {
    const char* directive;
    const char* rule;
    const char* result;  // nullptr: not checked
  };
  // A result holds three lists: items, kinds and value slots. The first number of an item names
  // the marker whose repetitions drive its clause, and 0 means the item is written once. Kinds run
  // parallel to the items, with -1 for literal text and otherwise the way the marker is written,
  // so the third STORE item {3, 3} pairs with kind 1.
  const Case cases[] = {
      {"STORE <value> TO <first> [, <next>] => <first> := [ <next> := ] <value>",
       R"x({ "STORE", { {1, 0, NIL, "<", NIL}, {2, 0, "TO", "<", NIL}, {1003, 1, ",", "<", NIL} }, .F. })x",
       R"x({ { {0, 2}, {0, " := "}, {3, 3}, {3, " := "}, {0, 1} }, {1, -1, 1, -1, 1}, {NIL, NIL, NIL} })x"},
      {"WAIT [<msg>] TO <var> => <var> := __Wait( <msg> )",
       R"x({ "WAIT", { {1, 1, NIL, "<", {"TO"}}, {2, 0, "TO", "<", NIL} }, .F. })x", nullptr},
      {"SET EXACT <x:ON,OFF,&> => Set( _SET_EXACT, <(x)> )",
       R"x({ "SET", { {1, 0, "EXACT", ":", {"ON", "OFF", "&"}} }, .F. })x",
       R"x({ { {0, "Set( _SET_EXACT, "}, {0, 1}, {0, " )"} }, {-1, 4, -1}, {NIL} })x"},
      {"@ <r>, <c> SAY <s> [PICTURE <p>] [COLOR <k>] => DevPos( <r>, <c> ) ; DevOutPict( <s>, <p> [, <k>] )",
       R"x({ "@", { {1, 0, NIL, "<", NIL}, {2, 0, ",", "<", NIL}, {3, 0, "SAY", "<", NIL},
                   {4, 1, "PICTURE", "<", NIL}, {1005, 1, "COLOR", "<", NIL} }, .F. })x",
       R"x({ { {0, "DevPos( "}, {0, 1}, {0, ", "}, {0, 2}, {0, " ) ; DevOutPict( "}, {0, 3}, {0, ", "}, {0, 4},
              {5, " , "}, {5, 5}, {0, " )"} }, {-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1}, {NIL, NIL, NIL, NIL, NIL} })x"},
      {"FOO [<a>] <b> => f( <a> <b> )", R"x({ "FOO", { {1, 1, NIL, "<", NIL}, {2, 0, NIL, "<", NIL} }, .F. })x",
       R"x({ { {0, "f( "}, {0, 1}, {0, " "}, {0, 2}, {0, " )"} }, {-1, 1, -1, 1, -1}, {NIL, NIL} })x"},
      {"X <form> <for> => f(<{for}>)", R"x({ "X", { {1, 0, NIL, "<", NIL}, {2, 0, NIL, "<", NIL} }, .F. })x",
       R"x({ { {0, "f("}, {0, 1}, {0, ")"} }, {-1, 5, -1}, {NIL, NIL} })x"},
      {"IF .NOT. <x> => f(<x>)", R"x({ "IF", { {1, 0, "!", "<", NIL} }, .F. })x", nullptr},
      {"KEY A [B <x> [C] D] E => <x>",
       R"x({ "KEY", { {0, 0, "A", NIL, NIL}, {1, 1, "B", "<", NIL}, {0, 2, "C", NIL, NIL}, {0, -1, "D", NIL, NIL},
                     {0, 0, "E", NIL, NIL} }, .F. })x",
       nullptr},
      {"KEY [<a>] [<b>] => <a> <b>", R"x({ "KEY", { {1, 1, NIL, "<", NIL}, {2, 1, NIL, "<", NIL} }, .F. })x", nullptr},
      {"\\[ <x> => <x>", R"x({ "[", { {1, 0, NIL, "<", NIL} }, .F. })x", nullptr},
      // An empty result keeps one value slot per marker.
      {"ECHO <*x*> =>", R"x({ "ECHO", { {1, 0, NIL, "*", NIL} }, .F. })x", "{ NIL, NIL, {NIL} }"},
      {"FOO <a> [, <b>] =>", R"x({ "FOO", { {1, 0, NIL, "<", NIL}, {2, 1, ",", "<", NIL} }, .F. })x",
       "{ NIL, NIL, {NIL, NIL} }"},
      {"CLOSE <alias> => <alias>->( dbCloseArea() )", R"x({ "CLOSE", { {1, 0, NIL, "<", NIL} }, .F. })x",
       R"x({ { {0, 1}, {0, "->( dbCloseArea() )"} }, {1, -1}, {NIL} })x"},
      {"OPT <x:HELPID,HELP ID> [TO <(f)>] [<y,...>] => #<x> <\"f\"> <.y.> <-x->",
       R"x({ "OPT", { {1, 0, NIL, ":", {"HELPID", "HELP ID"}}, {2, 1, "TO", "(", NIL}, {3, 1, NIL, "A", {"TO"}} }, .F. })x",
       R"x({ { {0, 1}, {0, " "}, {0, 2}, {0, " "}, {0, 3}, {0, " "}, {0, 1} }, {2, -1, 3, -1, 6, -1, 0}, {NIL, NIL, NIL} })x"},
      {"REPLACE <f1> WITH <x1> [, <fN> WITH <xN>] => _FIELD-><f1> := <x1> [; _FIELD-><fN> := <xN>]",
       R"x({ "REPLACE", { {1, 0, NIL, "<", NIL}, {2, 0, "WITH", "<", NIL}, {1003, 1, ",", "<", NIL},
                         {1004, -1, "WITH", "<", NIL} }, .F. })x",
       R"x({ { {0, "_FIELD->"}, {0, 1}, {0, " := "}, {0, 2}, {3, " ; _FIELD->"}, {3, 3}, {3, " := "}, {3, 4} },
            {-1, 1, -1, 1, -1, 1, -1, 1}, {NIL, NIL, NIL, NIL} })x"},
      {"SUM [<x1> [, <xN>] TO <var1> [, <varN>]] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] "
       "[<rest: REST>] [ALL] => <var1> := [<varN> := ] 0 ; DBEval( {|| <var1> := <var1> + <x1> [, <varN> := <varN> + "
       "<xN>]}, <{for}>, <{while}>, <next>, <rec>, <.rest.> )",
       R"x({ "SUM", { {1, 1, NIL, "<", {"FOR", "WHILE", "NEXT", "RECORD", "REST", "ALL"}}, {1002, 2, ",", "<", NIL},
                     {3, -1, "TO", "<", NIL}, {1004, 2, ",", "<", NIL}, {5, 1, "FOR", "<", NIL}, {6, 1, "WHILE", "<", NIL},
                     {7, 1, "NEXT", "<", NIL}, {8, 1, "RECORD", "<", NIL}, {9, 1, NIL, ":", {"REST"}},
                     {0, 1, "ALL", NIL, NIL} }, .F. })x",
       nullptr},
      {"SET RELATION [<add: ADDITIVE>] [TO <key1> INTO <(alias1)> [, [TO] <keyn> INTO <(aliasn)>]] => "
       "if ( !<.add.> ) ;    dbClearRel() ; end ; dbSetRelation( <(alias1)>, <{key1}>, <\"key1\"> ) "
       "[ ; dbSetRelation( <(aliasn)>, <{keyn}>, <\"keyn\"> )]",
       R"x({ "SET", { {0, 0, "RELATION", NIL, NIL}, {1, 1, NIL, ":", {"ADDITIVE"}}, {2, 1, "TO", "<", NIL},
                     {3, -1, "INTO", "(", NIL}, {0, 2, ",", NIL, NIL}, {1000, 3, "TO", NIL, NIL},
                     {1004, -2, NIL, "<", NIL}, {1005, -2, "INTO", "(", NIL} }, .F. })x",
       nullptr},
      {"E \\<x\\> <a> => a\\<b\\]", R"x({ "E", { {0, 0, "<", NIL, NIL}, {0, 0, "X", NIL, NIL}, {1, 0, ">", "<", NIL} }, .F. })x",
       R"x({ { {0, "a<b]"} }, {-1}, {NIL} })x"},
  };
  for (const auto& c : cases) {
    messages.clear();
    auto rule = vx::compileRule(c.directive, false);
    // A failed compile has no rule to dereference, so the test must stop here.
    ASSERT_TRUE(rule) << c.directive;
    EXPECT_EQ(ruleForm(*rule), canonical(c.rule)) << c.directive;
    if (c.result) {
      EXPECT_EQ(resultForm(*rule), canonical(c.result)) << c.directive;
    }
    EXPECT_TRUE(messages.empty()) << c.directive << ": " << (messages.empty() ? "" : messages[0]);
  }
}

// The second argument sets the rule's exact flag. Keys are folded to upper case by default, so foo
// becomes FOO, and false as the third argument keeps the spelling given.
TEST_F(Compiler, ExactFlagAndKeyCase) {
  auto x = vx::compileRule("foo <a> => bar", true);
  ASSERT_TRUE(x);
  EXPECT_TRUE(x->match.exact);
  EXPECT_EQ(x->match.key, "FOO");
  auto keep = vx::compileRule("foo <a> => bar", false, false);
  EXPECT_EQ(keep->match.key, "foo");
}

// <(f)> stands outside brackets in the pattern yet inside a bracketed clause of the result. The
// result decides: the marker becomes repeatable and optional, {1001, 1, ...}, and the conflict is
// noted in the trace file while the compile still succeeds. The trace is reset beforehand because
// the notice is read back from that file.
TEST_F(Compiler, MandatoryMarkerInRepeatableClauseBecomesOptional) {
  vx::resetTrace();
  auto rule = vx::compileRule("TYPE <(f)> => a( <(f)> ) [ ; b( <(f)> )]", false);
  ASSERT_TRUE(rule);
  EXPECT_EQ(ruleForm(*rule), canonical(R"x({ "TYPE", { {1001, 1, NIL, "(", NIL} }, .F. })x"));
  std::ifstream in(vx::kTraceFile);
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_NE(log.str().find("marked REPEATABLE but root #         1 is not OPTIONAL!"), std::string::npos) << log.str();
}

// These directives fail in the pattern, and COMPILERULE answers false with exactly one message.
// The message quotes the pattern text, which ends before the arrow if there is one: FOO <*a => x
// reports "<*a " with its trailing blank.
TEST_F(Compiler, PatternErrorsAppendNothing) {
  struct Case {
    const char* directive;
    const char* message;
  };
  const Case cases[] = {
      {"FOO <a> bar", "ERROR! Invalid translation format: <a> bar"},
      {"FOO <*a => x", "ERROR! Unblanced MP: '<*' at: <*a "},
      {"FOO <(a => x", "ERROR! Unbalanced MP: '<(' at: <(a "},
      {"FOO <a: X, Y => x", "ERROR! Unbalanced MP: '<' at: a: X, Y "},
      {"FOO <a => x", "ERROR! Unbalanced MP: '<' at: a "},
  };
  for (const auto& c : cases) {
    messages.clear();
    EXPECT_FALSE(vx::COMPILERULE(c.directive, true, false)) << c.directive;
    ASSERT_EQ(messages.size(), 1u) << c.directive;
    EXPECT_EQ(messages[0], c.message);
  }
  EXPECT_EQ(vx::ruleTables().commands.size(), 0u);
}

// Bracket errors abandon the compile by throwing instead of returning false. The cases are a
// pattern group left open, a clause nested inside a result clause, and a result clause left open.
TEST_F(Compiler, AbandonedCompilesBreakAndAppendNothing) {
  struct Case {
    const char* directive;
    const char* messageStart;
  };
  const Case cases[] = {
      {"FOO [<a> => x", "ERROR! Unclosed Optional group, nOptional =  -1 ["},
      {"FOO [<a>] => x [ <a> [ y ] ]", "ERROR! Nested repeatable RP.;[ y ] ]"},
      {"FOO [<a>] => x [ <a>", "ERROR! Internal logic failure, nOptional =   1 ["},
  };
  for (const auto& c : cases) {
    messages.clear();
    bool broke = false;
    try {
      vx::COMPILERULE(c.directive, true, false);
    } catch (const xrt::Break& b) {
      // Only a Break carrying NIL counts; one with another value leaves broke false and fails the
      // case.
      broke = b.value.isNil();
    }
    EXPECT_TRUE(broke) << c.directive;
    ASSERT_FALSE(messages.empty()) << c.directive;
    // A backward search from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(messages.back().rfind(c.messageStart, 0), 0u) << messages.back();
  }
  EXPECT_EQ(vx::ruleTables().commands.size(), 0u);
}

// Errors in the result are milder than errors in the pattern: the rule still compiles, with one
// message. The first seven cases leave a marker unclosed, and the other seven name b, which the
// pattern does not define.
TEST_F(Compiler, ResultMarkerErrorsSkipTheMarker) {
  struct Case {
    const char* directive;
    const char* message;
  };
  const Case cases[] = {
      {"FOO <a> => x <", "ERROR! Unbalanced RP: <"},
      {"FOO <a> => x <-a", "ERROR! Unbalanced RP <-"},
      {"FOO <a> => x #<a", "ERROR! Unbalanced RP: #<"},
      {"FOO <a> => x <\"a", "ERROR! Unbalanced RP: <\""},
      {"FOO <a> => x <(a", "ERROR! Unbalanced RP: <("},
      {"FOO <a> => x <{a", "ERROR! Unbalanced RP: <{"},
      {"FOO <a> => x <.a", "ERROR! Unbalanced RP: <."},
      {"FOO <a> => x <b>", "ERROR! Unrecognized RP: '<' : 'b'"},
      {"FOO <a> => x <-b->", "ERROR! Unrecognized RP: '<-' : b"},
      {"FOO <a> => x #<b>", "ERROR! Unrecognized RP: '#<' : b"},
      {"FOO <a> => x <\"b\">", "ERROR! Unrecognized RP: '<\"' : b"},
      {"FOO <a> => x <(b)>", "ERROR! Unrecognized RP: '<(' : b"},
      {"FOO <a> => x <{b}>", "ERROR! Unrecognized RP: '<{' : b"},
      {"FOO <a> => x <.b.>", "ERROR! Unrecognized RP: '<.' : b"},
  };
  for (const auto& c : cases) {
    messages.clear();
    auto rule = vx::compileRule(c.directive, false);
    ASSERT_TRUE(rule) << c.directive;
    ASSERT_EQ(messages.size(), 1u) << c.directive;
    EXPECT_EQ(messages[0], c.message);
    // No valid marker appears in these results, so an item flagged as one would mean the rejected
    // marker got in.
    for (const auto& it : rule->result.items) EXPECT_FALSE(it.isMarker) << c.directive;
  }
}

// A quoted string is not a form the pattern scanner expects. It is reported but kept, blank
// included, as the anchor of the marker after it, and compilation goes on.
TEST_F(Compiler, UnexpectedPatternCharacterBecomesALiteral) {
  auto rule = vx::compileRule("FOO \"x\" <a> => <a>", false);
  ASSERT_TRUE(rule);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "UnExpected Case: \"x\" <a> [1]");
  EXPECT_EQ(ruleForm(*rule), canonical(R"x({ "FOO", { {1, 0, '"x" ', "<", NIL} }, .F. })x"));
}

// What touches the name decides the form. In MAX(a,b) the parenthesis opens a parameter list: the
// first marker is anchored by "(", the next by ",", and ")" is a bare word. In FOO (1+2) the blank
// makes the parenthesis part of the value. A value without parameters stays one literal and keeps
// its trailing blank, whereas MAX's is split into tokens and loses its blanks.
TEST_F(Compiler, DefineForms) {
  struct Case {
    const char* text;
    const char* rule;
    const char* result;
  };
  const Case cases[] = {
      {"NAME", R"x({ "NAME", {}, .T. })x", "{ NIL, NIL, NIL }"},
      {"NAME  some value ", R"x({ "NAME", {}, .T. })x", R"x({ { {0, "some value "} }, {-1}, NIL })x"},
      {"NAME()", R"x({ "NAME", { {0, 0, "(", NIL, NIL}, {0, 0, ")", NIL, NIL} }, .T. })x", "{ NIL, NIL, NIL }"},
      {"NAME() 1", R"x({ "NAME", { {0, 0, "(", NIL, NIL}, {0, 0, ")", NIL, NIL} }, .T. })x", R"x({ { {0, "1"} }, {-1}, {} })x"},
      {"MAX(a,b) iif(a > b, a, b)",
       R"x({ "MAX", { {1, 0, "(", "<", NIL}, {2, 0, ",", "<", NIL}, {0, 0, ")", NIL, NIL} }, .T. })x",
       R"x({ { {0, "iif"}, {0, "("}, {0, 1}, {0, ">"}, {0, 2}, {0, ","}, {0, 1}, {0, ","}, {0, 2}, {0, ")"} },
            {-1, -1, 1, -1, 1, -1, 1, -1, 1, -1}, {NIL, NIL} })x"},
      {"FOO (1+2)", R"x({ "FOO", {}, .T. })x", R"x({ { {0, "(1+2)"} }, {-1}, NIL })x"},
      {"lower 1", R"x({ "lower", {}, .T. })x", R"x({ { {0, "1"} }, {-1}, NIL })x"},
  };
  for (const auto& c : cases) {
    std::string name;
    vx::Rule r = vx::compileDefine(c.text, &name);
    EXPECT_EQ(ruleForm(r), canonical(c.rule)) << c.text;
    EXPECT_EQ(resultForm(r), canonical(c.result)) << c.text;
  }
}

// Rules and results are exported as two parallel arrays and rebuilt into a second table. The
// directives bring in a repeatable clause, an empty result and a word list with a two-word phrase.
TEST_F(Compiler, TablesRoundTripThroughArrays) {
  commands({"STORE <value> TO <first> [, <next>] => <first> := [ <next> := ] <value>", "ECHO <*x*> =>",
            "OPT <x:HELPID,HELP ID> [TO <(f)>] => #<x> <\"f\">"});
  auto& t = vx::ruleTables().commands;
  xrt::Value rules = vx::tableRulesToArray(t), results = vx::tableResultsToArray(t);
  vx::RuleTable copy;
  ASSERT_TRUE(vx::tableFromArrays(copy, rules, results));
  ASSERT_EQ(copy.size(), t.size());
  for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(copy.at(i), t.at(i)) << i;
  // Three rules cannot be paired with one result, so the import must refuse without altering the
  // table.
  EXPECT_FALSE(vx::tableFromArrays(copy, rules, xrt::Value::newArray(1)));
  EXPECT_EQ(copy.size(), t.size()) << "a mismatched pair leaves the table alone";
}

}  // namespace
