/*
 * Checks how the loader functions fill and empty the process-wide rule tables, by comparing sizes,
 * loaded flags and rule pointers with the standard and run-time sets. The fixture clears the
 * tables before each test, so a test has to load what it needs before it preprocesses a line. As
 * the tables are shared state, the steps within a test depend on their order. The last test sends
 * whole source lines through the loaded rules and compares the output down to its blanks.
 */
#include <gtest/gtest.h>

#include "pp/lineproc.hpp"
#include "pp/support.hpp"
#include "rules/ruleset.hpp"
#include "rules/tables.hpp"

namespace {

class RuleSetLoading : public vxtest::PpFixture {};

TEST_F(RuleSetLoading, FlagsAndTables) {
  // A reference, so t follows the live tables through each load and reset below, while std and run
  // supply the expected sizes.
  auto& t = vx::ruleTables();
  const auto& std = vx::standardRuleSet();
  const auto& run = vx::runtimeRuleSet();
  vx::VX_INITSTD();
  EXPECT_EQ(t.defines.size(), std.defines.size());
  EXPECT_EQ(t.commands.size(), std.commands.size());
  vx::VX_LOADRUN();
  // The repeated call must add nothing: the sizes below are standard plus run-time, not standard
  // plus twice run-time.
  vx::VX_LOADRUN();
  EXPECT_TRUE(t.bRunRulesLoaded);
  EXPECT_EQ(t.commands.size(), std.commands.size() + run.commands.size());
  EXPECT_EQ(t.translates.size(), std.translates.size() + run.translates.size());

  vx::VX_LOADCLASS();
  vx::VX_LOADCLASS();
  EXPECT_TRUE(t.bClsRulesLoaded);
  // Initialising again replaces the contents instead of adding to them, so both flags fall and the
  // command count is that of the standard set alone.
  vx::VX_INITSTD();
  EXPECT_FALSE(t.bClsRulesLoaded);
  EXPECT_FALSE(t.bRunRulesLoaded);
  EXPECT_EQ(t.commands.size(), std.commands.size());

  vx::VX_LOADFW();
  EXPECT_TRUE(t.bFWRulesLoaded);
  EXPECT_FALSE(t.bClsRulesLoaded) << "the FiveWin loader does not load the class set";

  vx::VX_RESETRULES();
  EXPECT_TRUE(t.defines.empty() && t.translates.empty() && t.commands.empty());
  EXPECT_FALSE(t.bFWRulesLoaded);
  // With no rules left the line comes back unchanged; under the standard rules the same text
  // becomes a QOut call.
  EXPECT_EQ(vx::VX_PREPROLINE("? 1"), "? 1");
}

TEST_F(RuleSetLoading, StandardSetResetsScriptRules) {
  vx::VX_INITSTD();
  vx::VX_PREPROLINE("#define MINE 1");
  vx::VX_PREPROLINE("#command MINE => mine()");
  vx::VX_INITSTD();
  // findExact gives -1 for a name it does not find. The command has to go along with the define,
  // or the next line would come out as mine().
  EXPECT_EQ(vx::ruleTables().defines.findExact("MINE"), -1);
  EXPECT_EQ(vx::VX_PREPROLINE("MINE"), "MINE");
}

TEST_F(RuleSetLoading, LoadingSharesCompiledEntries) {
  // Loading appends the entries compiled once per process: the tables hold
  // the very rule objects of the sets, not copies compiled again.
  const auto& std = vx::standardRuleSet();
  const auto& run = vx::runtimeRuleSet();
  // The second round shows that a reload appends the same objects again, after the tables have
  // been emptied and refilled.
  for (int round = 0; round < 2; ++round) {
    vx::VX_INITSTD();
    vx::VX_LOADRUN();
    const auto& commands = vx::ruleTables().commands.entries();
    const auto& translates = vx::ruleTables().translates.entries();
    // Fatal on a mismatch, because the loops below index the tables by these sizes and would read
    // past the end of a short one.
    ASSERT_EQ(commands.size(), std.commands.size() + run.commands.size());
    ASSERT_EQ(translates.size(), std.translates.size() + run.translates.size());
    // Standard entries come first and run-time entries follow from index std.commands.size(), so
    // the load order is checked along with the identity.
    for (size_t i = 0; i < std.commands.size(); ++i) EXPECT_EQ(commands[i].get(), std.commands[i].get()) << i;
    for (size_t i = 0; i < run.commands.size(); ++i)
      EXPECT_EQ(commands[std.commands.size() + i].get(), run.commands[i].get()) << i;
    for (size_t i = 0; i < run.translates.size(); ++i)
      EXPECT_EQ(translates[std.translates.size() + i].get(), run.translates[i].get()) << i;
  }
}

// Lines through the standard (and run-time) rules, when the sets are present.
TEST_F(RuleSetLoading, StandardRulesRewriteLines) {
  if (vx::standardRuleSet().commands.empty()) GTEST_SKIP() << "standard set not linked";
  vx::VX_INITSTD();
  struct Case {
    const char* line;
    const char* want;
  };
  // Blanks in the wanted text count, including those at the end. SET EXAC shows that a shortened
  // keyword matches the same rule as SET EXACT, and SET ECHO ON that a rule may leave nothing of
  // its line.
  const Case cases[] = {
      {"SET EXACT ON", "Set( 1, \"ON\" ) "},
      {"SET EXACT (lOn)", "Set( 1, lOn )"},
      {"SET EXAC ON", "Set( 1, \"ON\" ) "},
      {"STORE 0 TO a, b, c", "a := b := c := 0"},
      {"x := _SET_COUNT", "x := 38"},
      {"SET ECHO ON", ""},
      {"RUN := 5", "( run := 5 ) "},
      {"? 1", "QOut( 1 ) "},
      {"CLEAR", "Scroll()  ;SetPos(0,0)  ;ReadKill(.T.)  ;GetList := {}"},
      {"COPY TO f", "__dbCopy( \"f\", {  }, , , , , .F.,  )"},
      {"COPY TO f SDF", "__dbSDF( .T., \"f\", {  }, , , , , .F. )"},
      {"COPY STRUCTURE EXTENDED TO f", "__dbCopyXStruct( \"f\" ) "},
      {"SET COLOR TO", "SetColor( \"\" )"},
      {"SET COLOUR TO W/B", "SetColor( \"W/B\" ) "},
      {"RUN dir", "__Run( \"dir\" )"},
      {"! dir", "__Run( \"dir\" ) "},
      {"ENDFOR", "next"},
      {"ENDDO", "ENDDO"},
      {"REPL name WITH \"x\" FOR lOk", "DBEval( {|| _FIELD->name := \"x\"}, {||lOk}, , , , .F. )"},
      {"@ 1, 2 SAY \"x\" COLOR \"W/N\" PICTURE \"99\"", "DevPos( 1, 2 )  ;DevOutPict( \"x\", \"99\" , \"W/N\" )"},
      // After the nested INDEX clause the clauses of the outer run are tried again.
      {"USE test INDEX a, b NEW",
       "dbUseArea( .T., , \"test\", , if(.F. .or. .F., !.F., NIL), .F. )   ;dbSetIndex( \"a\" )  ;dbSetIndex( \"b\" )"},
      {"USE test NEW INDEX a, b",
       "dbUseArea( .T., , \"test\", , if(.F. .or. .F., !.F., NIL), .F. )   ;dbSetIndex( \"a\" )  ;dbSetIndex( \"b\" )"},
  };
  for (const auto& c : cases) EXPECT_EQ(vx::VX_PREPROLINE(c.line), c.want) << c.line;
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
}

}  // namespace
