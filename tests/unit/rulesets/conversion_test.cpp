// Every built-in entry survives the trip to its positional arrays and back,
// the form in which the rule export writes the sets out.
#include <string>

#include <gtest/gtest.h>

#include "rules/convert.hpp"
#include "rules/ruleset.hpp"

namespace {

// Checks one table of a set in both directions: each entry is turned into its positional arrays,
// rebuilt from them and compared with the original. The table name and a position counted from 1
// go into the trace, so a failure on index 0 of the commands reads "standard command 1".
void expectRoundTrip(const std::vector<vx::RulePtr>& entries, const std::string& table) {
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(table + " " + std::to_string(i + 1));
    const vx::Rule& r = *entries[i];
    auto match = vx::ruleEntryFromArray(vx::ruleEntryToArray(r.match));
    auto result = vx::resultEntryFromArray(vx::resultEntryToArray(r.result));
    // Both optionals must hold a value before they are dereferenced below. A failed assertion
    // leaves only this call, so the caller still goes on to the next table.
    ASSERT_TRUE(match.has_value());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*match, r.match);
    EXPECT_EQ(*result, r.result);
  }
}

TEST(BuiltinSetArrays, EveryEntryRoundTrips) {
  expectRoundTrip(vx::standardRuleSet().defines, "standard define");
  expectRoundTrip(vx::standardRuleSet().commands, "standard command");
  expectRoundTrip(vx::runtimeRuleSet().translates, "run-time translate");
  expectRoundTrip(vx::runtimeRuleSet().commands, "run-time command");
  expectRoundTrip(vx::classRuleSet().defines, "class define");
  expectRoundTrip(vx::classRuleSet().translates, "class translate");
  expectRoundTrip(vx::classRuleSet().commands, "class command");
  expectRoundTrip(vx::fiveWinRuleSet().defines, "FiveWin define");
  expectRoundTrip(vx::fiveWinRuleSet().translates, "FiveWin translate");
  expectRoundTrip(vx::fiveWinRuleSet().commands, "FiveWin command");
}

}  // namespace
