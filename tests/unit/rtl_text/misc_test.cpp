// misc.out: Soundex, Descend, Word, binary conversions.
#include "support.hpp"

namespace rtl_text {
namespace {

TEST(Misc, Soundex) {
  struct Case { const char* name; const char* code; };
  // Equal neighbouring codes merge, but any letter between them keeps both, h included: in
  // Ashcraft s and c each give 2, hence A226. In Tymczak c and z merge, while the k after the
  // vowel counts again, hence T522. The first letter's own code takes part, so the f of Pfister
  // and the second l of lloyd vanish. Characters that are not letters are skipped, and text
  // without letters gives "0000".
  const Case cases[] = {
      {"Robert", "R163"}, {"Rupert", "R163"}, {"Rubin", "R150"}, {"Ashcraft", "A226"},
      {"Tymczak", "T522"}, {"Pfister", "P236"}, {"Honeyman", "H555"}, {"Gutierrez", "G362"},
      {"Jackson", "J250"}, {"Lee", "L000"}, {"lloyd", "L300"}, {"", "0000"}, {"a", "A000"},
      {"123", "0000"}, {"O'Hara", "O600"}, {"  Smith", "S530"},
  };
  for (const Case& c : cases) EXPECT_EQ(call("SOUNDEX", {S(c.name)}).str(), c.code) << c.name;
}

TEST(Misc, Descend) {
  // Numbers are negated and shown with two decimals, and zero must not show a minus sign. A date
  // becomes 5231808 minus its Julian day number: 29 February 2024 is day 2460370, which leaves
  // 2771438, and the empty date counts as day 0. Applying the function twice restores a number's
  // value but not its original decimals.
  checkRows({
      {"Descend(5)", [] { return call("DESCEND", {L("5")}); }, "        -5.00"},
      {"Descend(-1.5)", [] { return call("DESCEND", {L("-1.5")}); }, "         1.50"},
      {"Descend(0)", [] { return call("DESCEND", {L("0")}); }, "         0.00"},
      {"Descend(1234567)", [] { return call("DESCEND", {L("1234567")}); }, "  -1234567.00"},
      {"Descend(Descend(5))", [] { return call("DESCEND", {call("DESCEND", {L("5")})}); }, "         5.00"},
      {"Descend(Descend(-1.5))", [] { return call("DESCEND", {call("DESCEND", {L("-1.5")})}); }, "        -1.50"},
      {"Descend(SToD(\"20240229\"))", [] { return call("DESCEND", {Date(2024, 2, 29)}); }, "   2771438"},
      {"Descend(SToD(\"\"))", [] { return call("DESCEND", {EmptyDate()}); }, "   5231808"},
      {"Descend(.T.)", [] { return call("DESCEND", {T()}); }, ".F."},
      {"Descend(.F.)", [] { return call("DESCEND", {F()}); }, ".T."},
      {"Descend(NIL)", [] { return call("DESCEND", {Value()}); }, "NIL"},
      {"Len(Descend(\"\"))", [] { return call("LEN", {call("DESCEND", {S("")})}); }, "         0"},
  });
  std::string d = call("DESCEND", {S("abc")}).str();
  ASSERT_EQ(d.size(), 3u);
  // Each byte b becomes 256 - b, so "a" (97) gives 159. The casts are needed because plain char
  // may be signed and would then read these bytes as negative.
  EXPECT_EQ(static_cast<unsigned char>(d[0]), 159);
  EXPECT_EQ(static_cast<unsigned char>(d[1]), 158);
  EXPECT_EQ(static_cast<unsigned char>(d[2]), 157);
  EXPECT_EQ(call("DESCEND", {S(d)}).str(), "abc");
  // Byte 0 has to map to itself, as 256 does not fit a byte, while 1 and 255 swap. The explicit
  // length of 3 keeps the leading zero byte from ending the string at once.
  std::string edges = call("DESCEND", {S(std::string("\0\1\xff", 3))}).str();
  EXPECT_EQ(edges, std::string("\0\xff\1", 3));
  // Descend("a") > Descend("b"), Descend("abc") > Descend("ab") is .F.
  EXPECT_GT(call("DESCEND", {S("a")}).str(), call("DESCEND", {S("b")}).str());
}

TEST(Misc, Word) {
  // Fractions are cut, not rounded, and despite the name the result is not held to 16 bits: 70000
  // stays whole and does not wrap to 4464.
  checkRows({
      {"Word(1)", [] { return call("WORD", {L("1")}); }, "         1"},
      {"Word(1.5)", [] { return call("WORD", {L("1.5")}); }, "         1"},
      {"Word(2.7)", [] { return call("WORD", {L("2.7")}); }, "         2"},
      {"Word(-1)", [] { return call("WORD", {L("-1")}); }, "        -1"},
      {"Word(70000)", [] { return call("WORD", {L("70000")}); }, "     70000"},
  });
}

TEST(Misc, BinaryIntegers) {
  // The low byte comes first: 258 is 1 * 256 + 2, giving the bytes 2 and 1.
  EXPECT_EQ(call("I2BIN", {I(258)}).str(), std::string("\x02\x01", 2));
  EXPECT_EQ(call("L2BIN", {I(-1)}).str(), std::string("\xff\xff\xff\xff", 4));
  // The same two bytes are read as signed here and as unsigned on the next line, which is the
  // whole difference between BIN2I and BIN2W.
  EXPECT_EQ(call("BIN2I", {S("\xff\xff")}).asInteger(), -1);
  EXPECT_EQ(call("BIN2W", {S("\xff\xff")}).asInteger(), 65535);
  EXPECT_EQ(call("BIN2L", {call("L2BIN", {I(-123456)})}).asInteger(), -123456);
  EXPECT_EQ(call("BIN2U", {S("\xff\xff\xff\xff")}).asInteger(), 4294967295LL);
  EXPECT_EQ(call("BIN2W", {S("\x05")}).asInteger(), 5);  // missing bytes count as zero
  EXPECT_EQ(call("BIN2L", {I(5)}).asInteger(), 0);
  // 65536 needs the third byte, and the zero bytes around it count towards the fixed length of
  // four.
  EXPECT_EQ(call("U2BIN", {I(65536)}).str(), std::string("\0\0\1\0", 4));
  EXPECT_EQ(call("W2BIN", {I(65535)}).str(), std::string("\xff\xff", 2));
}

}  // namespace
}  // namespace rtl_text
