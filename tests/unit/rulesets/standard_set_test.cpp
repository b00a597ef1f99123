// The standard rule set: table sizes and order, the compiled forms that are
// fixed entry by entry, and the shape every entry shares.
#include <string>

#include <gtest/gtest.h>

#include "rules/ruleset.hpp"
#include "rulesets/standard_set.hpp"
#include "test_support.hpp"

namespace {

using vx::Rule;
using vx::standardRuleSet;
using vx::testing::expectForm;

// Positions count from 1, so command(144) is commands[143]. Position 0 becomes a huge unsigned
// index, and at() throws for it as for any position past the end. The returned reference points to
// a rule object the set itself holds.
const Rule& command(int position) { return *standardRuleSet().commands.at(position - 1); }
const Rule& define(int position) { return *standardRuleSet().defines.at(position - 1); }

// The loops further down run to 41 and 238 as fixed numbers, so a change of these sizes has to be
// carried into them as well.
TEST(StandardSet, HoldsFortyOneDefinesNoTranslatesAndTwoHundredThirtyEightCommands) {
  EXPECT_EQ(standardRuleSet().defines.size(), 41u);
  EXPECT_EQ(standardRuleSet().translates.size(), 0u);
  EXPECT_EQ(standardRuleSet().commands.size(), 238u);
}

TEST(StandardSet, IsBuiltOncePerProcess) {
  // Both sides are separate calls, so equal addresses mean that the second call returned the same
  // set and did not build another.
  EXPECT_EQ(&standardRuleSet(), &standardRuleSet());
  // The same check one level down: reading an entry twice must give the same rule object. An entry
  // compiled anew on each read would have equal content but another address.
  EXPECT_EQ(standardRuleSet().commands.front().get(), standardRuleSet().commands.front().get());
}

TEST(StandardSet, EveryCommandTextCompilesWithoutAMessage) {
  vx::testing::RecordedMessages recorded;
  auto texts = vx::rulesets::standardCommandTexts();
  // The next test takes text 143 from this same list by index, so the length matters beyond this
  // loop.
  ASSERT_EQ(texts.size(), 238u);
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE("command " + std::to_string(i + 1) + ": " + texts[i]);
    // The exact flag is false for all of these texts, since commands accept abbreviated keys. The
    // trace above gives the position counted from 1, as command() takes it.
    EXPECT_TRUE(vx::compileRule(texts[i], false, true).has_value());
  }
  // The first message is read only if the expectation fails, so front() is not reached while the
  // list is empty.
  EXPECT_TRUE(recorded.messages.empty()) << recorded.messages.front();
}

// TYPE ... TO FILE is held as data: compiled from its text, the file marker
// that drives the result clause would be made optional.
TEST(StandardSet, TypeToFileDiffersFromItsCompiledText) {
  // Index 143 is position 144, the entry called TYPE TO FILE in the form table. The two ASSERTs
  // that follow guard the dereference of the optional and the access to markers[0].
  auto compiled = vx::compileRule(vx::rulesets::standardCommandTexts()[143], false, true);
  ASSERT_TRUE(compiled.has_value());
  ASSERT_FALSE(compiled->match.markers.empty());
  EXPECT_EQ(compiled->match.markers[0].id, 1001);
  // Here lies the difference: the compiled text gives the first marker level 1, optional, while
  // the held entry keeps level 0, required. Replacing the held data with the compiled text would
  // therefore let the command match without its file.
  EXPECT_EQ(compiled->match.markers[0].level, 1);
  EXPECT_EQ(command(144).match.markers[0].level, 0);
  // The results are equal, so the data form is needed for the match side only.
  EXPECT_EQ(compiled->result, command(144).result);
}

// Keys at the positions whose order decides which entry takes a line.
TEST(StandardSet, KeysStandInTableOrder) {
  // A selection of positions, not the whole table. Neighbours with one key, such as TYPE at 144
  // and 145, are different entries, and an entry inserted or removed earlier in the table shifts
  // the positions after it.
  struct Case {
    int position;
    const char* key;
  } cases[] = {
      {1, "DO"},       {2, "END"},      {5, "ENDDO"},   {8, "ENDFOR"},  {10, "DO"},     {12, "STORE"},
      {13, "SET"},     {22, "SET"},     {63, "?"},      {64, "??"},     {69, "CLS"},    {70, "CLEAR"},
      {71, "@"},       {105, "@"},      {111, "MENU"},  {116, "WAIT"},  {144, "TYPE"},  {145, "TYPE"},
      {146, "REQUEST"}, {151, "!"},     {153, "RUN"},   {162, "SELECT"}, {165, "USE"},  {193, "REPLACE"},
      {194, "REPLACE"}, {200, "COPY"},  {204, "COPY"},  {207, "APPEND"}, {213, "SUM"},  {219, "CLOSE"},
      {227, "CLEAR"},  {229, "INDEX"},  {233, "REINDEX"}, {238, "SET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(command(c.position).match.key, c.key);
  }
}

TEST(StandardSet, DefinesAreExactAndCommandsAbbreviable) {
  for (const auto& d : standardRuleSet().defines) EXPECT_TRUE(d->match.exact) << d->match.key;
  for (const auto& c : standardRuleSet().commands) EXPECT_FALSE(c->match.exact) << c->match.key;
}

// A result that writes text carries one value slot per marker; one that
// removes its statement is { NIL, NIL, NIL }.
TEST(StandardSet, ResultsCarryOneSlotPerMarkerOrAreEmpty) {
  // The number of slots follows from the highest marker number, not from how many entries the
  // match has. SET EXACT with parentheses has three entries numbered 0, 1 and 0, which gives one
  // slot; STORE has the ids 1, 2 and 1003, the last counting as 3, which gives three.
  auto check = [](const Rule& r, const std::string& where) {
    SCOPED_TRACE(where);
    int markers = 0;
    for (const auto& m : r.match.markers) markers = std::max(markers, m.number());
    if (r.result.itemsNil) {
      // Unlike the removing rules of the run-time set, which keep their slots, these have no value
      // vector at all.
      EXPECT_TRUE(r.result.valuesNil);
    } else {
      EXPECT_FALSE(r.result.items.empty());
      // An empty vector is not the same as none: CLS has no markers and so zero slots, yet its
      // value vector must exist.
      EXPECT_FALSE(r.result.valuesNil);
      EXPECT_EQ(r.result.valueSlots, static_cast<size_t>(markers));
    }
  };
  for (int i = 1; i <= 41; ++i) check(define(i), "define " + std::to_string(i));
  for (int i = 1; i <= 238; ++i) check(command(i), "command " + std::to_string(i));
}

TEST(StandardSet, RemovingCommandsHaveTheEmptyResult) {
  // Positions 13 to 20 and 225 make nine, the number the count below expects.
  for (int position : {13, 14, 15, 16, 17, 18, 19, 20, 225}) {
    SCOPED_TRACE(position);
    EXPECT_EQ(vx::testing::resultEntryText(command(position).result), "{NIL, NIL, NIL}");
  }
  int removing = 0;
  // Only commands are counted. The define _SET_CH has the empty result too and would make the
  // total ten.
  for (const auto& c : standardRuleSet().commands) removing += c->result.itemsNil ? 1 : 0;
  EXPECT_EQ(removing, 9);
}

struct FormCase {
  const char* name;
  int position;  // command position, or -define position
  const char* rule;
  const char* result;
};

// Compiled forms fixed entry by entry.
const FormCase kForms[] = {
    {"STORE", 12,
     R"~({ "STORE", { {1, 0, NIL, "<", NIL}, {2, 0, "TO", "<", NIL}, {1003, 1, ",", "<", NIL} }, .F. })~",
     R"~({ { {0, 2}, {0, " := "}, {3, 3}, {3, " := "}, {0, 1} }, {1, -1, 1, -1, 1}, {NIL, NIL, NIL} })~"},
    {"WAIT TO", 117, R"~({ "WAIT", { {1, 1, NIL, "<", {"TO"}}, {2, 0, "TO", "<", NIL} }, .F. })~",
     R"~({ { {0, 2}, {0, " := __Wait( "}, {0, 1}, {0, " )"} }, {1, -1, 1, -1}, {NIL, NIL} })~"},
    {"WAIT", 116, R"~({ "WAIT", { {1, 1, NIL, "<", NIL} }, .F. })~",
     R"~({ { {0, "__Wait( "}, {0, 1}, {0, " )"} }, {-1, 1, -1}, {NIL} })~"},
    {"SET EXACT word", 22, R"~({ "SET", { {1, 0, "EXACT", ":", {"ON", "OFF", "&"}} }, .F. })~",
     R"~({ { {0, "Set( _SET_EXACT, "}, {0, 1}, {0, " )"} }, {-1, 4, -1}, {NIL} })~"},
    {"SET EXACT (expr)", 23,
     R"~({ "SET", { {0, 0, "EXACT", NIL, NIL}, {1, 0, "(", "<", NIL}, {0, 0, ")", NIL, NIL} }, .F. })~",
     R"~({ { {0, "Set( _SET_EXACT, "}, {0, 1}, {0, " )"} }, {-1, 1, -1}, {NIL} })~"},
    {"@ SAY PICTURE COLOR", 77,
     R"~({ "@", { {1, 0, NIL, "<", NIL}, {2, 0, ",", "<", NIL}, {3, 0, "SAY", "<", NIL},
                 {4, 1, "PICTURE", "<", NIL}, {1005, 1, "COLOR", "<", NIL} }, .F. })~",
     R"~({ { {0, "DevPos( "}, {0, 1}, {0, ", "}, {0, 2}, {0, " ) ; DevOutPict( "}, {0, 3}, {0, ", "},
          {0, 4}, {5, " , "}, {5, 5}, {0, " )"} },
        {-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1}, {NIL, NIL, NIL, NIL, NIL} })~"},
    {"SET DATE", 38,
     R"~({ "SET", { {0, 0, "DATE", NIL, NIL}, {0, 1, "TO", NIL, NIL}, {0, 0, "BRITISH", NIL, NIL} }, .F. })~",
     R"~({ { {0, '_DFSET( "dd/mm/yyyy", "dd/mm/yy" )'} }, {-1}, {} })~"},
    {"ENDFOR", 8, R"~({ "ENDFOR", { {1, 1, NIL, "*", NIL} }, .F. })~", R"~({ { {0, "next"} }, {-1}, {NIL} })~"},
    {"SET COLOR TO", 58, R"~({ "SET", { {0, 0, "COLOR", NIL, NIL}, {0, 0, "TO", NIL, NIL}, {1, 1, NIL, "*", NIL} }, .F. })~",
     R"~({ { {0, "SetColor( "}, {0, 1}, {0, " )"} }, {-1, 2, -1}, {NIL} })~"},
    {"CLS", 69, R"~({ "CLS", {}, .F. })~", R"~({ { {0, "Scroll() ; SetPos(0,0)"} }, {-1}, {} })~"},
    {"TYPE TO FILE", 144,
     R"~({"TYPE", {{1001, 0, NIL, "(", NIL}, {2, 1, NIL, ":", {"TO PRINTER"}}, {1000, 1, "TO", NIL, NIL},
                  {1003, -1, "FILE", "(", NIL}}, .F.})~",
     R"~({{{0, "__TypeFile( "}, {0, 1}, {0, ", "}, {0, 2}, {0, " ) "}, {1, " ; COPY FILE "}, {1, 1},
          {1, " TO "}, {1, 3}}, {-1, 4, -1, 6, -1, -1, 4, -1, 4}, {NIL, NIL, NIL}})~"},
    {"TYPE", 145, R"~({"TYPE", {{1, 0, NIL, "(", NIL}, {2, 1, NIL, ":", {"TO PRINTER"}}}, .F.})~",
     R"~({{{0, "__TypeFile( "}, {0, 1}, {0, ", "}, {0, 2}, {0, " )"}}, {-1, 4, -1, 6, -1}, {NIL, NIL}})~"},
    {"_SET_EXACT", -1, R"~({ "_SET_EXACT", {}, .T. })~", R"~({ { {0, "1"} }, {-1}, {} })~"},
    {"_SET_SCROLLBREAK", -38, R"~({ "_SET_SCROLLBREAK", {}, .T. })~", R"~({ { {0, "38"} }, {-1}, {} })~"},
    {"_SET_COUNT", -39, R"~({ "_SET_COUNT", {}, .T. })~", R"~({ { {0, "38"} }, {-1}, {} })~"},
    {"_SET_CH", -40, R"~({ "_SET_CH", {}, .T. })~", R"~({ NIL, NIL, NIL })~"},
    {"_DFSET", -41, R"~({ "_DFSET", { {1, 0, "(", "<", NIL}, {2, 0, ",", "<", NIL}, {0, 0, ")", NIL, NIL} }, .T. })~",
     R"~({ { {0, "Set"}, {0, "("}, {0, "_SET_DATEFORMAT"}, {0, ","}, {0, "if"}, {0, "("}, {0, "__SetCentury"},
          {0, "("}, {0, ")"}, {0, ","}, {0, 1}, {0, ","}, {0, 2}, {0, ")"}, {0, ")"} },
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, -1, 1, -1, -1}, {NIL, NIL} })~"},
};

TEST(StandardSet, CompiledFormsAreTheFixedOnes) {
  for (const FormCase& c : kForms) {
    SCOPED_TRACE(c.name);
    // The sign picks the table: 144 reads command 144, and -41 reads define 41, which is
    // defines[40]. Position 0 is not usable, as it would go to define(0) and throw.
    expectForm(c.position > 0 ? command(c.position) : define(-c.position), c.rule, c.result);
  }
}

// The defines stand for their #define texts exactly as the define compiler
// builds them, except that a define with a value carries an empty value
// vector rather than none.
TEST(StandardSet, DefinesMatchTheirDefineTexts) {
  auto texts = vx::rulesets::standardDefineTexts();
  // Must hold before the loop, because each text is paired with the define at the same position
  // and a longer list would run past the held ones.
  ASSERT_EQ(texts.size(), 41u);
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    std::string name;
    // The compiler hands back the rule by value and writes the defined name through the pointer,
    // so the name can be checked against the held key.
    Rule compiled = vx::compileDefine(texts[i], &name);
    const Rule& held = define(static_cast<int>(i) + 1);
    EXPECT_EQ(name, held.match.key);
    EXPECT_EQ(vx::testing::ruleEntryText(compiled.match), vx::testing::ruleEntryText(held.match));
    EXPECT_EQ(compiled.result.items, held.result.items);
    // The result is compared in parts because the value vectors may differ. This flag is needed
    // beside the items, since a define without a value has none, which an empty list alone would
    // not tell.
    EXPECT_EQ(compiled.result.itemsNil, held.result.itemsNil);
  }
}

// The sixteen ON/OFF settings: a word form and a parenthesised form, in
// adjacent positions.
TEST(StandardSet, LogicalSettingPairs) {
  // Each position is that of the word form; the parenthesised form is expected right after it.
  // DELETED at 160 thus takes 161 as well, and SELECT follows at 162. Together the sixteen rows
  // cover 32 commands.
  struct Case {
    int position;
    const char* keyword;
  } cases[] = {
      {22, "EXACT"},       {24, "FIXED"},     {44, "ALTERNATE"}, {48, "CONSOLE"},
      {52, "PRINTER"},     {79, "BELL"},      {81, "CONFIRM"},   {83, "ESCAPE"},
      {85, "INTENSITY"},   {87, "SCOREBOARD"}, {89, "DELIMITERS"}, {106, "WRAP"},
      {154, "EXCLUSIVE"},  {156, "SOFTSEEK"}, {158, "UNIQUE"},   {160, "DELETED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    const std::string kw = c.keyword;
    // Both forms write the same text around marker 1, for EXACT "Set( _SET_EXACT, " and " )", so
    // this part is shared and only the codes after it differ.
    const std::string result = "{ { {0, \"Set( _SET_" + kw + ", \"}, {0, 1}, {0, \" )\"} }, ";
    // The word form accepts ON, OFF or a macro sign from a fixed list, and its marker has the code
    // 4 in the result.
    expectForm(command(c.position), "{ \"SET\", { {1, 0, \"" + kw + "\", \":\", {\"ON\", \"OFF\", \"&\"}} }, .F. }",
               result + "{-1, 4, -1}, {NIL} }");
    // The parenthesised form takes an expression between the brackets, and its marker has the code
    // 1 instead of 4.
    expectForm(command(c.position + 1),
               "{ \"SET\", { {0, 0, \"" + kw + "\", NIL, NIL}, {1, 0, \"(\", \"<\", NIL}, {0, 0, \")\", NIL, NIL} }, .F. }",
               result + "{-1, 1, -1}, {NIL} }");
  }
}

}  // namespace
