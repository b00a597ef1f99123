/*
 * Checks the array literal parser and formatter against each other, and that malformed or too
 * deeply nested text throws ArrayLiteralError.
 */
#include <gtest/gtest.h>

#include "rulesets/array_literal.hpp"

namespace {

using vx::rulesets::ArrayLiteralError;
using vx::rulesets::formatArrayLiteral;
using vx::rulesets::parseArrayLiteral;

TEST(ArrayLiteral, RoundTripsTheNotationOfRuleEntries) {
  // The delimiter follows the content: a string holding double quotes is printed in single quotes,
  // and one holding both kinds in brackets.
  struct Case {
    const char* text;
    const char* formatted;
  } cases[] = {
      {"NIL", "NIL"},
      {" .t. ", ".T."},
      {"-12", "-12"},
      {"{}", "{}"},
      {"{ \"WAIT\", { {1, 1, NIL, \"<\", {\"TO\"}} }, .F. }", "{\"WAIT\", {{1, 1, NIL, \"<\", {\"TO\"}}}, .F.}"},
      {"{'say \"hi\"'}", "{'say \"hi\"'}"},
      {"{[it's \"x\"]}", "{[it's \"x\"]}"},
      {"{\" := \"}", "{\" := \"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatArrayLiteral(parseArrayLiteral(c.text)), c.formatted);
    // Printed text must print as itself again, so formatting settles after one pass.
    EXPECT_EQ(formatArrayLiteral(parseArrayLiteral(c.formatted)), c.formatted);
  }
}

TEST(ArrayLiteral, RejectsMalformedText) {
  const char* bad[] = {"", "{", "{1,}", "{1 2}", "\"open", "{} x", "--1", "ABC", "{1,,2}"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parseArrayLiteral(text), ArrayLiteralError);
  }
}

// The limit has to act before unclosed braces can exhaust the stack.
TEST(ArrayLiteral, RefusesNestingBeyondAnyRuleEntry) {
  std::string deep(100000, '{');
  EXPECT_THROW(parseArrayLiteral(deep), ArrayLiteralError);
}

}  // namespace
