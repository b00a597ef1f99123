// Loading the built-in sets appends their shared entries to the rule tables:
// the standard set at the bottom, the run-time set above it.
#include <gtest/gtest.h>

#include "rules/ruleset.hpp"
#include "rules/tables.hpp"

namespace {

TEST(BuiltinSetLoading, TablesHoldTheSharedEntriesInSetOrder) {
  vx::VX_INITSTD();
  vx::VX_LOADRUN();
  const vx::RuleTables& t = vx::ruleTables();
  const vx::RuleSet& standard = vx::standardRuleSet();
  const vx::RuleSet& run = vx::runtimeRuleSet();
  ASSERT_EQ(t.defines.size(), 41u);
  ASSERT_EQ(t.translates.size(), 11u);
  ASSERT_EQ(t.commands.size(), 238u + 56u);
  for (size_t i = 0; i < 41; ++i) EXPECT_EQ(t.defines.ptr(i), standard.defines[i]) << "define " << i + 1;
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(t.translates.ptr(i), run.translates[i]) << "translate " << i + 1;
  for (size_t i = 0; i < 238; ++i) EXPECT_EQ(t.commands.ptr(i), standard.commands[i]) << "command " << i + 1;
  for (size_t i = 0; i < 41; ++i) EXPECT_EQ(t.commands.ptr(238 + i), run.commands[i]) << "run-time command " << i + 1;
}

TEST(BuiltinSetLoading, ReloadingTheStandardSetDropsTheRunTimeSet) {
  vx::VX_INITSTD();
  vx::VX_LOADRUN();
  vx::VX_LOADRUN();
  EXPECT_EQ(vx::ruleTables().commands.size(), 238u + 56u);
  vx::VX_INITSTD();
  EXPECT_EQ(vx::ruleTables().translates.size(), 0u);
  EXPECT_EQ(vx::ruleTables().commands.size(), 238u);
  vx::VX_LOADRUN();
  EXPECT_EQ(vx::ruleTables().commands.size(), 238u + 56u);
}

}  // namespace
