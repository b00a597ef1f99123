// numbers.out and the number lines of misc.out, element by element.
#include "support.hpp"

namespace rtl_text {
namespace {

// INT cuts towards zero, and INT(-0.5) must show as plain 0 without a sign. ROUND takes halves
// away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3. It must also correct for binary
// storage: 1.005 is held as slightly less than 1.005, yet has to round to 1.01 and not to 1.00.
TEST(Numbers, IntRoundAbs) {
  // The expected texts check the display format as well as the value: ten columns for the whole
  // part, then the point and the decimals. ROUND fixes the decimals of its result, so Round(7, 2)
  // shows 7.00 in 13 columns. A negative count rounds left of the point and shows no decimals:
  // Round(1234.5678, -2) gives 1200.
  checkRows({
      {"Int(2.7)", [] { return call("INT", {L("2.7")}); }, "         2"},
      {"Int(-2.7)", [] { return call("INT", {L("-2.7")}); }, "        -2"},
      {"Int(nTen / nFour)", [] { return call("INT", {D(2.5)}); }, "         2"},
      {"Int(-0.5)", [] { return call("INT", {L("-0.5")}); }, "         0"},
      {"Int(3.99)", [] { return call("INT", {L("3.99")}); }, "         3"},
      {"Round(0.5, 0)", [] { return call("ROUND", {L("0.5"), I(0)}); }, "         1"},
      {"Round(2.5, 0)", [] { return call("ROUND", {L("2.5"), I(0)}); }, "         3"},
      {"Round(3.5, 0)", [] { return call("ROUND", {L("3.5"), I(0)}); }, "         4"},
      {"Round(-0.5, 0)", [] { return call("ROUND", {L("-0.5"), I(0)}); }, "        -1"},
      {"Round(-2.5, 0)", [] { return call("ROUND", {L("-2.5"), I(0)}); }, "        -3"},
      {"Round(1.15, 1)", [] { return call("ROUND", {L("1.15"), I(1)}); }, "         1.2"},
      {"Round(1.25, 1)", [] { return call("ROUND", {L("1.25"), I(1)}); }, "         1.3"},
      {"Round(1.35, 1)", [] { return call("ROUND", {L("1.35"), I(1)}); }, "         1.4"},
      {"Round(1.45, 1)", [] { return call("ROUND", {L("1.45"), I(1)}); }, "         1.5"},
      {"Round(2.345, 2)", [] { return call("ROUND", {L("2.345"), I(2)}); }, "         2.35"},
      {"Round(2.355, 2)", [] { return call("ROUND", {L("2.355"), I(2)}); }, "         2.36"},
      {"Round(1.005, 2)", [] { return call("ROUND", {L("1.005"), I(2)}); }, "         1.01"},
      {"Round(2.675, 2)", [] { return call("ROUND", {L("2.675"), I(2)}); }, "         2.68"},
      {"Round(0.285, 2)", [] { return call("ROUND", {L("0.285"), I(2)}); }, "         0.29"},
      {"Round(15, -1)", [] { return call("ROUND", {L("15"), I(-1)}); }, "        20"},
      {"Round(25, -1)", [] { return call("ROUND", {L("25"), I(-1)}); }, "        30"},
      {"Round(-15, -1)", [] { return call("ROUND", {L("-15"), I(-1)}); }, "       -20"},
      {"Round(1234.5678, -2)", [] { return call("ROUND", {L("1234.5678"), I(-2)}); }, "      1200"},
      {"Round(1.2, 3)", [] { return call("ROUND", {L("1.2"), I(3)}); }, "         1.200"},
      {"Round(7, 2)", [] { return call("ROUND", {L("7"), I(2)}); }, "         7.00"},
      {"Round(nTen / nThree, 4)", [] { return call("ROUND", {D(10.0 / 3), I(4)}); }, "         3.3333"},
      {"Abs(-3)", [] { return call("ABS", {L("-3")}); }, "         3"},
      {"Abs(-2.5)", [] { return call("ABS", {L("-2.5")}); }, "         2.5"},
      {"Abs(3)", [] { return call("ABS", {L("3")}); }, "         3"},
      {"Abs(nMinus7)", [] { return call("ABS", {I(-7)}); }, "         7"},
      {"Abs(-nHalf)", [] { return call("ABS", {L("-1.5")}); }, "         1.5"},
  });
}

// MOD takes the sign of the divisor, unlike the % of C++: for -10 and 3 the quotient is floored to
// -4, and -10 + 12 leaves 2. An exact multiple gives 0.00 without a sign, even for -9 and 3.
TEST(Numbers, ModMaxMinMath) {
  // MAX and MIN return one of their arguments with its own decimals, and on a tie the first one
  // wins: Max(1, 1.0) shows 1, while Min(1.0, 1) shows 1.0. MOD, SQRT, EXP and LOG show two
  // decimals even for whole results. SQRT of a negative number is 0 and not an error. The row on
  // dates compares the dates themselves, so it does not depend on the date format.
  checkRows({
      {"Mod(10, 3)", [] { return call("MOD", {I(10), I(3)}); }, "         1.00"},
      {"Mod(-10, 3)", [] { return call("MOD", {I(-10), I(3)}); }, "         2.00"},
      {"Mod(10, -3)", [] { return call("MOD", {I(10), I(-3)}); }, "        -2.00"},
      {"Mod(-10, -3)", [] { return call("MOD", {I(-10), I(-3)}); }, "        -1.00"},
      {"Mod(5.5, 2)", [] { return call("MOD", {L("5.5"), I(2)}); }, "         1.50"},
      {"Mod(-7.5, 2)", [] { return call("MOD", {L("-7.5"), I(2)}); }, "         0.50"},
      {"Mod(9, 3)", [] { return call("MOD", {I(9), I(3)}); }, "         0.00"},
      {"Mod(-9, 3)", [] { return call("MOD", {I(-9), I(3)}); }, "         0.00"},
      {"Max(1, 2)", [] { return call("MAX", {I(1), I(2)}); }, "         2"},
      {"Min(1, 2)", [] { return call("MIN", {I(1), I(2)}); }, "         1"},
      {"Max(1.5, 2)", [] { return call("MAX", {L("1.5"), I(2)}); }, "         2"},
      {"Min(-1, -1.5)", [] { return call("MIN", {L("-1"), L("-1.5")}); }, "        -1.5"},
      {"Max(nHalf, nSeven)", [] { return call("MAX", {L("1.5"), I(7)}); }, "         7"},
      {"Max(1, 1.0)", [] { return call("MAX", {I(1), L("1.0")}); }, "         1"},
      {"Min(1.0, 1)", [] { return call("MIN", {L("1.0"), I(1)}); }, "         1.0"},
      {"Max on dates", [] { return Value::logical(call("MAX", {Date(2024, 1, 1), Date(2023, 5, 5)}).asDate() == Date(2024, 1, 1).asDate()); }, ".T."},
      {"Min on logicals", [] { return call("MIN", {T(), F()}); }, ".F."},
      {"Sqrt(2)", [] { return call("SQRT", {I(2)}); }, "         1.41"},
      {"Sqrt(16)", [] { return call("SQRT", {I(16)}); }, "         4.00"},
      {"Sqrt(2.25)", [] { return call("SQRT", {L("2.25")}); }, "         1.50"},
      {"Sqrt(0)", [] { return call("SQRT", {I(0)}); }, "         0.00"},
      {"Sqrt(-1)", [] { return call("SQRT", {I(-1)}); }, "         0.00"},
      {"Exp(1)", [] { return call("EXP", {I(1)}); }, "         2.72"},
      {"Exp(0)", [] { return call("EXP", {I(0)}); }, "         1.00"},
      {"Log(10)", [] { return call("LOG", {I(10)}); }, "         2.30"},
      {"Log(1)", [] { return call("LOG", {I(1)}); }, "         0.00"},
      {"Log(Exp(2))", [] { return call("LOG", {call("EXP", {I(2)})}); }, "         2.00"},
  });
}

TEST(Numbers, StrForms) {
  // The width counts sign, point and decimals, and a result that does not fit becomes stars across
  // the whole width: Str(1.5, 3, 2) needs the four columns of 1.50. A width given alone drops the
  // decimals, rounding halves away from zero, so Str(2.5, 1) is 3 and Str(-2.5, 2) is -3. Rounding
  // comes before the fit is judged, as 9.96 becomes 10.0 and just fills four columns. A width of 0
  // means the default, and negative decimals count as 0: Str(1234.5, 8, -1) gives 1235, not 1230.
  checkRows({
      {"Str(5)", [] { return call("STR", {I(5)}); }, "         5"},
      {"Str(-5)", [] { return call("STR", {L("-5")}); }, "        -5"},
      {"Str(1.5)", [] { return call("STR", {L("1.5")}); }, "         1.5"},
      {"Str(nTen / nFour)", [] { return call("STR", {D(2.5)}); }, "         2.50"},
      {"Str(1 / nThree)", [] { return call("STR", {D(1.0 / 3)}); }, "         0.33"},
      {"Str(5, 3)", [] { return call("STR", {I(5), I(3)}); }, "  5"},
      {"Str(5, 1)", [] { return call("STR", {I(5), I(1)}); }, "5"},
      {"Str(-5, 2)", [] { return call("STR", {I(-5), I(2)}); }, "-5"},
      {"Str(1.5, 5, 2)", [] { return call("STR", {L("1.5"), I(5), I(2)}); }, " 1.50"},
      {"Str(-1.5, 4, 1)", [] { return call("STR", {L("-1.5"), I(4), I(1)}); }, "-1.5"},
      {"Str(3.14159, 8, 3)", [] { return call("STR", {L("3.14159"), I(8), I(3)}); }, "   3.142"},
      {"Str(2.5, 1)", [] { return call("STR", {L("2.5"), I(1)}); }, "3"},
      {"Str(3.5, 1)", [] { return call("STR", {L("3.5"), I(1)}); }, "4"},
      {"Str(-2.5, 2)", [] { return call("STR", {L("-2.5"), I(2)}); }, "-3"},
      {"Str(9.96, 4, 1)", [] { return call("STR", {L("9.96"), I(4), I(1)}); }, "10.0"},
      {"Str(5, 10, 3)", [] { return call("STR", {I(5), I(10), I(3)}); }, "     5.000"},
      {"Str(1234.5, 6, 0)", [] { return call("STR", {L("1234.5"), I(6), I(0)}); }, "  1235"},
      {"Str(123, 2)", [] { return call("STR", {I(123), I(2)}); }, "**"},
      {"Str(1.5, 3, 2)", [] { return call("STR", {L("1.5"), I(3), I(2)}); }, "***"},
      {"Str(-5, 1)", [] { return call("STR", {I(-5), I(1)}); }, "*"},
      {"Str(5, 3, 3)", [] { return call("STR", {I(5), I(3), I(3)}); }, "***"},
      {"Str(5, 0)", [] { return call("STR", {I(5), I(0)}); }, "         5"},
      {"Str(1234.5, 8, -1)", [] { return call("STR", {L("1234.5"), I(8), I(-1)}); }, "    1235"},
      {"Str(nBig)", [] { return call("STR", {L("99999999999")}); }, " 99999999999"},
      {"Str(-1234567890)", [] { return call("STR", {L("-1234567890")}); }, "-1234567890"},
      {"Str(10000000000 / 3)", [] { return call("STR", {D(10000000000.0 / 3)}); }, "3333333333.33"},
      {"Str(10 / 2) folded", [] { return call("STR", {I(5)}); }, "         5"},
      {"Str(nTen / nTwo)", [] { return call("STR", {D(5)}); }, "         5.00"},
  });
}

// Integers at the edges of their width: the digits fill it exactly, one
// more is all stars; the widest values of 64 bits; a width the value came
// with; the widest field.
TEST(Numbers, StrOfIntegersAtWidthLimits) {
  // The two ends of the 64-bit range test the digit conversion: the minimum has no positive
  // counterpart in 64 bits, so code that negates first and then prints would overflow.
  const int64_t kMin = INT64_MIN, kMax = INT64_MAX;
  // An integer made without a width gets ten columns while its text fits them and twenty
  // otherwise, so 9999999999 fills its field and 10000000000 gets nine leading blanks. The minus
  // sign takes a column, which moves the limit for negative values to -999999999. The 64-bit
  // minimum needs all twenty columns and turns to stars at 19. A width carried by the value binds
  // like a given one: 12345 of width 3 gives three stars. Widths above 255 are cut to 255.
  checkRows({
      {"Str(12345, 5)", [] { return call("STR", {I(12345), I(5)}); }, "12345"},
      {"Str(12345, 4)", [] { return call("STR", {I(12345), I(4)}); }, "****"},
      {"Str(-12345, 6)", [] { return call("STR", {I(-12345), I(6)}); }, "-12345"},
      {"Str(-12345, 5)", [] { return call("STR", {I(-12345), I(5)}); }, "*****"},
      {"Str(0, 1)", [] { return call("STR", {I(0), I(1)}); }, "0"},
      {"Str(9999999999)", [] { return call("STR", {I(9999999999)}); }, "9999999999"},
      {"Str(10000000000)", [] { return call("STR", {I(10000000000)}); }, "         10000000000"},
      {"Str(-999999999)", [] { return call("STR", {I(-999999999)}); }, "-999999999"},
      {"Str(-1000000000)", [] { return call("STR", {I(-1000000000)}); }, "         -1000000000"},
      {"Str(max int64)", [kMax] { return call("STR", {I(kMax)}); }, " 9223372036854775807"},
      {"Str(min int64)", [kMin] { return call("STR", {I(kMin)}); }, "-9223372036854775808"},
      {"Str(min int64, 19)", [kMin] { return call("STR", {I(kMin), I(19)}); }, "*******************"},
      {"Str(12345 of width 3)", [] { return call("STR", {Value::integer(12345, 3)}); }, "***"},
      {"Str(12345 of width 6)", [] { return call("STR", {Value::integer(12345, 6)}); }, " 12345"},
      {"Str(7, 255)", [] { return call("STR", {I(7), I(255)}); }, std::string(254, ' ') + "7"},
      {"Str(7, 300)", [] { return call("STR", {I(7), I(300)}); }, std::string(254, ' ') + "7"},
      {"Str(-7, 5, 0)", [] { return call("STR", {I(-7), I(5), I(0)}); }, "   -7"},
  });
}

TEST(Numbers, StrZero) {
  // The zeros go between the sign and the digits, so -5 in four columns is -005. Stars from a
  // result that does not fit are left as they are, and the sign counts towards the fit: -1 fails
  // in one column but fills two. Without a width the default field is filled with zeros, point and
  // decimals added to the ten columns: 2.5 gives the twelve characters 0000000002.5.
  checkRows({
      {"StrZero(5, 3)", [] { return call("STRZERO", {I(5), I(3)}); }, "005"},
      {"StrZero(-5, 4)", [] { return call("STRZERO", {I(-5), I(4)}); }, "-005"},
      {"StrZero(1.5, 6, 2)", [] { return call("STRZERO", {L("1.5"), I(6), I(2)}); }, "001.50"},
      {"StrZero(-1.5, 6, 2)", [] { return call("STRZERO", {L("-1.5"), I(6), I(2)}); }, "-01.50"},
      {"StrZero(123, 2)", [] { return call("STRZERO", {I(123), I(2)}); }, "**"},
      {"StrZero(-1, 1)", [] { return call("STRZERO", {I(-1), I(1)}); }, "*"},
      {"StrZero(-1, 2)", [] { return call("STRZERO", {I(-1), I(2)}); }, "-1"},
      {"StrZero(0)", [] { return call("STRZERO", {I(0)}); }, "0000000000"},
      {"StrZero(5)", [] { return call("STRZERO", {I(5)}); }, "0000000005"},
      {"StrZero(2.5)", [] { return call("STRZERO", {L("2.5")}); }, "0000000002.5"},
      {"StrZero(1 / nThree)", [] { return call("STRZERO", {D(1.0 / 3)}); }, "0000000000.33"},
  });
}

// Val(): value, then Str(Val()) — both follow the width of the text.
TEST(Numbers, Val) {
  // The display text and the result of STR have separate columns because they come from two
  // different paths, although the two agree in every row here.
  struct Case { const char* text; const char* shown; const char* str; };
  // The width is the length of the text, and the decimals are the characters after its first
  // point, even those that are not part of the number. "1.2.3" has three of them, so its value 1.2
  // shows as 1.200. Parsing stops at the first character that does not belong, exponents included,
  // so "1e3" is 1. A sign must stand directly before the number, which makes "  -  5" zero. ".5"
  // grows to three columns for the leading 0, and empty text falls back to the default ten.
  const Case cases[] = {
      {"12", "12", "12"},           {"  12  ", "    12", "    12"}, {"1.5", "1.5", "1.5"},
      {"1.50", "1.50", "1.50"},     {".5", "0.5", "0.5"},         {"5.", " 5", " 5"},
      {"-3.25", "-3.25", "-3.25"},  {"+5", " 5", " 5"},           {"", "         0", "         0"},
      {"  ", " 0", " 0"},           {"abc", "  0", "  0"},        {"12abc", "   12", "   12"},
      {"1,5", "  1", "  1"},        {"1.2.3", "1.200", "1.200"},  {"--5", "  0", "  0"},
      {" 1 2", "   1", "   1"},     {"  -  5", "     0", "     0"}, {"1e3", "  1", "  1"},
      {"0x1F", "   0", "   0"},     {"-0", " 0", " 0"},
      // misc.out
      {"1E+2", "   1", "   1"},     {"1.5e2", "1.500", "1.500"},  {"2E3", "  2", "  2"},
      {"e5", " 0", " 0"},           {"12-3", "  12", "  12"},     {"$12", "  0", "  0"},
      {"1 000", "    1", "    1"},  {" 12 ", "  12", "  12"},
  };
  for (const Case& c : cases) {
    Value v = call("VAL", {S(c.text)});
    // The same value is displayed and then passed to STR, which shows that its width and decimals
    // travel with the value and are not worked out again from the text.
    EXPECT_EQ(xrt::fmt::display(v), c.shown) << "Val(\"" << c.text << "\")";
    EXPECT_EQ(call("STR", {v}).str(), c.str) << "Str(Val(\"" << c.text << "\"))";
  }
  // These checks look at the number itself, since the texts above could hide a small error behind
  // the decimals shown.
  EXPECT_DOUBLE_EQ(call("VAL", {S("-3.25")}).asDouble(), -3.25);
  EXPECT_DOUBLE_EQ(call("VAL", {S("1.2.3")}).asDouble(), 1.2);
  // Twenty digits exceed the 64-bit integer range, so the value has to be held as a double. It
  // must be the double nearest to the text, as the comparison is exact.
  EXPECT_EQ(call("VAL", {S("12345678901234567890")}).asDouble(), 12345678901234567890.0);
}

TEST(Numbers, SetDecimals) {
  // The settings are shared state that the tests write to directly, so the guard has to be in
  // place before the first change.
  SettingsGuard guard;
  xrt::settings().decimals = 4;
  // The setting reaches only numbers whose decimals are not fixed otherwise. A computed quotient,
  // SQRT, EXP and MOD go to four decimals, while ROUND keeps the count it was asked for and VAL
  // the one from its text. The field grows with the decimals, as ten columns remain for the whole
  // part.
  checkRows({
      {"dec 4: nTen / nFour", [] { return D(2.5); }, "         2.5000"},
      {"dec 4: Sqrt(2)", [] { return call("SQRT", {I(2)}); }, "         1.4142"},
      {"dec 4: Exp(1)", [] { return call("EXP", {I(1)}); }, "         2.7183"},
      {"dec 4: Str(1 / nThree)", [] { return call("STR", {D(1.0 / 3)}); }, "         0.3333"},
      {"dec 4: Round(2.5, 0)", [] { return call("ROUND", {L("2.5"), I(0)}); }, "         3"},
      {"dec 4: Val(\"1.5\")", [] { return call("VAL", {S("1.5")}); }, "1.5"},
      {"dec 4: Mod(7, 3)", [] { return call("MOD", {I(7), I(3)}); }, "         1.0000"},
  });
  // With no decimals the point goes as well, leaving ten columns. The value is rounded for output
  // and not cut, so 2/3 shows as 1, while the literal 1.5 keeps its own decimal.
  xrt::settings().decimals = 0;
  checkRows({
      {"dec 0: Sqrt(2)", [] { return call("SQRT", {I(2)}); }, "         1"},
      {"dec 0: Str(2 / nThree)", [] { return call("STR", {D(2.0 / 3)}); }, "         1"},
      {"dec 0: 1.5", [] { return L("1.5"); }, "         1.5"},
  });
}

TEST(Numbers, SetFixed) {
  SettingsGuard guard;
  xrt::settings().fixed = true;
  // Fixed mode makes display use the decimals setting, still two here, for integers and literals
  // alike: 5 shows as 5.00 and 1.123 as 1.12. INT and LEN results follow, but the value from VAL
  // keeps the form of its text. STR ignores the mode: it still prints 1.123 in full, and with a
  // width alone it still rounds 1.5 to 2.
  checkRows({
      {"fixed: 5", [] { return I(5); }, "         5.00"},
      {"fixed: 1.123", [] { return L("1.123"); }, "         1.12"},
      {"fixed: Int(2.7)", [] { return call("INT", {L("2.7")}); }, "         2.00"},
      {"fixed: Len(\"abc\")", [] { return call("LEN", {S("abc")}); }, "         3.00"},
      {"fixed: Val(\"1.5\")", [] { return call("VAL", {S("1.5")}); }, "1.5"},
      {"fixed: Str(5)", [] { return call("STR", {I(5)}); }, "         5"},
      {"fixed: Str(1.123)", [] { return call("STR", {L("1.123")}); }, "         1.123"},
      {"fixed: Str(1.5, 5)", [] { return call("STR", {L("1.5"), I(5)}); }, "    2"},
      {"fixed: Str(1.5, 6, 3)", [] { return call("STR", {L("1.5"), I(6), I(3)}); }, " 1.500"},
  });
  xrt::settings().decimals = 4;
  // Both settings work together in display, which pads 1.5 to 1.5000, while STR keeps the single
  // decimal of the literal.
  checkRows({
      {"fixed dec 4: 1.5", [] { return L("1.5"); }, "         1.5000"},
      {"fixed dec 4: Str(1.5)", [] { return call("STR", {L("1.5")}); }, "         1.5"},
  });
}

// Huge values keep 16 significant digits, then zeros.
TEST(Numbers, HugeAndRoundTrips) {
  // A computed number this large gets 23 columns, twenty for the whole part and three for the
  // point and decimals. 10^19 fills them exactly and 10^20 turns to stars unless a wider field is
  // given. The limit of 16 digits is for doubles: the literal 123456789012345678 fits a 64-bit
  // integer and keeps all 18. The limit also hides binary noise, so 0.1 + 0.2 prints as 0.3
  // followed by zeros. ROUND changes the value and not just its display: 2.345 rounded to two
  // decimals prints as 2.350 with three.
  checkRows({
      {"Str(nTen ** 17)", [] { return call("STR", {D(1e17)}); }, "  100000000000000000.00"},
      {"Str(nTen ** 19)", [] { return call("STR", {D(1e19)}); }, "10000000000000000000.00"},
      {"Str(nTen ** 20)", [] { return call("STR", {D(1e20)}); }, "***********************"},
      {"Str(nTen ** 20, 25)", [] { return call("STR", {D(1e20), I(25)}); }, "    100000000000000000000"},
      {"Str(nTen ** 20, 30, 2)", [] { return call("STR", {D(1e20), I(30), I(2)}); }, "      100000000000000000000.00"},
      {"Str(2 ** 53)", [] { return call("STR", {D(9007199254740992.0)}); }, "    9007199254740992.00"},
      {"Str(123456789012345678)", [] { return call("STR", {L("123456789012345678")}); }, " 123456789012345678"},
      {"huge literal", [] { return Value::number(12345678901234567890.0, 21, 0); }, " 12345678901234570000"},
      {"Str(Round(2.345, 2))", [] { return call("STR", {call("ROUND", {L("2.345"), I(2)})}); }, "         2.35"},
      {"Str(Round(2.345, 2), 10, 3)", [] { return call("STR", {call("ROUND", {L("2.345"), I(2)}), I(10), I(3)}); }, "     2.350"},
      {"Str(Round(1 / 3, 4))", [] { return call("STR", {call("ROUND", {D(1.0 / 3), I(4)})}); }, "         0.3333"},
      {"Str(Round(123.456, 1), 5, 1)", [] { return call("STR", {call("ROUND", {L("123.456"), I(1)}), I(5), I(1)}); }, "123.5"},
      {"Str(Round(-0.5, 0))", [] { return call("STR", {call("ROUND", {L("-0.5"), I(0)})}); }, "        -1"},
      {"Str(Round(0.0049, 2))", [] { return call("STR", {call("ROUND", {L("0.0049"), I(2)})}); }, "         0.00"},
      {"Str(Val(\"3.14159\"), 6, 2)", [] { return call("STR", {call("VAL", {S("3.14159")}), I(6), I(2)}); }, "  3.14"},
      {"Val(Str(3.14159, 6, 2))", [] { return call("VAL", {call("STR", {L("3.14159"), I(6), I(2)})}); }, "  3.14"},
      {"Val(Str(1 / 3))", [] { return call("VAL", {call("STR", {D(1.0 / 3)})}); }, "         0.33"},
      {"Str(Val(\"  7.25\"))", [] { return call("STR", {call("VAL", {S("  7.25")})}); }, "  7.25"},
      {"Str(Val(\"7.25\"), 4)", [] { return call("STR", {call("VAL", {S("7.25")}), I(4)}); }, "   7"},
      {"Str(0.1 + 0.2, 20, 18)", [] { return call("STR", {D(0.1 + 0.2), I(20), I(18)}); }, "0.300000000000000000"},
      {"Round(0.1 + 0.2, 2) == 0.3", [] { return Value::logical(call("ROUND", {D(0.1 + 0.2), I(2)}).asDouble() == 0.3); }, ".T."},
  });
}

TEST(Numbers, LenNumAndValToStr) {
  // LENNUM counts the characters of the number without its leading blanks, sign and point
  // included, so -1.5 gives 4; a value that is not a number gives 0 without an error. HB_VALTOSTR
  // keeps the leading blanks of a number and writes dates in the current date format.
  checkRows({
      {"LenNum(5)", [] { return call("LENNUM", {I(5)}); }, "         1"},
      {"LenNum(-1.5)", [] { return call("LENNUM", {L("-1.5")}); }, "         4"},
      {"LenNum(\"x\")", [] { return call("LENNUM", {S("x")}); }, "         0"},
      {"hb_ValToStr(5)", [] { return call("HB_VALTOSTR", {I(5)}); }, "         5"},
      {"hb_ValToStr(.T.)", [] { return call("HB_VALTOSTR", {T()}); }, ".T."},
      {"hb_ValToStr(NIL)", [] { return call("HB_VALTOSTR", {Value()}); }, "NIL"},
      {"hb_ValToStr(date)", [] { return call("HB_VALTOSTR", {Date(2024, 2, 29)}); }, "02/29/24"},
  });
}

}  // namespace
}  // namespace rtl_text

namespace rtl_text {
namespace {

// A number made without a display width shows with the default one.
TEST(Numbers, WidthlessNumbersUseTheDefault) {
  // A width of 0 stands for "none given" and not for an empty field. The decimals passed along
  // still count: 1.5 with one decimal takes ten columns plus two.
  EXPECT_EQ(xrt::fmt::display(Value::integer(7, 0)), "         7");
  EXPECT_EQ(xrt::fmt::display(Value::number(1.5, 0, 1)), "         1.5");
  EXPECT_EQ(xrt::fmt::str(Value::number(1.5, 0, 2)), "         1.50");
  // The guard comes only now because the three checks above rely on the settings being unchanged.
  SettingsGuard guard;
  xrt::settings().fixed = true;
  EXPECT_EQ(xrt::fmt::display(Value::integer(7, 0)), "         7.00");
}

}  // namespace
}  // namespace rtl_text
