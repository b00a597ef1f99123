// Every function of the string, number and conversion families is callable
// by name.
#include "support.hpp"

namespace rtl_text {
namespace {

TEST(Names, FamiliesAreRegistered) {
  const char* names[] = {
      // strings
      "AT", "RAT", "LEFT", "RIGHT", "SUBSTR", "UPPER", "LOWER", "LTRIM", "RTRIM", "TRIM", "ALLTRIM",
      "PAD", "PADR", "PADL", "PADC", "SPACE", "REPLICATE", "STRTRAN", "STUFF", "CHR", "ASC", "LEN",
      "ISALPHA", "ISDIGIT", "ISUPPER", "ISLOWER", "SOUNDEX", "DESCEND", "WORD", "ISAFFIRM",
      "ISNEGATIVE", "NATIONMSG", "_NATSORTVER", "_NATMSGVER",
      // numbers
      "ABS", "INT", "ROUND", "MOD", "MAX", "MIN", "SQRT", "EXP", "LOG", "STR", "STRZERO", "VAL",
      "LENNUM", "BIN2W", "BIN2I", "BIN2L", "BIN2U", "I2BIN", "L2BIN", "W2BIN", "U2BIN", "HB_VALTOSTR",
      // conversion
      "TRANSFORM",
  };
  for (const char* n : names) {
    xrt::Symbol* s = xrt::findSymbol(n);
    ASSERT_NE(s, nullptr) << n;
    EXPECT_NE(s->fn, nullptr) << n;
  }
  // Looked up in any letter case.
  EXPECT_EQ(xrt::findSymbol("substr"), xrt::findSymbol("SUBSTR"));
}

}  // namespace
}  // namespace rtl_text
