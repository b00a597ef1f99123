// The key index against a plain map of the same codes, through growth and
// copies, and key heads as the matcher compares them.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "rules/key_index.hpp"
#include "rules/ruleset.hpp"
#include "rules/tables.hpp"

namespace {

// A code packs the key's length, capped at four, above bit 32 and up to four leading bytes below
// it, first byte lowest. DEFINE and DEFI therefore share a code, and the empty key differs from a
// single zero byte by its length alone.
TEST(KeyIndex, CodesAreTheHeadAndItsLength) {
  EXPECT_EQ(vx::KeyIndex::codeOf("DEFINE"), vx::KeyIndex::codeOf("DEFI"));
  EXPECT_NE(vx::KeyIndex::codeOf("DEF"), vx::KeyIndex::codeOf("DEFI"));
  EXPECT_NE(vx::KeyIndex::codeOf(""), vx::KeyIndex::codeOf(std::string_view("\0", 1)));
  EXPECT_EQ(vx::KeyIndex::codeOf("ABCD"), (uint64_t{4} << 32) | 'A' | ('B' << 8) | ('C' << 16) | (uint64_t{'D'} << 24));
}

// Five high parts times 700 low parts give 3500 possible codes for 5000 positions, so some lists
// must hold several entries. The fixed seed makes a failure repeatable.
TEST(KeyIndex, HoldsWhatAMapHoldsThroughGrowthAndCopies) {
  std::mt19937 random(7);
  vx::KeyIndex index;
  std::map<uint64_t, std::vector<uint32_t>> model;
  for (uint32_t position = 0; position < 5000; ++position) {
    const uint64_t code = (uint64_t{random() % 5} << 32) | (random() % 700);
    index.list(code).push_back(position);
    model[code].push_back(position);
  }
  const vx::KeyIndex copy = index;
  index.list(model.begin()->first).push_back(99999);  // the copy keeps its own lists
  for (const auto& [code, positions] : model) {
    ASSERT_NE(copy.find(code), nullptr);
    EXPECT_EQ(*copy.find(code), positions);
  }
  EXPECT_EQ(copy.find(uint64_t{9} << 32), nullptr);
  index.list(uint64_t{9} << 32);  // an empty list is no candidate
  EXPECT_EQ(index.find(uint64_t{9} << 32), nullptr);
  EXPECT_EQ(index.find(model.begin()->first)->back(), 99999u);
}

// Positions count from 0 and close up on removal: once BETA leaves position 1, ALPHABET moves from
// 2 to 1 and ALPS from 3 to 2. ALPHABET is a candidate for ALPHA because both have the head ALPH;
// ALPS does not.
TEST(RuleTableIndex, RemovalsShiftPositionsAndForgetFirstBytes) {
  vx::RuleTable t;
  for (const char* d : {"ALPHA <x> => a", "BETA <x> => b", "ALPHABET <x> => c", "ALPS => d"})
    t.append(vx::shareRule(*vx::compileRule(d, true)));
  ASSERT_NE(t.candidates("ALPHA"), nullptr);
  EXPECT_EQ(*t.candidates("ALPHA"), (std::vector<uint32_t>{0, 2}));
  t.remove(1);  // BETA
  EXPECT_FALSE(t.mayStartWith('B'));
  EXPECT_EQ(t.candidates("BETA"), nullptr);
  EXPECT_EQ(*t.candidates("ALPHA"), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(*t.candidates("ALPS"), (std::vector<uint32_t>{2}));
  t.remove(0);
  EXPECT_TRUE(t.mayStartWith('A'));
  EXPECT_EQ(t.findExact("ALPHABET"), 0);
  t.remove(0);
  t.remove(0);
  // A first byte is forgotten only when the last key that starts with it goes; above, ALPHABET and
  // ALPS still held on to A.
  EXPECT_FALSE(t.mayStartWith('A'));
  EXPECT_EQ(t.candidates("ALPHA"), nullptr);
  t.append(vx::shareRule(*vx::compileRule("BETA => e", true)));
  EXPECT_TRUE(t.mayStartWith('B'));
  EXPECT_EQ(t.findExact("BETA"), 0);
}

}  // namespace
