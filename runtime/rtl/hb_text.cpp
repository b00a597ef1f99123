// Text functions of the extension library: HB_NTOS, HB_EOL, HB_LEFTEQ,
// HB_ATOKENS, HB_NUMTOHEX, HB_HEXTONUM.
#include <string>
#include <string_view>
#include <vector>

#include "str_util.hpp"
#include "xrt/format.hpp"

namespace xrt {

using rtl::badArgs;

// HB_NTOS(n): STR(n) without its leading blanks; "" for other types.
XRT_FUNC(HB_NTOS) {
  if (!args[0].isNumber()) return Value::string("");
  std::string s = fmt::str(args[0]);
  size_t lead = s.find_first_not_of(' ');
  return Value::string(lead == std::string::npos ? std::string() : s.substr(lead));
}

XRT_FUNC(HB_EOL) { return Value::string("\n"); }

// HB_LEFTEQ(text, prefix): text starts with prefix, byte for byte.
XRT_FUNC(HB_LEFTEQ) {
  if (!args[0].isString() || !args[1].isString()) return badArgs(1071, "HB_LEFTEQ", args);
  std::string_view s = args[0].view(), p = args[1].view();
  return Value::logical(s.substr(0, p.size()) == p);
}

namespace {

// Tokens of text split at delim. A blank delimiter (the default) merges runs
// of blanks and ignores those at either end; any other delimiter splits at
// each occurrence. With skipQuotes, delimiters inside "..." (and '...'
// unless doubleOnly) do not split.
std::vector<Value> tokens(std::string_view s, std::string_view delim, bool eol, bool skipQuotes, bool doubleOnly) {
  std::vector<Value> out;
  const bool blanks = !eol && delim == " ";
  auto delimAt = [&](size_t i) -> size_t {
    if (eol) {
      if (s[i] == '\r') return (i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
      return s[i] == '\n' ? 1 : 0;
    }
    return s.compare(i, delim.size(), delim) == 0 ? delim.size() : 0;
  };
  size_t start = 0, i = 0;
  char quote = 0;
  while (i < s.size()) {
    char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
      ++i;
      continue;
    }
    if (skipQuotes && (c == '"' || (c == '\'' && !doubleOnly))) {
      quote = c;
      ++i;
      continue;
    }
    size_t n = delimAt(i);
    if (n == 0) {
      ++i;
      continue;
    }
    if (!blanks || i > start) out.push_back(Value::string(s.substr(start, i - start)));
    i += n;
    start = i;
  }
  if (!blanks || start < s.size()) out.push_back(Value::string(s.substr(start)));
  return out;
}

}  // namespace

// HB_ATOKENS(text [, delim | lEol] [, lSkipStrings] [, lDoubleQuoteOnly])
XRT_FUNC(HB_ATOKENS) {
  if (!args[0].isString()) return Value::newArray();
  std::string_view delim = " ";
  bool eol = false;
  if (args[1].isString() && !args[1].view().empty()) delim = args[1].view();
  else if (args[1].isLogical()) eol = args[1].asLogical();
  const bool skipQuotes = args[2].isLogical() && args[2].asLogical();
  const bool doubleOnly = args[3].isLogical() && args[3].asLogical();
  return Value::array(tokens(args[0].view(), delim, eol, skipQuotes, doubleOnly));
}

// HB_NUMTOHEX(n [, width]): upper-case hexadecimal of the 64-bit value (a
// negative number in two's complement), padded with zeros to width.
XRT_FUNC(HB_NUMTOHEX) {
  if (!args[0].isNumber()) return Value::string("");
  uint64_t v = static_cast<uint64_t>(args[0].toInt());
  std::string out;
  do {
    out.insert(out.begin(), "0123456789ABCDEF"[v & 15]);
    v >>= 4;
  } while (v != 0);
  if (args[1].isNumber()) {
    int64_t width = args[1].toInt();
    if (width > 16) width = 16;
    if (width > static_cast<int64_t>(out.size())) out.insert(0, static_cast<size_t>(width) - out.size(), '0');
  }
  return Value::string(std::move(out));
}

// HB_HEXTONUM(text): the number a hexadecimal text stands for (blanks around
// it allowed); 0 when it holds anything else.
XRT_FUNC(HB_HEXTONUM) {
  if (!args[0].isString()) return Value::integer(0);
  std::string_view s = args[0].view();
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return Value::integer(0);
  s = s.substr(b, s.find_last_not_of(' ') - b + 1);
  uint64_t v = 0;
  for (char c : s) {
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
    if (d < 0) return Value::integer(0);
    v = (v << 4) | static_cast<uint64_t>(d);
  }
  return Value::integer(static_cast<int64_t>(v));
}

}  // namespace xrt
