// transform.out and the Transform() lines of misc.out.
#include "support.hpp"

namespace rtl_text {
namespace {

// The picture is passed as a C string, so it ends at the first NUL byte.
std::string tf(const Value& v, const char* pic) { return call("TRANSFORM", {v, S(pic)}).str(); }

// One row per picture, one column per value, as transform.prg prints them.
TEST(Transform, NumericPictureGrid) {
  // The order of these values is the column order of each expected line below, so adding or moving
  // one means editing all the rows.
  const std::vector<Value> values = {L("0"), L("5"), L("-5"), L("0.5"), L("12.3"), L("1234.567"), L("-1234.567"), L("1234567")};
  // This local Row hides the one from support.hpp within the test.
  struct Row { const char* pic; const char* out; };
  // A number that does not fit turns digit and comma positions into stars but keeps the decimal
  // point. The sign needs a column of its own: -1234.567 overflows 9999.99 yet fits with @X, which
  // shows " DB" instead. With @( and @) the brackets take up columns, so the same value overflows
  // again. Under @R other characters are inserted between the digits: -5 in 99-99 is laid out as "
  // -5" and then split into "  --5".
  const Row rows[] = {
      {"9999", "[   0][   5][  -5][   1][  12][1235][****][****]"},
      {"99999.99", "[    0.00][    5.00][   -5.00][    0.50][   12.30][ 1234.57][-1234.57][*****.**]"},
      {"999,999.99", "[      0.00][      5.00][     -5.00][      0.50][     12.30][  1,234.57][ -1,234.57][*******.**]"},
      {"#####.##", "[    0.00][    5.00][   -5.00][    0.50][   12.30][ 1234.57][-1234.57][*****.**]"},
      {"$999.99", "[$  0.00][$  5.00][$ -5.00][$  0.50][$ 12.30][1234.57][****.**][****.**]"},
      {"***9.99", "[***0.00][***5.00][**-5.00][***0.50][**12.30][1234.57][****.**][****.**]"},
      {"99.9", "[ 0.0][ 5.0][-5.0][ 0.5][12.3][**.*][**.*][**.*]"},
      {"9.9", "[0.0][5.0][*.*][0.5][*.*][*.*][*.*][*.*]"},
      {"@E 999,999.99", "[      0,00][      5,00][     -5,00][      0,50][     12,30][  1.234,57][ -1.234,57][*******,**]"},
      {"@Z 9999.99", "[       ][   5.00][  -5.00][   0.50][  12.30][1234.57][****.**][****.**]"},
      {"@B 9999.99", "[0.00   ][5.00   ][-5.00  ][0.50   ][12.30  ][1234.57][****.**][****.**]"},
      {"@C 9999.99", "[   0.00][   5.00 CR][  -5.00][   0.50 CR][  12.30 CR][1234.57 CR][****.**][****.** CR]"},
      {"@X 9999.99", "[   0.00][   5.00][   5.00 DB][   0.50][  12.30][1234.57][1234.57 DB][****.**]"},
      {"@( 9999.99", "[   0.00][   5.00][(  5.00)][   0.50][  12.30][1234.57][(***.**)][****.**]"},
      {"@) 9999.99", "[   0.00][   5.00][  (5.00)][   0.50][  12.30][1234.57][(***.**)][****.**]"},
      {"@R 99-99", "[  - 0][  - 5][  --5][  - 1][  -12][12-35][**-**][**-**]"},
  };
  for (const Row& r : rows) {
    std::string line;
    // The brackets make leading and trailing blanks visible in a failure message.
    for (const Value& v : values) line += "[" + tf(v, r.pic) + "]";
    EXPECT_EQ(line, r.out) << "pic " << r.pic;
  }
}

// Rounding works on the decimal value as written: 1.005 gives 1.01 although the nearest double is
// slightly below it. The sign is settled after rounding, so -0.001 prints as 0.00, while -0.5 in a
// single column becomes -1 and overflows. @Z looks at the value before rounding, which is why
// -0.001 is not blanked. Without a mask the width is ten plus the point and decimals: 14 for
// 1234.567.
TEST(Transform, NumbersMore) {
  struct Case { Value v; const char* pic; const char* out; };
  const Case cases[] = {
      {L("1234.567"), "", "      1234.567"},
      {L("-5"), "", "        -5"},
      {L("1.5"), "@!", "         1.5"},
      {L("1234.5"), "@E", "      1234,5"},
      {L("0"), "@Z", "          "},
      {L("5"), "@B", "5         "},
      {L("5"), "@C", "         5 CR"},
      {L("-5"), "@X", "         5 DB"},
      {L("-12.5"), "@(", "(       12.5)"},
      {L("5"), "9,999", "    5"},
      {L("-5"), "99,999", "    -5"},
      {L("1234"), "9,999", "1,234"},
      {L("-1234"), "99,999", "-1,234"},
      {L("123456"), "9,999", "*****"},
      {L("1000000"), "9,999,999", "1,000,000"},
      {L("1234.5"), "@E 9,999.99", "1.234,50"},
      {L("1234.5"), "@E 9,999", "1.235"},
      {L("-1234.5"), "@E( 99,999.99", "(1.234,50)"},
      {L("2.675"), "9.99", "2.68"},
      {L("1.005"), "9.99", "1.01"},
      {L("12.5"), "999", " 13"},
      {L("0.005"), "9.99", "0.01"},
      {L("-0.001"), "9.99", "0.00"},
      {L("-0.5"), "9", "*"},
      {L("-0.001"), "@Z 9.99", "0.00"},
      {L("0.5"), ".99", ".50"},
      {L("12.5"), ".99", ".**"},
      {L("123.456"), "999.9999", "123.4560"},
      {L("5"), "abc9", "abc5"},
      {L("55"), "9A9", "5A5"},
      {L("1234.5"), "9 999.99", "1 234.50"},
      {L("123456"), "@R 999-999", "123-456"},
      {L("12"), "@R 999-999", "   - 12"},
      {L("10"), "@R 9,999", "   10"},
      {L("-5"), "@BX 9999", "5 DB   "},
      {L("-5"), "@(Z 9999", "(  5)"},
      {L("0"), "@(Z 9999", "    "},
      {L("0"), "@X 99", " 0"},
      {L("0"), "@C 99", " 0"},
      {L("5"), "@( 9999", "   5"},
      {D(1.0 / 3), "9.999999", "0.333333"},
      {D(2.0 / 3), "9.99999999999", "0.66666666667"},
      {L("1"), "9", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(tf(c.v, c.pic), c.out) << "Transform(" << xrt::fmt::display(c.v) << ", \"" << c.pic << "\")";
}

// Without @R a mask limits the length but does not pad, and the 9, A and N positions let other
// characters through. "!" raises only the character at its own position, whereas @! raises the
// whole text. With @R the other mask characters are inserted, and missing input is filled with
// blanks: "ab" in XX-XX gives "ab-  ".
TEST(Transform, Strings) {
  struct Case { const char* v; const char* pic; const char* out; };
  const Case cases[] = {
      {"hello world", "@!", "HELLO WORLD"},
      {"ab cd", "@! XXXXX", "AB CD"},
      {"hello", "@!S3", "HEL"},
      {"abcdef", "XXX", "abc"},
      {"a1b2", "AAAA", "a1b2"},
      {"a1b2", "9999", "a1b2"},
      {"a1b2", "NNNN", "a1b2"},
      {"abc", "!X!", "AbC"},
      {"abc", "!", "A"},
      {"abc", "#", "a"},
      {"ab", "XXXXX", "ab"},
      {"abc", "XX", "ab"},
      {"abc", "", "abc"},
      {"abc", "@R 9-9-9", "a-b-c"},
      {"123456", "@R (999) 999", "(123) 456"},
      {"abc", "@R X.X.X", "a.b.c"},
      {"abcdef", "@R XX-XX", "ab-cd"},
      {"ab", "@R XX-XX", "ab-  "},
      {"12345", "@R 99/99", "12/34"},
      {"abc", "@!R X-X", "A-B"},
      {"abc", "@R *X*", "*a*"},
      {"abcd", "@R XX XX", "ab cd"},
      {"abc", "@R", "abc"},
      {"abcdef", "@S3", "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(tf(S(c.v), c.pic), c.out) << "Transform(\"" << c.v << "\", \"" << c.pic << "\")";
}

// An L position shows T or F and a Y position shows Y or N; with @R the characters around them are
// copied as they stand.
TEST(Transform, Logicals) {
  EXPECT_EQ(tf(T(), ""), "T");
  EXPECT_EQ(tf(F(), ""), "F");
  EXPECT_EQ(tf(F(), "L"), "F");
  EXPECT_EQ(tf(T(), "Y"), "Y");
  EXPECT_EQ(tf(F(), "Y"), "N");
  EXPECT_EQ(tf(T(), "@R [L]"), "[T]");
  EXPECT_EQ(tf(F(), "@R L!"), "F!");
  EXPECT_EQ(tf(T(), "@!"), "T");
  EXPECT_EQ(tf(T(), "@R Y"), "Y");
  EXPECT_EQ(call("PADR", {S(tf(T(), "Y")), I(5), S(".")}).str(), "Y....");
  EXPECT_EQ(call("PADL", {S(tf(F(), "L")), I(3)}).str(), "  F");
}

// The settings are global, so the guard must be in place before the first change or later tests
// would see another date format.
TEST(Transform, Dates) {
  SettingsGuard guard;
  Value leap = Date(2024, 2, 29);
  EXPECT_EQ(tf(leap, ""), "02/29/24");
  EXPECT_EQ(tf(leap, "@D"), "02/29/24");
  // @E puts the day first whatever order the date format has.
  EXPECT_EQ(tf(leap, "@E"), "29/02/24");
  EXPECT_EQ(tf(EmptyDate(), "@D"), "  /  /  ");
  // A mask of digits has no effect on a date: the year stays at two digits.
  EXPECT_EQ(tf(leap, "99/99/9999"), "02/29/24");
  xrt::settings().dateFormat = "dd.mm.yy";
  EXPECT_EQ(tf(leap, "@D"), "29.02.24");
  EXPECT_EQ(tf(leap, "@E"), "29.02.24");
  EXPECT_EQ(tf(leap, ""), "29.02.24");
  xrt::settings().dateFormat = "yyyy.mm.dd";
  xrt::settings().century = true;
  EXPECT_EQ(tf(leap, "@D"), "2024.02.29");
  // Only the order changes here; the separator and the four-digit year still come from the
  // settings.
  EXPECT_EQ(tf(leap, "@E"), "29.02.2024");
  EXPECT_EQ(tf(leap, ""), "2024.02.29");
}

TEST(Transform, ApiAndBadTypes) {
  std::string out;
  EXPECT_TRUE(xrt::fmt::transform(L("5"), "999", out));
  EXPECT_EQ(out, "  5");
  // Arrays and NIL cannot be formatted. The function reports this through its return value, and
  // the text left in the output argument is not checked.
  EXPECT_FALSE(xrt::fmt::transform(Value::newArray(1), "", out));
  EXPECT_FALSE(xrt::fmt::transform(Value(), "", out));
  // A NIL picture is an empty one.
  EXPECT_EQ(call("TRANSFORM", {L("5")}).str(), "         5");
}

}  // namespace
}  // namespace rtl_text
