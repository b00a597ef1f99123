// Memo positions (MLCTOPOS, MPOSTOLC) and the time-string functions.
#include "support.hpp"

namespace {

// Shared by the tables and row lists below. As shown is a C string, it ends at the first Chr(0),
// which the MemoTran row has to work around.
struct Row {
  const char* expr;
  const char* shown;
};

const Row kMemoPositions[] = {
    // "The quick " / "brown fox " / "jumps over" at width 10
    {"MLCToPos('The quick brown fox jumps over', 10, 1, 0)", "         1"},
    {"MLCToPos('The quick brown fox jumps over', 10, 2, 0)", "        11"},
    {"MLCToPos('The quick brown fox jumps over', 10, 2, 3)", "        14"},
    {"MLCToPos('The quick brown fox jumps over', 10, 3, 99)", "        31"},
    {"MLCToPos('ab' + Chr(13) + Chr(10) + 'cd', 10, 1, 5)", "         3"},
    {"MLCToPos('ab' + Chr(13) + Chr(10) + 'cd', 10, 2, 1)", "         6"},
    {"MLCToPos('a' + Chr(9) + 'b', 10, 1, 4)", "         3"},
    {"MLCToPos('abc', 10, 5, 0)", "         4"},
    {"MPosToLC('The quick brown fox jumps over', 10, 14)[1]", "         2"},
    {"MPosToLC('The quick brown fox jumps over', 10, 14)[2]", "         3"},
    {"MPosToLC('The quick brown fox jumps over', 10, 1)[2]", "         0"},
    {"MPosToLC('ab' + Chr(10) + 'cd', 10, 5)[1]", "         2"},
    {"MPosToLC('ab' + Chr(10) + 'cd', 10, 5)[2]", "         1"},
    {"MPosToLC('a' + Chr(9) + 'b', 10, 3)[2]", "         4"},
    {"Len(MPosToLC('', 10, 1))", "         2"},
    // soft line ends: reflowed with word wrap, a line end without it
    {"MLCount('ab' + Chr(141) + Chr(10) + 'cd', 10)", "         1"},
    {"MemoLine('ab' + Chr(141) + Chr(10) + 'cd', 10, 1)", "abcd      "},
    {"MLCount('ab' + Chr(141) + Chr(10) + 'cd', 10, 4, .F.)", "         2"},
    {"MemoLine('ab' + Chr(141) + Chr(10) + 'cd', 10, 2, 4, .F.)", "cd        "},
    // CR LF and lone LF are both hard line ends; a lone CR is text
    {"MLCount('a' + Chr(13) + Chr(10) + 'b' + Chr(10) + 'c', 10)", "         3"},
    {"MLCount('a' + Chr(13) + 'b', 10)", "         1"},
    {"MemoTran('a' + Chr(13) + Chr(10) + 'b', '')", "a\0b"},
};

TEST(Memo, Positions) {
  for (const Row& r : kMemoPositions) {
    std::string want = r.shown;
    // Converting the C string would keep only "a", so the expected value is rebuilt with its full
    // length of 3.
    if (std::string(r.expr).find("MemoTran") != std::string::npos) want = std::string("a\0b", 3);
    EXPECT_EQ(rtltest::show(r.expr), want) << r.expr;
  }
}

// Every position of a text maps to a line and column that map back to it.
TEST(Memo, PositionRoundTrip) {
  // The second text has two line feeds in a row, giving an empty line, and the third starts with a
  // 16-letter word that must be cut at width 10.
  const char* texts[] = {
      "'The quick brown fox jumps over the lazy dog'",
      "'Line one' + Chr(10) + 'Line two is longer than ten' + Chr(10) + Chr(10) + 'End'",
      "'abcdefghijklmnop qr'",
  };
  for (const char* t : texts) {
    // Storing the text in a variable lets the expressions below refer to it without quoting it
    // again.
    xrt::macro::evaluate(std::string("cRound := ") + t);
    int64_t len = xrt::macro::evaluate("Len(cRound)").asInteger();
    for (int64_t pos = 1; pos <= len; ++pos) {
      std::string p = std::to_string(pos);
      std::string ch = xrt::macro::evaluate("SubStr(cRound, " + p + ", 1)").str();
      if (ch == " " || ch == "\n") continue;  // blanks swallowed by wrapping
      // MPosToLC returns a pair, line first and column second, so it is called once for each
      // argument of the inverse function.
      std::string back = rtltest::show("MLCToPos(cRound, 10, MPosToLC(cRound, 10, " + p +
                                       ")[1], MPosToLC(cRound, 10, " + p + ")[2])");
      // stoll skips the blanks that pad the shown number.
      EXPECT_EQ(std::stoll(back), pos) << t << " at " << pos;
    }
  }
}

// Missing parts of a time count as zero, so Secs('10') is 10 * 3600 = 36000. Times wrap at a day:
// TString(90000) keeps 90000 - 86400 = 3600 seconds, and ElapTime from 23:00 to 01:00 adds a day
// to the negative difference to get two hours.
const Row kTimes[] = {
    {"AmPm('00:15:30')", "12:15:30 am"},
    {"AmPm('09:05:00')", "09:05:00 am"},
    {"AmPm('12:00:00')", "12:00:00 pm"},
    {"AmPm('13:45:10')", " 1:45:10 pm"},
    {"AmPm('23:59:59')", "11:59:59 pm"},
    {"AmPm('24:00:00')", "12:00:00 am"},
    {"AmPm('')", "12 am"},
    {"Secs('01:02:03')", "      3723"},
    {"Secs('10')", "     36000"},
    {"Secs('')", "         0"},
    {"TString(3723)", "01:02:03"},
    {"TString(86399)", "23:59:59"},
    {"TString(90000)", "01:00:00"},
    {"Days(86400 * 3 + 5)", "         3"},
    {"ElapTime('10:00:00', '12:30:15')", "02:30:15"},
    {"ElapTime('23:00:00', '01:00:00')", "02:00:00"},
    {"Len(Time())", "         8"},
    {"SubStr(Time(), 3, 1) + SubStr(Time(), 6, 1)", "::"},
    {"ValType(Date())", "D"},
    {"Empty(Date())", ".F."},
    {"Seconds() >= 0 .AND. Seconds() < 86400", ".T."},
    {"HB_SToD('20240229') == SToD('20240229')", ".T."},
    {"Empty(HB_SToD())", ".T."},
};

TEST(Time, Functions) {
  // The rows that read the clock check only form or range, because their values change from run to
  // run.
  for (const Row& r : kTimes) EXPECT_EQ(rtltest::show(r.expr), r.shown) << r.expr;
}

// DefPath appends a slash where the setting lacks one and does not double it where it is there.
// SetCancel works on the same setting as Set(12), and returns the value from before the change.
TEST(Settings, DefaultPath) {
  rtltest::resetState();
  EXPECT_EQ(rtltest::show("DefPath()"), "");
  xrt::macro::evaluate("Set(7, 'data')");
  EXPECT_EQ(rtltest::show("DefPath()"), "data/");
  EXPECT_EQ(rtltest::show("__DefPath()"), "data/");
  xrt::macro::evaluate("Set(7, 'data/')");
  EXPECT_EQ(rtltest::show("DefPath()"), "data/");
  EXPECT_EQ(rtltest::show("SetCancel(.F.)"), ".T.");
  EXPECT_EQ(rtltest::show("Set(12)"), ".F.");
  EXPECT_EQ(rtltest::show("SetCancel()"), ".F.");
  rtltest::resetState();
}

// SET DATE FORMAT with the century switched both ways keeps the other fields.
TEST(Settings, CenturyRewritesTheYear) {
  rtltest::resetState();
  // The order matters, as every setting call shows the value before it. A format with no year gets
  // one in front, so dd/mm becomes YYYYDD/MM. The argument 5 is no valid switch and leaves the
  // century on, as the last row confirms.
  const Row rows[] = {
      {"Set(4, 'yy.mm.dd')", "mm/dd/yy"},
      {"__SetCentury(.T.)", ".F."},
      {"Set(4)", "YYYY.MM.DD"},
      {"__SetCentury('off')", ".T."},
      {"Set(4)", "YY.MM.DD"},
      {"Set(4, 'dd/mm')", "YY.MM.DD"},
      {"__SetCentury('ON')", ".F."},
      {"Set(4)", "YYYYDD/MM"},
      {"__SetCentury(5)", ".T."},
      {"__SetCentury()", ".T."},
  };
  for (const Row& r : rows) EXPECT_EQ(rtltest::show(r.expr), r.shown) << r.expr;
  rtltest::resetState();
}

}  // namespace

namespace {

// DTOC under formats beyond the named ones.
TEST(Settings, OddDateFormats) {
  rtltest::resetState();
  // For each format, leap is how 29 February 2024 prints and empty is how an empty date prints.
  struct F { const char* format; const char* leap; const char* empty; };
  // The length of a run sets the digits: d keeps the last digit of 29, ddd pads it to 029, and yyy
  // gives 024. A second run of the same field is not filled in and comes out as upper-case text,
  // like the letters of "at".
  const F rows[] = {
      {"yyyy-mm-dd", "2024-02-29", "    -  -  "},
      {"dd.mm.yy", "29.02.24", "  .  .  "},
      {"d/m/yy", "9/2/24", " / /  "},
      {"ddd mmm yyyy", "029 002 2024", "0   0       "},
      {"yyy.mm.dd", "024.02.29", "   .  .  "},
      {"yyy/mm/ddd", "024/02/029", "   /  /0  "},
      {"m/d/y", "2/9/4", " / / "},
      {"dd/mm/yyyy dd", "29/02/2024 DD", "  /  /     DD"},
      {"mm/dd/yy at", "02/29/24 AT", "  /  /   AT"},
  };
  for (const F& r : rows) {
    xrt::macro::evaluate(std::string("Set(4, '") + r.format + "')");
    EXPECT_EQ(rtltest::show("DToC(SToD('20240229'))"), r.leap) << r.format;
    EXPECT_EQ(rtltest::show("DToC(SToD(''))"), r.empty) << r.format;
  }
  xrt::macro::evaluate("Set(4, 'yyyy-mm-dd')");
  // Reading follows the format too, so the year is taken from the first field here.
  EXPECT_EQ(rtltest::show("DToS(CToD('2024-02-29'))"), "20240229");
  xrt::macro::evaluate("Set(4, 'dd.mm.yy')");
  // Under the default settings restored at the start, the two-digit year 24 is read as 1924, not
  // 2024.
  EXPECT_EQ(rtltest::show("DToS(CToD('29.02.24'))"), "19240229");
  rtltest::resetState();
}

}  // namespace
