// strings.out, element by element (the bracketed ones without brackets).
#include "support.hpp"

namespace rtl_text {
namespace {

// Expected values below depend on this text's eleven bytes, counted from 1: "o" is at 5 and 8, "W"
// at 7, "l" last at 10, and "d" at 11. Changing the text invalidates the rows of both tests that
// use it.
const char* kHello = "Hello World";

// A start of 0 acts as 1, and a negative start counts back from the end: -5 means 11 - 5 + 1 = 7,
// the "W". A start before the text is pulled up to the first byte without shortening the count, so
// (-20, 3) still gives "Hel". Fractions are cut, not rounded: (2.9, 1.9) is read as (2, 1) and
// gives "e". Starts past the end and counts of zero or less give an empty string, while too large
// a count stops at the last byte.
TEST(Strings, SubStrLeftRight) {
  checkRows({
      {"SubStr(c, 0)", [] { return call("SUBSTR", {S(kHello), I(0)}); }, "Hello World"},
      {"SubStr(c, 0, 3)", [] { return call("SUBSTR", {S(kHello), I(0), I(3)}); }, "Hel"},
      {"SubStr(c, -5)", [] { return call("SUBSTR", {S(kHello), I(-5)}); }, "World"},
      {"SubStr(c, -5, 3)", [] { return call("SUBSTR", {S(kHello), I(-5), I(3)}); }, "Wor"},
      {"SubStr(c, -20)", [] { return call("SUBSTR", {S(kHello), I(-20)}); }, "Hello World"},
      {"SubStr(c, -20, 3)", [] { return call("SUBSTR", {S(kHello), I(-20), I(3)}); }, "Hel"},
      {"SubStr(c, 11)", [] { return call("SUBSTR", {S(kHello), I(11)}); }, "d"},
      {"SubStr(c, 12)", [] { return call("SUBSTR", {S(kHello), I(12)}); }, ""},
      {"SubStr(c, 20)", [] { return call("SUBSTR", {S(kHello), I(20)}); }, ""},
      {"SubStr(c, 5, 100)", [] { return call("SUBSTR", {S(kHello), I(5), I(100)}); }, "o World"},
      {"SubStr(c, 5, 0)", [] { return call("SUBSTR", {S(kHello), I(5), I(0)}); }, ""},
      {"SubStr(c, 5, -1)", [] { return call("SUBSTR", {S(kHello), I(5), I(-1)}); }, ""},
      {"SubStr(c, 2.9, 1.9)", [] { return call("SUBSTR", {S(kHello), L("2.9"), L("1.9")}); }, "e"},
      {"Left(c, 3)", [] { return call("LEFT", {S(kHello), I(3)}); }, "Hel"},
      {"Left(c, 0)", [] { return call("LEFT", {S(kHello), I(0)}); }, ""},
      {"Left(c, -1)", [] { return call("LEFT", {S(kHello), I(-1)}); }, ""},
      {"Left(c, 50)", [] { return call("LEFT", {S(kHello), I(50)}); }, "Hello World"},
      {"Right(c, 3)", [] { return call("RIGHT", {S(kHello), I(3)}); }, "rld"},
      {"Right(c, 0)", [] { return call("RIGHT", {S(kHello), I(0)}); }, ""},
      {"Right(c, -1)", [] { return call("RIGHT", {S(kHello), I(-1)}); }, ""},
      {"Right(c, 50)", [] { return call("RIGHT", {S(kHello), I(50)}); }, "Hello World"},
  });
}

// The optional third and fourth arguments bound the search, but the result is still counted from
// the start of the whole text. Negative bounds count from the end: -4 means position 8, where an
// "o" stands. A match must lie wholly inside the range, so "World" at 7 to 11 is not found when -2
// ends the range at 10. An empty search text gives 0.
TEST(Strings, AtRAt) {
  // Rows are compared as displayed text, so integer results carry blanks up to a width of ten. The
  // NUL row passes explicit lengths to std::string, because building from a plain literal would
  // stop at the NUL byte.
  checkRows({
      {"At(\"o\", c)", [] { return call("AT", {S("o"), S(kHello)}); }, "         5"},
      {"At(\"World\", c)", [] { return call("AT", {S("World"), S(kHello)}); }, "         7"},
      {"At(\"xyz\", c)", [] { return call("AT", {S("xyz"), S(kHello)}); }, "         0"},
      {"At(\"\", c)", [] { return call("AT", {S(""), S(kHello)}); }, "         0"},
      {"At(\"o\", \"\")", [] { return call("AT", {S("o"), S("")}); }, "         0"},
      {"RAt(\"o\", c)", [] { return call("RAT", {S("o"), S(kHello)}); }, "         8"},
      {"RAt(\"l\", c)", [] { return call("RAT", {S("l"), S(kHello)}); }, "        10"},
      {"RAt(\"xyz\", c)", [] { return call("RAT", {S("xyz"), S(kHello)}); }, "         0"},
      {"RAt(\"\", c)", [] { return call("RAT", {S(""), S(kHello)}); }, "         0"},
      {"At(\"w\", c)", [] { return call("AT", {S("w"), S(kHello)}); }, "         0"},
      {"At(\"W\", c)", [] { return call("AT", {S("W"), S(kHello)}); }, "         7"},
      {"At(\"o\", c, 6)", [] { return call("AT", {S("o"), S(kHello), I(6)}); }, "         8"},
      {"At(\"o\", c, 6, 7)", [] { return call("AT", {S("o"), S(kHello), I(6), I(7)}); }, "         0"},
      {"At(\"o\", c, -4)", [] { return call("AT", {S("o"), S(kHello), I(-4)}); }, "         8"},
      {"At(\"World\", c, 1, -2)", [] { return call("AT", {S("World"), S(kHello), I(1), I(-2)}); }, "         0"},
      {"At(\"o\", c, 99)", [] { return call("AT", {S("o"), S(kHello), I(99)}); }, "         0"},
      {"At with a NUL byte", [] { return call("AT", {S(std::string("\0b", 2)), S(std::string("a\0b", 3))}); }, "         2"},
  });
}

// StrTran() takes the first occurrence to replace as its fourth argument and the number of
// replacements as its fifth: (2, 1) turns "aaa" into "aba". Zero in either place leaves the text
// alone. A replacement that is absent or not a string counts as empty, so replacing "a" by the
// number 5 in "a1a" leaves "1". Matches are consumed from the left without overlap, hence two, not
// three, for "aa" in "aaaa". Stuff() reads position 0 as 1 and appends when the position is past
// the end.
TEST(Strings, StrTranStuff) {
  checkRows({
      {"StrTran(\"aaa\", \"a\", \"b\")", [] { return call("STRTRAN", {S("aaa"), S("a"), S("b")}); }, "bbb"},
      {"StrTran(\"abcabc\", \"bc\", \"X\")", [] { return call("STRTRAN", {S("abcabc"), S("bc"), S("X")}); }, "aXaX"},
      {"StrTran(\"a.b.c\", \".\", \"--\")", [] { return call("STRTRAN", {S("a.b.c"), S("."), S("--")}); }, "a--b--c"},
      {"StrTran(\"aaa\", \"a\", \"b\", 2)", [] { return call("STRTRAN", {S("aaa"), S("a"), S("b"), I(2)}); }, "abb"},
      {"StrTran(\"aaa\", \"a\", \"b\", 2, 1)", [] { return call("STRTRAN", {S("aaa"), S("a"), S("b"), I(2), I(1)}); }, "aba"},
      {"StrTran(\"aaa\", \"a\", \"b\", 1, 2)", [] { return call("STRTRAN", {S("aaa"), S("a"), S("b"), I(1), I(2)}); }, "bba"},
      {"StrTran(\"aaa\", \"a\", \"b\", 5)", [] { return call("STRTRAN", {S("aaa"), S("a"), S("b"), I(5)}); }, "aaa"},
      {"StrTran(\"abcabc\", \"bc\", \"X\", 1, 5)", [] { return call("STRTRAN", {S("abcabc"), S("bc"), S("X"), I(1), I(5)}); }, "aXaX"},
      {"StrTran(\"aaa\", \"a\")", [] { return call("STRTRAN", {S("aaa"), S("a")}); }, ""},
      {"StrTran(\"a b c\", \" \", \"\")", [] { return call("STRTRAN", {S("a b c"), S(" "), S("")}); }, "abc"},
      {"StrTran(\"aaa\", \"\", \"x\")", [] { return call("STRTRAN", {S("aaa"), S(""), S("x")}); }, "aaa"},
      {"StrTran(\"\", \"a\", \"x\")", [] { return call("STRTRAN", {S(""), S("a"), S("x")}); }, ""},
      {"StrTran(\"aaa\", \"a\", \"b\", 0)", [] { return call("STRTRAN", {S("aaa"), S("a"), S("b"), I(0)}); }, "aaa"},
      {"StrTran(\"aaa\", \"a\", \"b\", 1, 0)", [] { return call("STRTRAN", {S("aaa"), S("a"), S("b"), I(1), I(0)}); }, "aaa"},
      {"StrTran(\"a1a\", \"a\", 5)", [] { return call("STRTRAN", {S("a1a"), S("a"), I(5)}); }, "1"},
      {"StrTran overlapping", [] { return call("STRTRAN", {S("aaaa"), S("aa"), S("b")}); }, "bb"},
      {"Stuff(\"abcdef\", 2, 3, \"XY\")", [] { return call("STUFF", {S("abcdef"), I(2), I(3), S("XY")}); }, "aXYef"},
      {"Stuff(\"abcdef\", 2, 0, \"XY\")", [] { return call("STUFF", {S("abcdef"), I(2), I(0), S("XY")}); }, "aXYbcdef"},
      {"Stuff(\"abcdef\", 3, 10, \"\")", [] { return call("STUFF", {S("abcdef"), I(3), I(10), S("")}); }, "ab"},
      {"Stuff(\"abcdef\", 0, 1, \"X\")", [] { return call("STUFF", {S("abcdef"), I(0), I(1), S("X")}); }, "Xbcdef"},
      {"Stuff(\"abcdef\", 10, 1, \"X\")", [] { return call("STUFF", {S("abcdef"), I(10), I(1), S("X")}); }, "abcdefX"},
      {"Stuff(\"abc\", 4, 0, \"X\")", [] { return call("STUFF", {S("abc"), I(4), I(0), S("X")}); }, "abcX"},
  });
}

// When the padding is uneven, PadC() puts the extra byte on the right: "abc" in 8 leaves 5, split
// into 2 and 3. Text that is too long keeps its left part in all three directions, even for
// PadL(). Only the first byte of the fill string is used, so "xy" pads with "x". Numbers lose
// their leading blanks before padding: 12 would otherwise already be ten wide. The empty date is
// eight characters in the format in force, so a width of 10 leaves one star on each side.
TEST(Strings, ReplicateSpacePad) {
  checkRows({
      {"Replicate(\"ab\", 3)", [] { return call("REPLICATE", {S("ab"), I(3)}); }, "ababab"},
      {"Replicate(\"ab\", 0)", [] { return call("REPLICATE", {S("ab"), I(0)}); }, ""},
      {"Replicate(\"ab\", -1)", [] { return call("REPLICATE", {S("ab"), I(-1)}); }, ""},
      {"Replicate(\"\", 5)", [] { return call("REPLICATE", {S(""), I(5)}); }, ""},
      {"Space(3)", [] { return call("SPACE", {I(3)}); }, "   "},
      {"Space(0)", [] { return call("SPACE", {I(0)}); }, ""},
      {"Space(-2)", [] { return call("SPACE", {I(-2)}); }, ""},
      {"Len(Space(100))", [] { return call("LEN", {call("SPACE", {I(100)})}); }, "       100"},
      {"PadL(\"abc\", 6)", [] { return call("PADL", {S("abc"), I(6)}); }, "   abc"},
      {"PadR(\"abc\", 6)", [] { return call("PADR", {S("abc"), I(6)}); }, "abc   "},
      {"PadC(\"abc\", 6)", [] { return call("PADC", {S("abc"), I(6)}); }, " abc  "},
      {"PadC(\"abc\", 7)", [] { return call("PADC", {S("abc"), I(7)}); }, "  abc  "},
      {"PadL(\"abc\", 6, \"*\")", [] { return call("PADL", {S("abc"), I(6), S("*")}); }, "***abc"},
      {"PadR(\"abc\", 6, \"xy\")", [] { return call("PADR", {S("abc"), I(6), S("xy")}); }, "abcxxx"},
      {"PadC(\"abc\", 8, \"-\")", [] { return call("PADC", {S("abc"), I(8), S("-")}); }, "--abc---"},
      {"PadL(\"abcdef\", 3)", [] { return call("PADL", {S("abcdef"), I(3)}); }, "abc"},
      {"PadR(\"abcdef\", 3)", [] { return call("PADR", {S("abcdef"), I(3)}); }, "abc"},
      {"PadC(\"abcdef\", 3)", [] { return call("PADC", {S("abcdef"), I(3)}); }, "abc"},
      {"PadL(\"abc\", 0)", [] { return call("PADL", {S("abc"), I(0)}); }, ""},
      {"PadL(12, 5)", [] { return call("PADL", {I(12), I(5)}); }, "   12"},
      {"PadR(1.5, 6, \"0\")", [] { return call("PADR", {L("1.5"), I(6), S("0")}); }, "1.5000"},
      {"PadC(SToD(\"\"), 10, \"*\")", [] { return call("PADC", {EmptyDate(), I(10), S("*")}); }, "*  /  /  *"},
      {"Pad(\"ab\", 3)", [] { return call("PAD", {S("ab"), I(3)}); }, "ab "},
  });
}

// The two ends follow different rules: the left side drops tabs as well as spaces, the right side
// drops spaces only. The last two rows pin this down by length: AllTrim() on tab, "x", tab loses
// the first tab and keeps the second, which leaves 2 bytes.
TEST(Strings, Trim) {
  checkRows({
      {"Trim(\"  ab  \")", [] { return call("TRIM", {S("  ab  ")}); }, "  ab"},
      {"RTrim(\"  ab  \")", [] { return call("RTRIM", {S("  ab  ")}); }, "  ab"},
      {"LTrim(\"  ab  \")", [] { return call("LTRIM", {S("  ab  ")}); }, "ab  "},
      {"AllTrim(\"  ab  \")", [] { return call("ALLTRIM", {S("  ab  ")}); }, "ab"},
      {"AllTrim(\"\")", [] { return call("ALLTRIM", {S("")}); }, ""},
      {"AllTrim(\"   \")", [] { return call("ALLTRIM", {S("   ")}); }, ""},
      {"Trim(\"a b \")", [] { return call("TRIM", {S("a b ")}); }, "a b"},
      {"LTrim(Chr(9) + \"x\")", [] { return call("LTRIM", {S("\tx")}); }, "x"},
      {"Len(Trim(\"x\" + Chr(9)))", [] { return call("LEN", {call("TRIM", {S("x\t")})}); }, "         2"},
      {"Len(AllTrim(Chr(9) + \"x\" + Chr(9)))", [] { return call("LEN", {call("ALLTRIM", {S("\tx\t")})}); }, "         2"},
  });
}

// The Is...() functions judge the first byte alone, so "a1" is alphabetic and " 1" is not a digit.
// An empty string or a non-string argument answers false rather than raising an error. In the
// high-byte row the letter after the \xe9 escape must not be a hexadecimal digit, or the compiler
// would read it as part of the escape.
TEST(Strings, CaseAndClasses) {
  checkRows({
      {"Upper(\"abc xyZ 1-2\")", [] { return call("UPPER", {S("abc xyZ 1-2")}); }, "ABC XYZ 1-2"},
      {"Lower(\"ABC Def 1-2\")", [] { return call("LOWER", {S("ABC Def 1-2")}); }, "abc def 1-2"},
      {"Upper keeps high bytes", [] { return call("UPPER", {S("\xe9z")}); }, "\xe9Z"},
      {"IsAlpha(\"a1\")", [] { return call("ISALPHA", {S("a1")}); }, ".T."},
      {"IsAlpha(\"1a\")", [] { return call("ISALPHA", {S("1a")}); }, ".F."},
      {"IsAlpha(\"Z\")", [] { return call("ISALPHA", {S("Z")}); }, ".T."},
      {"IsAlpha(\"_\")", [] { return call("ISALPHA", {S("_")}); }, ".F."},
      {"IsAlpha(\"\")", [] { return call("ISALPHA", {S("")}); }, ".F."},
      {"IsDigit(\"1a\")", [] { return call("ISDIGIT", {S("1a")}); }, ".T."},
      {"IsDigit(\"a1\")", [] { return call("ISDIGIT", {S("a1")}); }, ".F."},
      {"IsDigit(\" 1\")", [] { return call("ISDIGIT", {S(" 1")}); }, ".F."},
      {"IsDigit(\"\")", [] { return call("ISDIGIT", {S("")}); }, ".F."},
      {"IsUpper(\"Ab\")", [] { return call("ISUPPER", {S("Ab")}); }, ".T."},
      {"IsUpper(\"aB\")", [] { return call("ISUPPER", {S("aB")}); }, ".F."},
      {"IsUpper(\"1\")", [] { return call("ISUPPER", {S("1")}); }, ".F."},
      {"IsLower(\"aB\")", [] { return call("ISLOWER", {S("aB")}); }, ".T."},
      {"IsLower(\"Ab\")", [] { return call("ISLOWER", {S("Ab")}); }, ".F."},
      {"IsLower(\"\")", [] { return call("ISLOWER", {S("")}); }, ".F."},
      {"IsAlpha(1)", [] { return call("ISALPHA", {I(1)}); }, ".F."},
  });
}

// Chr() takes its argument modulo 256: 321 - 256 = 65 gives "A", and 256 gives the NUL byte. Asc()
// returns 0 for both an empty string and a NUL byte, so only Len() tells them apart, and its rows
// show that a NUL counts as an ordinary byte. Bytes are unsigned, hence 255 and not -1. For an
// array Len() counts the top level only: the nested {3} is one element.
TEST(Strings, AscChrLen) {
  checkRows({
      {"Asc(\"A\")", [] { return call("ASC", {S("A")}); }, "        65"},
      {"Asc(\"abc\")", [] { return call("ASC", {S("abc")}); }, "        97"},
      {"Asc(\"\")", [] { return call("ASC", {S("")}); }, "         0"},
      {"Asc(\" \")", [] { return call("ASC", {S(" ")}); }, "        32"},
      {"Asc(Chr(0))", [] { return call("ASC", {call("CHR", {I(0)})}); }, "         0"},
      {"Asc(Chr(255))", [] { return call("ASC", {call("CHR", {I(255)})}); }, "       255"},
      {"Chr(65) + Chr(97)", [] { return S(call("CHR", {I(65)}).str() + call("CHR", {I(97)}).str()); }, "Aa"},
      {"Chr(321)", [] { return call("CHR", {I(321)}); }, "A"},
      {"Chr(256) == Chr(0)", [] { return Value::logical(call("CHR", {I(256)}).str() == std::string(1, '\0')); }, ".T."},
      {"Len(Chr(0))", [] { return call("LEN", {call("CHR", {I(0)})}); }, "         1"},
      {"Len(\"\")", [] { return call("LEN", {S("")}); }, "         0"},
      {"Len(\"abc\")", [] { return call("LEN", {S("abc")}); }, "         3"},
      {"Len(\"a\" + Chr(0) + \"b\")", [] { return call("LEN", {S(std::string("a\0b", 3))}); }, "         3"},
      {"Len({1, 2, {3}})", [] { return call("LEN", {Value::array({I(1), I(2), Value::array({I(3)})})}); }, "         3"},
  });
}

// An empty answer is not negative, and a message number with no text, such as 99, gives an empty
// string instead of an error.
TEST(Strings, Nation) {
  checkRows({
      {"IsAffirm(\"y\")", [] { return call("ISAFFIRM", {S("yes")}); }, ".T."},
      {"IsAffirm(\"n\")", [] { return call("ISAFFIRM", {S("n")}); }, ".F."},
      {"IsNegative(\"No\")", [] { return call("ISNEGATIVE", {S("No")}); }, ".T."},
      {"IsNegative(\"\")", [] { return call("ISNEGATIVE", {S("")}); }, ".F."},
      {"NationMsg(1)", [] { return call("NATIONMSG", {I(1)}); }, "Database Files"},
      {"NationMsg(13)", [] { return call("NATIONMSG", {I(13)}); }, "Y/N"},
      {"NationMsg(99)", [] { return call("NATIONMSG", {I(99)}); }, ""},
  });
}

}  // namespace
}  // namespace rtl_text

namespace rtl_text {
namespace {

// Upper() and Lower() change ASCII letters only, whatever the byte around
// them and wherever it falls in an eight-byte step.
TEST(Strings, CaseOfEveryByte) {
  // Byte b lands at index shift + b, so the prefix moves it through all eight offsets: "a" (97) is
  // at offset 1 of its step with no prefix and at offset 0 with seven, since 104 is 13 times 8.
  // The varying total length also leaves tails of different sizes after the last whole step.
  for (int shift = 0; shift < 9; ++shift) {
    std::string all(static_cast<size_t>(shift), 'q');
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string up = call("UPPER", {S(all)}).str();
    std::string low = call("LOWER", {S(all)}).str();
    // These two stop the test on a mismatch, since the loop below indexes both results by the
    // length of the input.
    ASSERT_EQ(up.size(), all.size());
    ASSERT_EQ(low.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
      // Plain char may be signed; the cast keeps bytes above 127 positive for the range checks and
      // for the number printed on failure.
      unsigned char c = static_cast<unsigned char>(all[i]);
      unsigned char wantUp = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
      unsigned char wantLow = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
      EXPECT_EQ(static_cast<unsigned char>(up[i]), wantUp) << "byte " << int(c) << " shift " << shift;
      EXPECT_EQ(static_cast<unsigned char>(low[i]), wantLow) << "byte " << int(c) << " shift " << shift;
    }
  }
  // The picture function @! must fold case the same way. The text is 29 bytes long, so it covers
  // three whole eight-byte steps and a tail of five.
  EXPECT_EQ(call("TRANSFORM", {S("mixed Case text, 123 and more"), S("@!")}).str(), "MIXED CASE TEXT, 123 AND MORE");
}

}  // namespace
}  // namespace rtl_text

namespace rtl_text {
namespace {

// Reference for the test below, kept simple enough to check by eye. The search text must not be
// empty: it would match at every position without advancing, and the loop would not end. Replaced
// text is never searched again, because the index moves through the source only.
std::string naiveReplace(std::string s, const std::string& find, const std::string& repl) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    // compare() clamps its length to what is left of the string, so a search text longer than the
    // remaining tail simply compares unequal and needs no bounds check.
    if (s.compare(i, find.size(), find) == 0) {
      out += repl;
      i += find.size();
    } else {
      out += s[i++];
    }
  }
  return out;
}

// StrTran() agrees with a plain left-to-right replacement for one-byte and
// longer search texts, at every length and position.
TEST(Strings, StrTranMatchesPlainReplacement) {
  // A fixed seed and unsigned arithmetic, which wraps at 32 bits by definition, give the same
  // inputs on every run, so a failure can be repeated.
  uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  // Covers a one-byte search, a longer one, and a byte above 127 that is negative where char is
  // signed.
  const char* finds[] = {"a", "ab", "\xff"};
  // The replacements shrink, keep or grow the text. The last one contains the search byte \xff
  // itself, so a search that looked at its own output again would replace too much.
  const char* repls[] = {"", "x", "xyz", "\xff\xff"};
  for (int round = 0; round < 600; ++round) {
    std::string s;
    // Lengths run from 0 to 40, so empty texts and texts shorter than "ab" occur too.
    size_t len = next() % 41;
    // The literal holds five characters, matching the modulus; index 5 would be its terminating
    // NUL. The space is also needed to end the escape, because "c" is a hexadecimal digit.
    for (size_t i = 0; i < len; ++i) s += "ab\xff c"[next() % 5];
    for (const char* f : finds)
      for (const char* r : repls)
        EXPECT_EQ(call("STRTRAN", {S(s), S(f), S(r)}).str(), naiveReplace(s, f, r)) << s << " / " << f << " / " << r;
  }
}

}  // namespace
}  // namespace rtl_text
