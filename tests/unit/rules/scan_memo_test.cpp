// The expression scans kept across calls: found only under the same text
// (compared whole), mode, stop word and flag.
#include <string>

#include <gtest/gtest.h>

#include "rules/scan_memo.hpp"

namespace {

using vx::matching::ScanMemo;

ScanMemo::Kept keptOf(const char* text, size_t used) {
  ScanMemo::Kept k;
  k.value.nil = false;
  k.value.text = text;
  k.used = used;
  return k;
}

TEST(ScanMemo, FoundOnlyUnderTheSameConditions) {
  ScanMemo memo;
  const std::string comma = ",", paren = ")";
  // Two texts of one length that agree on their first and last sixteen bytes.
  const std::string a = "f( 1, 2 ) + g( 3 ) * h( 4, 5, 6 ) - k( 7 ), x";
  std::string b = a;
  b[20] = '9';
  memo.add(a, '<', &comma, false, keptOf("f( 1, 2 )", 9));
  ASSERT_NE(memo.find(a, '<', &comma, false), nullptr);
  EXPECT_EQ(memo.find(a, '<', &comma, false)->value.text, "f( 1, 2 )");
  EXPECT_EQ(memo.find(a, '<', &comma, false)->used, 9u);
  EXPECT_EQ(memo.find(b, '<', &comma, false), nullptr);
  EXPECT_EQ(memo.find(a, 'A', &comma, false), nullptr);
  EXPECT_EQ(memo.find(a, '<', &paren, false), nullptr);
  EXPECT_EQ(memo.find(a, '<', nullptr, false), nullptr);
  EXPECT_EQ(memo.find(a, '<', &comma, true), nullptr);
  EXPECT_EQ(memo.find(a.substr(1), '<', &comma, false), nullptr);
  memo.add(b, '<', &comma, false, keptOf("f( 1, 2 )", 9));
  memo.add(a, '<', nullptr, true, keptOf("all", a.size()));
  EXPECT_NE(memo.find(b, '<', &comma, false), nullptr);
  EXPECT_EQ(memo.find(a, '<', nullptr, true)->value.text, "all");
  EXPECT_EQ(memo.find(a, '<', &comma, false)->value.text, "f( 1, 2 )");
  memo.clear();
  EXPECT_EQ(memo.find(a, '<', &comma, false), nullptr);
}

TEST(ScanMemo, ShortTextsAndTheBound) {
  ScanMemo memo;
  for (const char* t : {"", "a", "ab", "abcdefgh", "abcdefghi"}) memo.add(t, '<', nullptr, false, keptOf(t, 0));
  for (const char* t : {"", "a", "ab", "abcdefgh", "abcdefghi"}) {
    ASSERT_NE(memo.find(t, '<', nullptr, false), nullptr) << t;
    EXPECT_EQ(memo.find(t, '<', nullptr, false)->value.text, t);
  }
  EXPECT_EQ(memo.find("b", '<', nullptr, false), nullptr);
  // Past its bound the memo starts again: the first texts go, the last stays.
  const std::string big(4096, 'x');
  for (int i = 0; i < 400; ++i) memo.add(big + std::to_string(i), '<', nullptr, false, keptOf("x", 1));
  EXPECT_EQ(memo.find("a", '<', nullptr, false), nullptr);
  EXPECT_NE(memo.find(big + "399", '<', nullptr, false), nullptr);
}

// A text is kept when it comes back: the first sight only notes it.
TEST(ScanMemo, KeptOnTheSecondSight) {
  ScanMemo memo;
  const std::string stop = ",";
  EXPECT_FALSE(memo.secondSight("a + b, c", '<', &stop, false));
  EXPECT_TRUE(memo.secondSight("a + b, c", '<', &stop, false));
  // Once reported, the note is spent.
  EXPECT_FALSE(memo.secondSight("a + b, c", '<', &stop, false));
  // Under another flag, mode or stop word it is another text.
  EXPECT_FALSE(memo.secondSight("a + b, c", '<', &stop, true));
  EXPECT_FALSE(memo.secondSight("a + b, c", 'A', &stop, false));
  EXPECT_FALSE(memo.secondSight("a + b, c", '<', nullptr, false));
  EXPECT_TRUE(memo.secondSight("a + b, c", '<', nullptr, false));
  memo.clear();
  EXPECT_FALSE(memo.secondSight("a + b, c", '<', nullptr, false));
}

}  // namespace
