/*
 * Checks the rtltest helpers with one shown expression and one output line.
 */
#include "support.hpp"

TEST(Smoke, Evaluate) {
  rtltest::resetState();
  EXPECT_EQ(rtltest::show("DToC(SToD('20240229'))"), "02/29/24");
  // The number is ten wide after its separator; the array writes nothing, leaving two separators
  // before NIL.
  EXPECT_EQ(rtltest::qline("'a', 1, {1}, NIL"), "a          1  NIL");
}

