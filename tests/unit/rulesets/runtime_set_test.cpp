// The run-time statement set: table sizes and order and the compiled forms
// fixed rule by rule.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/ruleset.hpp"
#include "rulesets/runtime_set.hpp"
#include "test_support.hpp"

namespace {

using vx::Rule;
using vx::runtimeRuleSet;
using vx::testing::expectForm;

// Rules are numbered from 1: 1..11 translates, the rest commands; 53 on are
// the forms tried before the others (sequences, DO, declarations).
const Rule& rule(int number) {
  // Rule 11 is translates[10], rule 12 is commands[0], rule 52 is commands[40] and rule 53 is
  // commands[41]. The fixed 11 and 12 fit only a set with eleven translates: a twelfth would have
  // no number here, as 12 would still mean the first command. A number outside 1 to 67 makes at()
  // throw instead of reading past the vector; 0 turns into a huge unsigned index and throws too.
  return number <= 11 ? *runtimeRuleSet().translates.at(number - 1) : *runtimeRuleSet().commands.at(number - 12);
}

// These sizes are what the numbering in rule() rests on: 11 translates and 56 commands give rules
// 1 to 67. The commands split into 41 with the numbers 12 to 52 and 15 with the numbers 53 to 67.
TEST(RuntimeSet, HoldsElevenTranslatesAndFiftySixCommands) {
  EXPECT_EQ(runtimeRuleSet().defines.size(), 0u);
  EXPECT_EQ(runtimeRuleSet().translates.size(), 11u);
  EXPECT_EQ(runtimeRuleSet().commands.size(), 56u);
}

TEST(RuntimeSet, KeysStandInTableOrder) {
  // The first row holds the eleven translates, the rows after it the commands from rule 12 on. A
  // repeated key is a separate rule with its own position, as the four AS rules at 1 to 4 show. A
  // rule added to the set has to be entered here at the same place, or each later key is compared
  // with its neighbour's.
  const std::vector<std::string> keys = {
      "AS", "AS", "AS", "AS", "QSELF", "ADDMETHOD", ":", "_GET_", "__GET", "PROCNAME", "PROCLINE",
      "ALERT", "_HB_CLASS", "_HB_MEMBER", "MEMVAR", "EXTERNAL", "DECLARE", "IF", "ELSEIF", "ELSE", "ENDIF",
      "END", "DO", "CASE", "OTHERWISE", "ENDCASE", "FOR", "FOR", "LOOP", "EXIT", "NEXT", "DO", "WHILE",
      "ENDDO", "DO", "INIT", "EXIT", "STATIC", "STATIC", "STATIC", "STATIC", "PROCEDURE", "FUNCTION",
      "PROCEDURE", "FUNCTION", "RETURN", "PARAMETERS", "PRIVATE", "DECLARE", "PUBLIC", "LOCAL", "STATIC",
  };
  // The bound must not exceed the number of keys listed, because keys[n - 1] is not range checked,
  // unlike the lookup in rule(). Rules 53 to 67 stay outside this loop.
  for (int n = 1; n <= 52; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(rule(n).match.key, keys[n - 1]);
  }
}

// An exact rule wants its key written in full, while the others also accept an abbreviated key.
TEST(RuntimeSet, OnlyQselfAndAddmethodAreExact) {
  for (int n = 1; n <= 52; ++n) {
    SCOPED_TRACE(n);
    // Comparing the flag with the condition checks both directions: rules 5 and 6 must have it and
    // the other fifty must lack it.
    EXPECT_EQ(rule(n).match.exact, n == 5 || n == 6);
  }
}

// Works from the source texts instead of the built set, and so also covers rules 53 to 67, which
// the key and form tests do not reach. The recorder has to exist before the first compile, or
// early messages would not be collected.
TEST(RuntimeSet, EveryRuleTextCompilesWithoutAMessage) {
  vx::testing::RecordedMessages recorded;
  auto texts = vx::rulesets::runtimeRuleTexts();
  // 67 is the 11 translates plus the 56 commands. A list of another length ends the test here,
  // before any text is compiled.
  ASSERT_EQ(texts.size(), 67u);
  for (const auto& t : texts) {
    SCOPED_TRACE(t.text);
    // The exact flag is taken from the kind of each text, because this list mixes exact and
    // abbreviable rules. A failed compile yields an empty optional, and the loop goes on, so one
    // run names each text that fails.
    EXPECT_TRUE(vx::compileRule(t.text, vx::rulesets::isExactKind(t.kind), true).has_value());
  }
  // A message counts as a failure even where a rule was returned. The streamed front() is
  // evaluated only when the expectation fails, which means there is a message to show, so it is
  // not called on an empty vector.
  EXPECT_TRUE(recorded.messages.empty()) << recorded.messages.front();
}

// Rules that remove what they matched: no items, one value slot per marker.
TEST(RuntimeSet, RemovingRulesKeepOneSlotPerMarker) {
  // The first two NILs say that there are no items and no list describing them; the braces at the
  // end hold the value slots. EXTERNAL (16) has markers 1 and 2 and so two slots, DECLARE (17) has
  // markers 1 to 3 and so three.
  struct Case {
    int number;
    const char* result;
  } cases[] = {
      {1, "{NIL, NIL, {NIL}}"},  {2, "{NIL, NIL, {NIL}}"},  {3, "{NIL, NIL, {NIL}}"},
      {13, "{NIL, NIL, {NIL}}"}, {14, "{NIL, NIL, {NIL}}"}, {15, "{NIL, NIL, {NIL}}"},
      {16, "{NIL, NIL, {NIL, NIL}}"}, {17, "{NIL, NIL, {NIL, NIL, NIL}}"},
  };
  // Counting over rules 1 to 52 closes the gap the table leaves: the eight listed rules must be
  // the only removing ones, so a rule that loses its result by mistake fails here without being
  // listed.
  int removing = 0;
  for (int n = 1; n <= 52; ++n) removing += rule(n).result.itemsNil ? 1 : 0;
  EXPECT_EQ(removing, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // The whole result is compared as text because itemsNil alone would not show a wrong number of
    // slots.
    EXPECT_EQ(vx::testing::resultEntryText(rule(c.number).result), c.result);
  }
}

// One rule number, as rule() takes it, with the expected match and result written as array
// literals. The standard set's test has a FormCase with other fields, so both types must stay in
// their unnamed namespaces to avoid clashing definitions.
struct FormCase {
  int number;
  const char* rule;
  const char* result;
};

// In a match, each inner entry starts with the marker number (0 for a plain word) and its level, 0
// for required and 1 for optional, followed by the anchor word or NIL. In a result, the second
// list has one entry per item, -1 for text and a positive code for a marker. Rule 45 has the items
// text, marker 1, text, marker 2, text, hence -1, 1, -1, 3, -1, and two value slots. Rows carry
// their own number, so their order is free, and not every rule has a row.
const FormCase kForms[] = {
    {1, R"~({ "AS", { {1, 0, NIL, ":", {"ANYTYPE", "ARRAY", "CHARACTER", "CODEBLOCK", "DATE", "LOGICAL",
                                         "NUMERIC", "OBJECT", "STRING", "USUAL"}} }, .F. })~",
     "{NIL, NIL, {NIL}}"},
    {2, R"~({ "AS", { {0, 0, "ARRAY", NIL, NIL}, {1, 0, "OF", "<", NIL} }, .F. })~", "{NIL, NIL, {NIL}}"},
    {4, R"~({ "AS", { {1, 0, "CLASS", "<", NIL}, {0, 0, ":=", NIL, NIL} }, .F. })~",
     R"~({ { {0, ":="} }, {-1}, {NIL} })~"},
    {5, R"~({ "QSELF", { {0, 0, "(", NIL, NIL}, {0, 0, ")", NIL, NIL} }, .T. })~",
     R"~({ { {0, "VX_Qself()"} }, {-1}, {} })~"},
    {6, R"~({ "ADDMETHOD", { {1, 0, "(", "<", NIL}, {0, 0, ",", NIL, NIL}, {2, 0, "@", "<", NIL},
                            {0, 0, "(", NIL, NIL}, {0, 0, ")", NIL, NIL}, {3, 0, ",", "<", NIL},
                            {0, 0, ")", NIL, NIL} }, .T. })~",
     R"~({ { {0, "AddInLine( "}, {0, 1},
            {0, ", {|Self,p1,p2,p3,p4,p5,p6,p7,p8,p9| VX_QSelf(Self), VX_ExecMethod( "}, {0, 2},
            {0, ", p1,p2,p3,p4,p5,p6,p7,p8,p9 ) }, "}, {0, 3}, {0, " )"} },
          {-1, 1, -1, 3, -1, 1, -1}, {NIL, NIL, NIL} })~"},
    {7, R"~({ ":", { {0, 0, ":", NIL, NIL} }, .F. })~", R"~({ { {0, "Self:"} }, {-1}, {} })~"},
    {8, R"~({ "_GET_", { {1, 0, "(", "<", NIL}, {2, 0, ",", "<", NIL}, {0, 0, ",", NIL, NIL},
                        {3, 1, NIL, "<", {","}}, {0, 0, ",", NIL, NIL}, {4, 1, NIL, "<", {","}},
                        {0, 0, ",", NIL, NIL}, {5, 1, NIL, "<", {")"}}, {0, 0, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "__GET( MEMVARBLOCK("}, {0, 2}, {0, "), "}, {0, 2}, {0, ", "}, {0, 3}, {0, ", "},
            {0, 4}, {0, ", "}, {0, 5}, {0, " )"} },
          {-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1}, {NIL, NIL, NIL, NIL, NIL} })~"},
    {9, R"~({ "__GET", { {1, 0, "(", "A", NIL}, {0, 0, ")", NIL, NIL}, {0, 0, ":", NIL, NIL},
                        {0, 0, "DISPLAY", NIL, NIL}, {0, 0, "(", NIL, NIL}, {0, 0, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "__GET("}, {0, 1}, {0, ")"} }, {-1, 1, -1}, {NIL} })~"},
    {10, R"~({ "PROCNAME", { {0, 0, "(", NIL, NIL}, {1, 1, NIL, "<", {")"}}, {0, 0, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "VX_ProcName( "}, {0, 1}, {0, " )"} }, {-1, 1, -1}, {NIL} })~"},
    {11, R"~({ "PROCLINE", { {0, 0, "(", NIL, NIL}, {1, 1, NIL, "<", {")"}}, {0, 0, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "VX_ProcLine( "}, {0, 1}, {0, " )"} }, {-1, 1, -1}, {NIL} })~"},
    {12, R"~({ "ALERT", { {1, 0, "(", "<", NIL}, {0, 0, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "MessageBox( 0, xToStr( "}, {0, 1}, {0, ' ), "TInterpreter for Windows", 0 )'} },
          {-1, 1, -1}, {NIL} })~"},
    {16, R"~({ "EXTERNAL", { {1, 0, NIL, "<", NIL}, {2, 1, ",", "<", NIL} }, .F. })~", "{NIL, NIL, {NIL, NIL}}"},
    {17, R"~({ "DECLARE", { {1, 0, NIL, "<", NIL}, {2, 0, NIL, "<", NIL}, {3, 0, NIL, "*", NIL} }, .F. })~",
     "{NIL, NIL, {NIL, NIL, NIL}}"},
    {18, R"~({ "IF", { {1, 0, NIL, "<", NIL} }, .F. })~", R"~({ { {0, "VX__IF "}, {0, 1} }, {-1, 1}, {NIL} })~"},
    {20, R"~({ "ELSE", NIL, .F. })~", R"~({ { {0, "VX__ELSE"} }, {-1}, {} })~"},
    {21, R"~({ "ENDIF", { {1, 1, NIL, "*", NIL} }, .F. })~", R"~({ { {0, "VX__ENDIF"} }, {-1}, {NIL} })~"},
    {23, R"~({ "DO", { {0, 0, "CASE", NIL, NIL} }, .F. })~", R"~({ { {0, "VX__DOCASE"} }, {-1}, {} })~"},
    {25, R"~({ "OTHERWISE", NIL, .F. })~", R"~({ { {0, "VX__OTHERWISE"} }, {-1}, {} })~"},
    {27, R"~({ "FOR", { {1, 0, NIL, "<", NIL}, {2, 0, ":=", "<", NIL}, {3, 0, "TO", "<", NIL},
                       {4, 1, "STEP", "<", NIL} }, .F. })~",
     R"~({ { {0, "VX__FOR "}, {0, 1}, {0, ":="}, {0, 2}, {0, "~TO~"}, {0, 3}, {0, "~STEP~"}, {0, 4} },
          {-1, 1, -1, 1, -1, 1, -1, 1}, {NIL, NIL, NIL, NIL} })~"},
    {28, R"~({ "FOR", { {1, 0, NIL, "<", NIL}, {2, 0, "=", "<", NIL}, {3, 0, "TO", "<", NIL},
                       {4, 1, "STEP", "<", NIL} }, .F. })~",
     R"~({ { {0, "VX__FOR "}, {0, 1}, {0, ":="}, {0, 2}, {0, "~TO~"}, {0, 3}, {0, "~STEP~"}, {0, 4} },
          {-1, 1, -1, 1, -1, 1, -1, 1}, {NIL, NIL, NIL, NIL} })~"},
    {35, R"~({ "DO", { {1, 0, NIL, "<", NIL}, {0, 0, ".", NIL, NIL}, {0, 0, "PRG", NIL, NIL} }, .F. })~",
     R"~({ { {0, "VX_Run( "}, {0, 1}, {0, ' + ".prg" )'} }, {-1, 2, -1}, {NIL} })~"},
    {36, R"~({ "INIT", { {1, 0, "PROCEDURE", "<", NIL}, {0, 1, "(", NIL, NIL}, {0, -1, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "VX_PROC_INIT "}, {0, 1} }, {-1, 1}, {NIL} })~"},
    {37, R"~({ "EXIT", { {1, 0, "PROCEDURE", "<", NIL}, {0, 1, "(", NIL, NIL}, {0, -1, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "VX_PROC_EXIT "}, {0, 1} }, {-1, 1}, {NIL} })~"},
    {39, R"~({ "STATIC", { {1, 0, "FUNCTION", "<", NIL}, {0, 1, "(", NIL, NIL}, {0, -1, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "VX_PROC_PRG "}, {0, 1} }, {-1, 1}, {NIL} })~"},
    {40, R"~({ "STATIC", { {1, 0, "PROCEDURE", "<", NIL}, {2, 0, "(", "A", NIL}, {0, 0, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "VX_PROC_PRG "}, {0, 1}, {0, " ; VX_LocalParams( { "}, {0, 2}, {0, " } )"} },
          {-1, 1, -1, 3, -1}, {NIL, NIL} })~"},
    {42, R"~({ "PROCEDURE", { {1, 0, NIL, "<", NIL}, {0, 1, "(", NIL, NIL}, {0, -1, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "VX_PROC "}, {0, 1} }, {-1, 1}, {NIL} })~"},
    {38, R"~({ "STATIC", { {1, 0, "PROCEDURE", "<", NIL}, {0, 1, "(", NIL, NIL}, {0, -1, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "VX_PROC_PRG "}, {0, 1} }, {-1, 1}, {NIL} })~"},
    {41, R"~({ "STATIC", { {1, 0, "FUNCTION", "<", NIL}, {2, 0, "(", "A", NIL}, {0, 0, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "VX_PROC_PRG "}, {0, 1}, {0, " ; VX_LocalParams( { "}, {0, 2}, {0, " } )"} },
          {-1, 1, -1, 3, -1}, {NIL, NIL} })~"},
    {43, R"~({ "FUNCTION", { {1, 0, NIL, "<", NIL}, {0, 1, "(", NIL, NIL}, {0, -1, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "VX_PROC "}, {0, 1} }, {-1, 1}, {NIL} })~"},
    {44, R"~({ "PROCEDURE", { {1, 0, NIL, "<", NIL}, {2, 0, "(", "A", NIL}, {0, 0, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "VX_PROC "}, {0, 1}, {0, " ; VX_LocalParams( { "}, {0, 2}, {0, " } )"} },
          {-1, 1, -1, 3, -1}, {NIL, NIL} })~"},
    {45, R"~({ "FUNCTION", { {1, 0, NIL, "<", NIL}, {2, 0, "(", "A", NIL}, {0, 0, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "VX_PROC "}, {0, 1}, {0, " ; VX_LocalParams( { "}, {0, 2}, {0, " } )"} },
          {-1, 1, -1, 3, -1}, {NIL, NIL} })~"},
    {46, R"~({ "RETURN", { {1, 1, NIL, "<", NIL} }, .F. })~",
     R"~({ { {0, "VX_SetReturn( "}, {0, 1}, {0, " )"} }, {-1, 1, -1}, {NIL} })~"},
    {47, R"~({ "PARAMETERS", { {1, 0, NIL, "A", NIL} }, .F. })~",
     R"~({ { {0, "VX_Params( { "}, {0, 1}, {0, " } )"} }, {-1, 3, -1}, {NIL} })~"},
    {48, R"~({ "PRIVATE", { {1, 0, NIL, "A", NIL} }, .F. })~",
     R"~({ { {0, "VX_Privates( { "}, {0, 1}, {0, " } )"} }, {-1, 3, -1}, {NIL} })~"},
    {49, R"~({ "DECLARE", { {1, 0, NIL, "A", NIL} }, .F. })~",
     R"~({ { {0, "VX_Privates( { "}, {0, 1}, {0, " } )"} }, {-1, 3, -1}, {NIL} })~"},
    {50, R"~({ "PUBLIC", { {1, 0, NIL, "A", NIL} }, .F. })~",
     R"~({ { {0, "VX_Publics( { "}, {0, 1}, {0, " } )"} }, {-1, 3, -1}, {NIL} })~"},
    {51, R"~({ "LOCAL", { {1, 0, NIL, "A", NIL} }, .F. })~",
     R"~({ { {0, "VX_Locals( { "}, {0, 1}, {0, " } )"} }, {-1, 3, -1}, {NIL} })~"},
    {52, R"~({ "STATIC", { {1, 0, NIL, "A", NIL} }, .F. })~",
     R"~({ { {0, "VX_Statics( { "}, {0, 1}, {0, " } )"} }, {-1, 3, -1}, {NIL} })~"},
};

TEST(RuntimeSet, CompiledFormsAreTheFixedOnes) {
  for (const FormCase& c : kForms) {
    // The comparison happens inside a shared helper, so without this trace a failure would not
    // tell which row it belongs to.
    SCOPED_TRACE("rule " + std::to_string(c.number));
    expectForm(rule(c.number), c.rule, c.result);
  }
}

}  // namespace
