/*
 * Runs vx::nextExp over source fragments and checks what it cuts off the front of each line. The
 * line is passed by reference, so a case checks both the value returned and the text left for the
 * next read. A mode character, a word list, a stop word and an exact flag steer the cut. Reports
 * land in the fixture's messages, which are cleared before each case so that one fragment's errors
 * are not counted against the next. A second test feeds in brackets nested far deeper than real
 * source.
 */
#include <gtest/gtest.h>

#include "pp/support.hpp"
#include "pp/tokenizer.hpp"
#include "rules/scanner.hpp"

namespace {

class Scanner : public vxtest::PpFixture {};

TEST_F(Scanner, CutsOneValue) {
  struct Case {
    const char* line;
    // The mode sets where a value ends. In "x++, y" mode '<' stops at the comma and leaves ", y",
    // while 'A' takes a comma as a separator and goes on; '*' takes the whole line.
    char mode;
    const char* stop;
    // Candidates for mode ':'. A hit returns the word as listed here, not as typed: "desc" gives
    // "DESCENDING".
    std::vector<std::string> words;
    // Without exact, four letters may stand for a longer word, so "desc" is accepted and "des" is
    // not; with exact even "desc" gives nil.
    bool exact;
    bool nil;
    // Blanks before the text left over stay in the value, as in "2 " from "1, 2 SAY x", but those
    // after a separating comma are dropped.
    std::vector<std::string> value;  // one string, or the list elements for mode A
    const char* rest;
    const char* message;
  };
  // Two operands in a row end an expression: in "1, 2 SAY x" the word SAY cannot continue "2", so
  // the list closes there without a stop word.
  const Case cases[] = {
      {"a > 1 .AND. b < 2 WHILE z", '<', nullptr, {}, false, false, {"a > 1 .AND. b < 2 "}, "WHILE z", nullptr},
      {"1, 2 SAY x", 'A', nullptr, {}, false, false, {"1", "2 "}, "SAY x", nullptr},
      {"foo(1, {|x| x+1}) TO y", '<', "TO", {}, false, false, {"foo(1, {|x| x+1}) "}, "TO y", nullptr},
      {"x++ + 1", '<', nullptr, {}, false, false, {"x++ + 1"}, "", nullptr},
      {"n++ < 10 x", '<', nullptr, {}, false, false, {"n++ < 10 "}, "x", nullptr},
      // In a list a comma after a postfix operator still separates elements.
      {"x++, y--, z", 'A', nullptr, {}, false, false, {"x++", "y--", "z"}, "", nullptr},
      {"x++, y", '<', nullptr, {}, false, false, {"x++"}, ", y", nullptr},
      // Extended markers take file names; the restricted word & the macro.
      {"customers.dbf NEW", '(', nullptr, {}, false, false, {"customers.dbf "}, "NEW", nullptr},
      {"(cFile) NEW", '(', nullptr, {}, false, false, {"(cFile) "}, "NEW", nullptr},
      {"&cVar. x", ':', nullptr, {"ON", "OFF", "&"}, false, false, {"&cVar. "}, "x", nullptr},
      {"a ?? b", '<', nullptr, {}, false, false, {"a "}, "?? b", nullptr},
      {"&cVar.suffix + 1", '<', nullptr, {}, false, false, {"&cVar.suffix + 1"}, "", nullptr},
      {"& 1", '<', nullptr, {}, false, false, {"& "}, "1", "ERROR! Invalid '&' at: & 1"},
      // A macro glued to a name continues the name.
      {"n&cSuf, n&cSuf. + 1", 'A', nullptr, {}, false, false, {"n&cSuf", "n&cSuf. + 1"}, "", nullptr},
      {"n &cSuf", '<', nullptr, {}, false, false, {"n "}, "&cSuf", nullptr},
      {"(a", '<', nullptr, {}, false, false, {"(a"}, "", "ERROR!(2) Unbalanced '(' at: (a"},
      {"(]", '<', nullptr, {}, false, false, {"("}, "]", "ERROR!(1) No content at: ']' After: ("},
      {"(a b", '<', nullptr, {}, false, false, {"(a "}, "b", "ERROR!(3) Unbalanced '(' Found: 'b' at: (a "},
      {"{|x", '<', nullptr, {}, false, false, {"{|x"}, "", "ERROR! Unbalanced '{|...|' at: {|x"},
      {"{||}", '<', nullptr, {}, false, false, {"{||"}, "}", "ERROR! Empty '{||'"},
      {"{1", '<', nullptr, {}, false, false, {"{1"}, "", "ERROR! Unbalanced '{' at: {1"},
      {"a[1", '<', nullptr, {}, false, false, {"a[1"}, "", "ERROR! Unbalanced '[' at: a[1"},
      {"a TO b", '<', "TO", {}, false, false, {"a "}, "TO b", nullptr},
      {"a, b", 'A', ",", {}, false, false, {"a", "b"}, "", nullptr},
      {"a, b", '<', ",", {}, false, false, {"a"}, ", b", nullptr},
      {"desc x", ':', nullptr, {"ASCENDING", "DESCENDING"}, false, false, {"DESCENDING"}, "x", nullptr},
      {"help id x", ':', nullptr, {"HELPID", "HELP ID"}, true, false, {"HELP ID"}, "x", nullptr},
      // Not exact, "HELP" already abbreviates HELPID.
      {"help id x", ':', nullptr, {"HELPID", "HELP ID"}, false, false, {"HELPID"}, "id x", nullptr},
      {"helpid x", ':', nullptr, {"HELPID", "HELP ID"}, false, false, {"HELPID"}, "x", nullptr},
      {"desc x", ':', nullptr, {"ASCENDING", "DESCENDING"}, true, true, {}, "x", nullptr},
      {"des x", ':', nullptr, {"ASCENDING", "DESCENDING"}, false, true, {}, "x", nullptr},
      // A "[" that begins an operand is a string, whatever the token before
      // it; after an operand it is an index.
      {"a := [abc] + 1", '<', nullptr, {}, false, false, {"a := \"abc\" + 1"}, "", nullptr},
      {"SAY [Don't] x", '<', nullptr, {}, false, false, {"SAY "}, "[Don't] x", nullptr},
      {"a[i] + [it's]", '<', nullptr, {}, false, false, {"a[i] + \"it's\""}, "", nullptr},
      {"a[ [k] ]", '<', nullptr, {}, false, false, {"a[ \"k\" ]"}, "", nullptr},
      {"{1, 2} x", '<', nullptr, {}, false, false, {"{1, 2} "}, "x", nullptr},
      {"{} x", '<', nullptr, {}, false, false, {"{} "}, "x", nullptr},
      {"{|| f()} x", '<', nullptr, {}, false, false, {"{|| f()} "}, "x", nullptr},
      {"f() x", '<', nullptr, {}, false, false, {"f() "}, "x", nullptr},
      {"-a * b[1] x", '<', nullptr, {}, false, false, {"-a * b[1] "}, "x", nullptr},
      {"a->b := 1 x", '<', nullptr, {}, false, false, {"a->b := 1 "}, "x", nullptr},
      {"o:m(1):n x", '<', nullptr, {}, false, false, {"o:m(1):n "}, "x", nullptr},
      {"rest of it ", '*', nullptr, {}, false, false, {"rest of it "}, "", nullptr},
      {"   ", '<', nullptr, {}, false, true, {}, "   ", nullptr},
      {"   ", '*', nullptr, {}, false, true, {}, "   ", nullptr},
      {"   ", 'A', nullptr, {}, false, true, {}, "   ", nullptr},
      {"x", 0, nullptr, {}, false, false, {"-"}, "x", nullptr},
      {") x", '<', nullptr, {}, false, true, {}, ") x", nullptr},
  };
  for (const auto& c : cases) {
    messages.clear();
    // This flag lives outside the call and bears on how a "[" is read, so each case must start
    // from the same value whatever the one before it left.
    vx::setArrayPrefix(false);
    std::string_view line = c.line;
    std::string stop = c.stop ? c.stop : "";
    // A case without a stop word passes a null pointer, not the empty string that stands in for it
    // above.
    vx::ExpValue v = vx::nextExp(line, c.mode, &c.words, c.stop ? &stop : nullptr, c.exact);
    EXPECT_EQ(v.nil, c.nil) << c.line;
    if (!c.nil && c.mode == 'A') {
      EXPECT_EQ(v.list, c.value) << c.line;
    } else if (!c.nil) {
      EXPECT_EQ(std::vector<std::string>{v.text}, c.value) << c.line;
    }
    // A ':' scan that finds no word is judged by nil alone; its rest is not compared.
    if (c.mode != ':' || !c.nil) {
      EXPECT_EQ(line, c.rest) << c.line;
    }
    if (c.message) {
      // Must be an ASSERT: with no message recorded, reading messages[0] below would be out of
      // range.
      ASSERT_EQ(messages.size(), 1u) << c.line;
      EXPECT_EQ(messages[0], c.message);
    } else {
      EXPECT_TRUE(messages.empty()) << c.line << ": " << (messages.empty() ? "" : messages[0]);
    }
  }
}

// Only a report and a normal return are required, not a particular value. A scan that recursed
// once per bracket without a limit could exhaust the stack here and end the whole test program.
TEST_F(Scanner, DeepNestingIsBounded) {
  std::string deep(100000, '(');
  std::string_view line = deep;
  vx::ExpValue v = vx::nextExp(line, '<', nullptr, nullptr, false);
  EXPECT_FALSE(messages.empty());
  (void)v;
}

}  // namespace
