// Assorted conversions: WORD, SOUNDEX, DESCEND.
#include <string>

#include "str_util.hpp"

namespace xrt {
namespace {

// Day number DESCEND() subtracts a date from.
constexpr int64_t kDescendDateBase = 5231808;

char soundexCode(char upper) {
  switch (upper) {
    case 'B': case 'F': case 'P': case 'V': return '1';
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z': return '2';
    case 'D': case 'T': return '3';
    case 'L': return '4';
    case 'M': case 'N': return '5';
    case 'R': return '6';
    default: return 0;  // vowels, H, W, Y: separate equal codes
  }
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// WORD(): the number as a whole number (the language's C-call helper);
// 0 for anything else.
XRT_FUNC(WORD) {
  if (!args[0].isNumber()) return Value::integer(0);
  return Value::integer(args[0].toInt());
}

// SOUNDEX(): letter + three digits; non-letters are skipped, letters without
// a code separate repeated codes, "0000" when the text has no letter.
XRT_FUNC(SOUNDEX) {
  std::string out = "0000";
  if (!args[0].isString()) return Value::string(std::move(out));
  std::string_view s = args[0].view();
  size_t i = 0;
  while (i < s.size() && !isLetter(s[i])) ++i;
  if (i == s.size()) return Value::string(std::move(out));
  char first = rtl::upperChar(s[i]);
  out[0] = first;
  char last = soundexCode(first);
  size_t n = 1;
  for (++i; i < s.size() && n < 4; ++i) {
    if (!isLetter(s[i])) continue;
    char code = soundexCode(rtl::upperChar(s[i]));
    if (code != 0 && code != last) out[n++] = code;
    last = code;
  }
  return Value::string(std::move(out));
}

// DESCEND(): a value that sorts in the reverse order.
XRT_FUNC(DESCEND) {
  const Value& v = args[0];
  switch (v.type()) {
    case Type::String: {
      std::string out(v.view());
      for (char& c : out) c = static_cast<char>((256 - static_cast<unsigned char>(c)) & 0xFF);
      return Value::string(std::move(out));
    }
    case Type::Integer:
    case Type::Double: return Value::number(-v.asDouble());
    case Type::Date: return Value::integer(kDescendDateBase - v.asDate());
    case Type::Logical: return Value::logical(!v.asLogical());
    default: return Value();
  }
}

}  // namespace xrt
