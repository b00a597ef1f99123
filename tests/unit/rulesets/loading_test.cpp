// Loading the built-in sets appends their shared entries to the rule tables:
// the standard set at the bottom, the run-time set above it. An entry is
// compiled when a table first reads it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "pp/ppstate.hpp"
#include "pp/tokenizer.hpp"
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

int builds = 0;

vx::Rule countedRule(size_t position) {
  ++builds;
  return *vx::compileRule(position == 1 ? "SHOW <x> => QOut( <x> )" : "HIDE <x> => ", true);
}

vx::Rule misfiledRule(size_t) { return *vx::compileRule("OTHER <x> => QOut( <x> )", true); }

TEST(BuiltinSetLoading, AnEntryIsCompiledOnItsFirstReadOnly) {
  std::vector<vx::BuiltinEntry> entries(2);
  entries[0].define("SHOW", countedRule, 1);
  entries[1].define("HIDE", countedRule, 2);
  vx::RuleTable table;
  builds = 0;
  table.appendBuiltins(entries);
  ASSERT_NE(table.candidates("SHOW"), nullptr);
  EXPECT_EQ(table.findExact("HIDE"), 1);
  EXPECT_EQ(table.key(0), "SHOW");
  EXPECT_EQ(builds, 0);

  // The read may come in the middle of a match: the tokenizer's state stays.
  for (const bool flag : {false, true}) {
    std::vector<vx::BuiltinEntry> fresh(1);
    fresh[0].define(flag ? "SHOW" : "HIDE", countedRule, flag ? 1 : 2);
    vx::setArrayPrefix(flag);
    const unsigned long writes = vx::ppState().nArrayPrefixWrites;
    ASSERT_TRUE(fresh[0].rule());
    EXPECT_EQ(vx::arrayPrefix(), flag);
    EXPECT_EQ(vx::ppState().nArrayPrefixWrites, writes);
  }
  builds = 0;

  const vx::RulePtr& shown = table.ptr(0);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(shown->match.key, "SHOW");
  EXPECT_EQ(table.ptr(0), entries[0].rule());
  EXPECT_EQ(table.filter(0).literals, vx::ruleFilter(*shown).literals);
  EXPECT_EQ(builds, 1);

  // Threads reading an entry of a set not yet compiled all get the one rule
  // object, compiled once; a table then holds that object.
  std::vector<const vx::Rule*> seen(8);
  std::vector<std::thread> readers;
  for (size_t k = 0; k < seen.size(); ++k) readers.emplace_back([&, k] { seen[k] = entries[1].rule().get(); });
  for (auto& r : readers) r.join();
  EXPECT_EQ(builds, 2);
  for (const vx::Rule* r : seen) EXPECT_EQ(r, &table.at(1));

  // A table entry replaced by a directive no longer reads the built-in one.
  table.replace(1, vx::shareRule(*vx::compileRule("HIDE <x> => QOut( 0 )", true)));
  EXPECT_NE(table.ptr(1), entries[1].rule());
  EXPECT_EQ(table.findExact("HIDE"), 1);
}

TEST(BuiltinSetLoading, AnEntryCompilingToAnotherKeyIsADefectOfTheSet) {
  std::vector<vx::BuiltinEntry> entries(1);
  entries[0].define("SHOW", misfiledRule, 1);
  EXPECT_THROW(entries[0].rule(), std::logic_error);
}

TEST(BuiltinSetLoading, EveryBuiltinEntryIsFiledUnderTheKeyItCompilesTo) {
  for (const vx::BuiltinSet* set : {&vx::standardBuiltins(), &vx::runtimeBuiltins(), &vx::classBuiltins(),
                                    &vx::fiveWinBuiltins()})
    for (const auto* table : {&set->defines, &set->translates, &set->commands})
      for (const vx::BuiltinEntry& e : *table) {
        EXPECT_EQ(e.rule()->match.key, e.key());
        EXPECT_EQ(e.filter().literals, vx::ruleFilter(*e.rule()).literals) << e.key();
        EXPECT_EQ(e.filter().firstHead, vx::ruleFilter(*e.rule()).firstHead) << e.key();
      }
}

}  // namespace
