// Literals, operators and the widths and decimals of their results, as ?
// prints them.
#include "macro_support.hpp"
#include "xrt/ops.hpp"
#include "xrt/settings.hpp"

namespace {

using mt::shown;
using xrt::Value;

// One expression with the text it should print. Numbers are given without their leading blanks,
// and the width says how far they are padded.
struct Case {
  const char* expr;
  int width;  // display width; 0: compare the text as it stands
  const char* text;
};

// Pads on the left up to the width: "5" with width 10 becomes nine blanks and the digit. The
// comparison comes first because the subtraction is unsigned and would wrap for a text longer than
// the width, and it also leaves width 0 alone.
std::string expected(const Case& c) {
  std::string t = c.text;
  if (c.width > static_cast<int>(t.size())) t.insert(0, static_cast<size_t>(c.width) - t.size(), ' ');
  return t;
}

// Relies on variables and settings the caller has prepared. A mismatch names its expression and
// the loop goes on, so one run shows all wrong cases.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(shown(c.expr), expected(c)) << c.expr;
}

// The operands are variables so that the arithmetic happens at run time. Expressions made of
// literals alone follow other rules for decimals, which ConstantsAreFoldedAsTheCompilerDoes
// covers.
class Numbers : public ::testing::Test {
 protected:
  void SetUp() override {
    mt::setVar("NSEVEN", Value::integer(7));
    mt::setVar("NTHREE", Value::integer(3));
    mt::setVar("NTWO", Value::integer(2));
    mt::setVar("NTEN", Value::integer(10));
    mt::setVar("NFOUR", Value::integer(4));
    mt::setVar("NMINUS7", Value::integer(-7));
    // Evaluating the literal gives the variable the literal's own decimals, one for 1.5 and two
    // for 2.25, and the results depend on them.
    mt::setVar("NHALF", mt::run("1.5").value);
    mt::setVar("NQUART", mt::run("2.25").value);
    mt::setVar("NBIG", mt::run("99999999999").value);
    // Set before each test and put back after it, since the setting is global and one test here
    // changes it to 4.
    xrt::settings().decimals = 2;
  }
  void TearDown() override { xrt::settings().decimals = 2; }
};

// An integer takes 10 columns until it has ten digits, then one more than its digits: 1234567890
// prints in 11. A fraction adds the point and its decimals to the 10, so 1.50 takes 13. The
// 20-digit literal is too large for an integer and prints 16 significant digits followed by zeros.
TEST_F(Numbers, LiteralsKeepTheirWidthAndDecimals) {
  check({{"5", 10, "5"}, {"-5", 10, "-5"}, {"123456789", 10, "123456789"},
         {"1234567890", 11, "1234567890"}, {"12345678901", 12, "12345678901"},
         {"1234567890123", 14, "1234567890123"},
         {"1.5", 12, "1.5"}, {"1.50", 13, "1.50"}, {"1.500", 14, "1.500"}, {".5", 12, "0.5"},
         {"-0.5", 12, "-0.5"}, {"0.0", 12, "0.0"}, {"100.25", 13, "100.25"},
         {"12345678901234567890", 21, "12345678901234570000"}, {"0x1F", 10, "31"}});
}

// Addition and subtraction keep the larger number of decimals, multiplication adds them up: 1.5 *
// 2.25 has 1 + 2 and prints 3.375 in 14 columns. Division, remainder and power show at least the
// two decimals of the setting, even for a whole result such as 10 / 2. A remainder takes the sign
// of its left operand, so -7 % 3 is -1.00 and 7 % -3 is 1.00.
TEST_F(Numbers, ArithmeticOnVariables) {
  check({{"nSeven + nThree", 10, "10"}, {"nSeven - nThree", 10, "4"}, {"nSeven * nThree", 10, "21"},
         {"nSeven / nThree", 13, "2.33"}, {"nTen / nFour", 13, "2.50"}, {"nTen / nTwo", 13, "5.00"},
         {"1 / nThree", 13, "0.33"}, {"nTwo / nThree", 13, "0.67"}, {"1 / (nFour * nTwo)", 13, "0.13"},
         {"nMinus7 / nTwo", 13, "-3.50"}, {"nSeven / -nTwo", 13, "-3.50"},
         {"nSeven % nThree", 13, "1.00"}, {"nMinus7 % nThree", 13, "-1.00"}, {"nSeven % -nThree", 13, "1.00"},
         {"nHalf % 1", 13, "0.50"}, {"nTen % 2.5", 13, "0.00"},
         {"nSeven ** nTwo", 13, "49.00"}, {"nSeven ^ nTwo", 13, "49.00"}, {"nTwo ** 0.5", 13, "1.41"},
         {"nTen ** -2", 13, "0.01"}, {"nTwo ** -1", 13, "0.50"},
         {"nHalf + nQuart", 13, "3.75"}, {"nQuart - nHalf", 13, "0.75"},
         {"nHalf * nQuart", 14, "3.375"}, {"nHalf / nQuart", 13, "0.67"},
         {"nHalf * nTwo", 12, "3.0"}, {"nSeven + nHalf", 12, "8.5"},
         {"nTwo * 3.5", 12, "7.0"}, {"1.234 * 100", 14, "123.400"},
         {"0.1 * nThree", 12, "0.3"}, {"0.1 + 0.2", 12, "0.3"}, {"1.1 - 1.1", 12, "0.0"},
         {"nTen - 0.01", 13, "9.99"},
         {"-nSeven", 10, "-7"}, {"-nHalf", 12, "-1.5"}, {"-nQuart", 13, "-2.25"}, {"nMinus7 * nThree", 10, "-21"},
         {"nBig * nTen", 20, "999999999990"}, {"nTen ** 10", 23, "10000000000.00"}});
}

// With literal operands 10 / 2 is the integer 5 in 10 columns, where nTen / nTwo prints 5.00 in
// 13. The decimals come back when the quotient is not whole, as in 7 / 2, or an operand has a
// fraction, as in 5.5 % 2. Powers keep them in every case here: 7 ** 2 is 49.00.
TEST_F(Numbers, ConstantsAreFoldedAsTheCompilerDoes) {
  check({{"10 / 2", 10, "5"}, {"7 % 3", 10, "1"}, {"-7 % 3", 10, "-1"}, {"7 ** 2", 13, "49.00"},
         {"1.5 * 2", 12, "3.0"}, {"100000 * 100000", 12, "10000000000"},
         {"2147483647 + 1", 11, "2147483648"}, {"1234567890 * 10", 12, "12345678900"},
         {"-10 % 3", 10, "-1"}, {"10 % -3", 10, "1"}, {"5.5 % 2", 13, "1.50"}, {"-7.5 % 2", 13, "-1.50"},
         {"100 / 10 / 5", 10, "2"}, {"7 / 2", 13, "3.50"}, {"-1234567890", 20, "-1234567890"}});
}

// Four decimals widen a quotient to 10 + 1 + 4 = 15 columns. Literals, and products of integers or
// fractions, keep their own decimals whatever the setting says.
TEST_F(Numbers, DecimalsFollowSetDecimalsAtRunTime) {
  xrt::settings().decimals = 4;
  check({{"nTen / nFour", 15, "2.5000"}, {"1 / nThree", 15, "0.3333"}, {"nSeven % nThree", 15, "1.0000"},
         {"nTwo ** nTwo", 15, "4.0000"}, {"1.5", 12, "1.5"}, {"nTwo * 3.5", 12, "7.0"},
         {"nSeven * nThree", 10, "21"}});
}

// Some results differ from what a C++ reader expects. Unary minus binds tighter than power, so -2
// ** 2 is 4, and power groups from the left, so 2 ** 3 ** 2 is 8 ** 2 = 64. The logical not takes
// in a whole comparison, + binds tighter than $, and a parenthesized list yields its last value.
TEST(Operators, PrecedenceAndAssociativity) {
  check({{".T. .OR. .F. .AND. .F.", 0, ".T."}, {"(.T. .OR. .F.) .AND. .F.", 0, ".F."},
         {".F. .AND. .T. .OR. .T.", 0, ".T."}, {".NOT. .T. .OR. .T.", 0, ".T."},
         {"! .F. .AND. .F.", 0, ".F."}, {".NOT. .NOT. .T.", 0, ".T."}, {"! 1 > 2", 0, ".T."},
         {"1 + 2 = 3", 0, ".T."}, {"1 < 2 .AND. 2 < 3", 0, ".T."}, {"1 < 2 = .T.", 0, ".T."},
         {"-2 ** 2", 13, "4.00"}, {"- - 3", 10, "3"}, {"-3 + 5", 10, "2"}, {"2 - -3", 10, "5"},
         {"2 ** 3 ** 2", 13, "64.00"}, {"2 * 3 ** 2", 13, "18.00"}, {"2 + 3 * 4", 10, "14"},
         {"(2 + 3) * 4", 10, "20"}, {"10 - 2 - 3", 10, "5"}, {"7 % 4 * 2", 10, "6"}, {"-7 % 4", 10, "-3"},
         {"\"b\" $ \"a\" + \"bc\"", 0, ".T."}, {"\"a\" + \"b\" $ \"xaby\"", 0, ".T."},
         {"\"a\" + \"b\" == \"ab\"", 0, ".T."}, {".y. .and. .N.", 0, ".F."}, {"1 # 2", 0, ".T."},
         {"1 <> 1", 0, ".F."}, {"(1, 2, 3)", 10, "3"}});
}

// Comparing NIL with a number is false, not an error. Arrays are equal only when they are the same
// array, so aOne differs from a fresh {1}. When the left side of .AND. or .OR. does not decide the
// result, the right side is returned as it is, even if it is a number.
TEST(Operators, EqualityOfNilLogicalsAndSharedValues) {
  mt::setVar("AONE", mt::run("{1}").value);
  mt::setVar("BONE", mt::run("{|| 1}").value);
  check({{"NIL == NIL", 0, ".T."}, {"NIL = NIL", 0, ".T."}, {"NIL != NIL", 0, ".F."},
         {".T. > .F.", 0, ".T."}, {".F. < .T.", 0, ".T."}, {".T. = .F.", 0, ".F."},
         {"NIL == 1", 0, ".F."}, {"NIL = 1", 0, ".F."}, {"NIL != 1", 0, ".T."},
         {"aOne == aOne", 0, ".T."}, {"aOne == {1}", 0, ".F."}, {"bOne == bOne", 0, ".T."},
         {".T. < .T.", 0, ".F."}, {".T. .AND. 1", 10, "1"}, {".F. .OR. 1", 10, "1"}});
}

// Without EXACT, = is true when the left string begins with the right one, so "abc" = "ab" holds
// but not the reverse. With EXACT, the whole strings count but trailing blanks do not. The order
// operators follow the same idea of equality, which is why "abc" > "ab" is false in the loose
// mode, while == ignores the setting.
TEST(Operators, StringComparisonFollowsSetExact) {
  struct S { const char* expr; const char* loose; const char* exact; };
  const S cases[] = {
      {"\"abc\" = \"ab\"", ".T.", ".F."},   {"\"ab\" = \"abc\"", ".F.", ".F."},
      {"\"abc\" = \"\"", ".T.", ".F."},     {"\"\" = \"\"", ".T.", ".T."},
      {"\"ab \" = \"ab\"", ".T.", ".T."},   {"\"ab\" = \"ab  \"", ".F.", ".T."},
      {"\"abc\" == \"ab\"", ".F.", ".F."},  {"\"ab\" == \"ab \"", ".F.", ".F."},
      {"\"abc\" != \"ab\"", ".F.", ".T."},  {"\"abc\" < \"abd\"", ".T.", ".T."},
      {"\"ab\" < \"abc\"", ".T.", ".T."},   {"\"abc\" > \"ab\"", ".F.", ".T."},
      {"\"abc\" >= \"ab\"", ".T.", ".T."},  {"\"a\" $ \"\"", ".F.", ".F."},
      {"\"\" $ \"abc\"", ".F.", ".F."},     {"\"bc\" $ \"abc\"", ".T.", ".T."}};
  // Every expression runs under both settings. The flag is global and is left off at the end for
  // the tests that follow.
  for (const S& c : cases) {
    xrt::settings().exact = false;
    EXPECT_EQ(shown(c.expr), c.loose) << c.expr;
    xrt::settings().exact = true;
    EXPECT_EQ(shown(c.expr), c.exact) << c.expr << " (EXACT)";
  }
  xrt::settings().exact = false;
}

TEST(Operators, StringsAndDates) {
  // The order of the cases matters: the last entry of the first table increments dDay, so the
  // second table starts from 2 January 2024. The minus between strings moves the trailing blanks
  // of the left one to the end of the result.
  mt::setVar("DDAY", Value::date(xrt::fmt::dayFromYmd(2024, 1, 1)));
  check({{"\"abc   \" - \"de\"", 0, "abcde   "}, {"\"ab\" + \"cd\"", 0, "abcd"}, {"\"\" - \"x\"", 0, "x"},
         {"DToS(dDay + 1)", 0, "20240102"}, {"DToS(1 + dDay)", 0, "20240102"},
         {"DToS(dDay - 1)", 0, "20231231"}, {"dDay - SToD(\"20231201\")", 10, "31"},
         {"DToS(dDay + dDay)", 0, "87600208"}, {"DToS(0d20240301)", 0, "20240301"},
         {"dDay > SToD(\"20231231\")", 0, ".T."}, {"DToS(++dDay)", 0, "20240102"}});
  // Days beyond what a date holds give the empty date, not a wrapped one.
  const char* empty = "        ";
  // The smallest integer is written as -9223372036854775807 - 1 because its digits alone exceed
  // the largest one. 4294967296 is 2 to the 32nd, which would vanish in a 32-bit day count and
  // return the same day. The last case still lies in range: 36525 days after 2 January 2024 is 3
  // January 2124.
  check({{"DToS(dDay + 9223372036854775807)", 0, empty}, {"DToS(-9223372036854775807 - 1 + dDay)", 0, empty},
         {"DToS(dDay - (-9223372036854775807 - 1))", 0, empty}, {"DToS(dDay + 10 ^ 300)", 0, empty},
         {"DToS(dDay - 4294967296)", 0, empty}, {"DToS(dDay + 36525)", 0, "21240103"}});
}

// These functions are called directly, without a macro text. The last argument of compare and
// sameValue plays the part of EXACT, so "ab" against "a" gives 0 without it and 1 with it.
TEST(Operators, HelpersForTheLibrary) {
  using xrt::ops::compare;
  using xrt::ops::isEmpty;
  using xrt::ops::sameValue;
  EXPECT_EQ(compare(Value::integer(1), Value::number(1.5, 10, 1), false), -1);
  EXPECT_EQ(compare(Value::string("b"), Value::string("a"), false), 1);
  EXPECT_EQ(compare(Value::string("ab"), Value::string("a"), false), 0);
  EXPECT_EQ(compare(Value::string("ab"), Value::string("a"), true), 1);
  EXPECT_EQ(compare(Value::logical(false), Value::logical(true), false), -1);
  EXPECT_TRUE(sameValue(Value::string("abc"), Value::string("ab"), false));
  EXPECT_FALSE(sameValue(Value::string("abc"), Value::string("ab"), true));
  EXPECT_TRUE(sameValue(Value(), Value(), true));
  // Values of different types are unequal and nothing is converted: NIL is not 0 and 1 is not "1".
  EXPECT_FALSE(sameValue(Value(), Value::integer(0), false));
  EXPECT_FALSE(sameValue(Value::integer(1), Value::string("1"), false));
  Value arr = Value::newArray(1);
  EXPECT_TRUE(sameValue(arr, arr, true));
  EXPECT_FALSE(sameValue(arr, Value::newArray(1), true));
  // A string of blanks, tabs and line ends counts as empty, as does an array without elements. An
  // array holding one NIL does not, nor does a block.
  for (const char* e : {"NIL", ".F.", "0", "0.0", "\"\"", "\"  \t\r\n\"", "{}", "SToD(\"\")"})
    EXPECT_TRUE(isEmpty(mt::run(e).value)) << e;
  for (const char* e : {".T.", "1", "-0.5", "\"a\"", "\" x\"", "{NIL}", "{|| NIL}", "SToD(\"20240101\")"})
    EXPECT_FALSE(isEmpty(mt::run(e).value)) << e;
}

// A result outside 64 bits must not wrap; it turns into a double with the decimals the integer
// result would have had.
TEST(Operators, IntegerOverflowBecomesDouble) {
  mt::setVar("NMAX", Value::integer(INT64_MAX));
  mt::setVar("NMIN", Value::integer(INT64_MIN));
  // The third case passes the lower end: -nMax is one above the smallest integer, and 2 less is
  // one below it.
  for (const char* e : {"nMax + 1", "nMax * 2", "-nMax - 2", "9223372036854775807 + 1"}) {
    mt::Outcome o = mt::run(e);
    ASSERT_TRUE(o.ok) << e;
    EXPECT_TRUE(o.value.isDouble()) << e;
    EXPECT_EQ(o.value.decimals(), 0) << e;
  }
  // At the boundaries, through each operator and compound assignment, with
  // operands read in place and operands evaluated (Abs( n ) is n here).
  struct Edge {
    const char* expr;
    bool integer;   // the result stays an integer
    double value;   // the result as a double
    int decimals;
  };
  // This constant rounds to 2 to the 63rd, and adding or subtracting 1 does not change it. The
  // values of "nMax + 0" and "nMax + 1" therefore compare equal as doubles, and only the integer
  // flag tells them apart.
  const double top = 9223372036854775807.0;
  // Besides the overflows, the table covers nMin % -1, which C++ leaves undefined for plain
  // integers and which must give 0 here. A postfix ++ returns the old value, so it stays an
  // integer at nMax even though the variable itself turns into a double. The nested blocks change
  // a parameter of the outer block after that block has returned.
  const Edge edges[] = {
      {"nMax + 0", true, top, 0},
      {"nMax + 1", false, top + 1, 0},
      {"Abs( nMax ) + Abs( 1 )", false, top + 1, 0},
      {"nMin + nMax", true, -1, 0},
      {"nMin - 1", false, -top - 1, 0},
      {"nMin - Abs( 1 )", false, -top - 1, 0},
      {"nMax - nMin", false, 2 * top, 0},
      {"nMax * 1", true, top, 0},
      {"nMin * -1", false, top + 1, 0},
      {"nMax * Abs( nMax )", false, top * top, 0},
      {"nMin % -1", false, 0, 2},
      {"nMin % nMax", false, -1, 2},
      {"nMax % 2", false, 1, 2},
      {"-7 % Abs( 3 )", false, -1, 2},
      {"Abs( 7 ) % -3", false, 1, 2},
      {"nMax + 0.5", false, top + 0.5, 1},
      {"1.25 * nMax", false, 1.25 * top, 2},
      {"( nX := nMax, nX += 1 )", false, top + 1, 0},
      {"( nX := nMax, nX += 0 )", true, top, 0},
      {"( nX := nMin, nX -= 1 )", false, -top - 1, 0},
      {"( nX := nMax, nX *= 2 )", false, 2 * top, 0},
      {"( nX := nMax, nX *= Abs( -1 ) )", true, top, 0},
      {"( nX := 7, nX %= -3 )", false, 1, 2},
      {"Eval( {| x | x += 1 }, nMax )", false, top + 1, 0},
      {"Eval( {| x | x *= 3, x }, 5 )", true, 15, 0},
      {"Eval( {| x | {|| x -= 1 } }, nMin ):Eval()", false, -top - 1, 0},
      {"( nX := nMax, nX++ )", true, top, 0},
      {"( nX := nMax, nX++, nX )", false, top + 1, 0},
      {"( nX := nMax, ++nX )", false, top + 1, 0},
      {"( nX := nMin, --nX )", false, -top - 1, 0},
      {"( nX := nMin + 1, --nX )", true, -top - 1, 0},
      {"( nX := 1.5, ++nX )", false, 2.5, 1},
      {"Eval( {| x | x++ }, 5 )", true, 5, 0},
      {"Eval( {| x | x++, x }, 5 )", true, 6, 0},
      {"Eval( {| x | ++x }, nMax )", false, top + 1, 0},
      {"Eval( {| x | {|| --x } }, nMin ):Eval()", false, -top - 1, 0},
  };
  // The kind is checked along with the value, because equality alone cannot show whether a result
  // at the boundary is still an integer.
  for (const Edge& c : edges) {
    mt::Outcome o = mt::run(c.expr);
    ASSERT_TRUE(o.ok) << c.expr;
    EXPECT_EQ(o.value.isInteger(), c.integer) << c.expr;
    EXPECT_EQ(o.value.asDouble(), c.value) << c.expr;
    EXPECT_EQ(o.value.decimals(), c.decimals) << c.expr;
  }
}

}  // namespace
