/*
 * Pins the exact text of the rule-table export, using entries filled in by hand. cchRuleLine and
 * cchResultLine each render one row for the array named in their first argument, while cchText
 * renders a whole set of tables. Comparisons are byte for byte, so number padding, blanks around
 * commas and CRLF line ends all count.
 */
#include <gtest/gtest.h>

#include "pp/cch_export.hpp"

using namespace vx;

TEST(CchExport, DefineWithoutValue) {
  RuleEntry r{"FOO", false, {}, true};
  // A NIL part leaves its position blank between the commas instead of dropping it.
  ResultEntry res;  // items and values NIL
  EXPECT_EQ(cchRuleLine("aDefRules", r), "aAdd( aDefRules, { 'FOO' ,  , .T. } )\r\n");
  EXPECT_EQ(cchResultLine("aDefResults", res), "aAdd( aDefResults, { , ,  } )\r\n");
}

TEST(CchExport, DefineWithValue) {
  ResultEntry res;
  res.itemsNil = false;
  res.items.push_back(ResultItem{0, false, 0, "10", kKindLiteral});
  EXPECT_EQ(cchResultLine("aDefResults", res), "aAdd( aDefResults, { { {   0, '10' } }, { -1} ,  } )\r\n");
}

TEST(CchExport, WaitCommand) {
  RuleEntry r;
  r.key = "WAIT";
  r.markers.push_back(MatchMarker{1, 1, std::nullopt, kRegular, std::vector<std::string>{"TO"}});
  r.markers.push_back(MatchMarker{2, 0, std::string("TO"), kRegular, std::nullopt});
  EXPECT_EQ(cchRuleLine("aCommRules", r),
            "aAdd( aCommRules, { 'WAIT' , { {    1,   1, NIL, '<', { 'TO' } }, {    2,   0, 'TO', '<', NIL } } , .F. } )\r\n");
}

TEST(CchExport, ResultWithMarkersAndSlots) {
  ResultEntry res;
  res.itemsNil = false;
  res.items.push_back(ResultItem{0, false, 0, "__Wait( ", kKindLiteral});
  // A marker item writes its number, 1, where a literal writes quoted text; the parallel list
  // holds 1 for it and -1 for the literal.
  res.items.push_back(ResultItem{0, true, 1, "", kKindRegular});
  res.valuesNil = false;
  res.valueSlots = 2;
  EXPECT_EQ(cchResultLine("aCommResults", res),
            "aAdd( aCommResults, { { {   0, '__Wait( ' }, {   0,   1 } }, { -1,  1} , { NIL, NIL }  } )\r\n");
}

TEST(CchExport, EmptyTablesGiveOnlyHeaders) {
  CchTables t;
  std::string text = cchText(t);
  // The second RETURN .T. has a blank before its CRLF, the first has none.
  EXPECT_EQ(text,
            "FUNCTION InitRules()\r\n\r\n/* Defines */\r\naDefRules := {}\r\n\r\n/* Translates */\r\naTransRules := {}\r\n"
            "\r\n/* Commands */\r\naCommRules := {}\r\n\r\nRETURN .T.\r\n\r\nFUNCTION InitResults()\r\n"
            "\r\n/* Defines Results*/\r\naDefResults := {}\r\n\r\n/* Translates Results*/\r\naTransResults := {}\r\n"
            "\r\n/* Commands Results*/\r\naCommResults := {}\r\n\r\nRETURN .T. \r\n");
}
