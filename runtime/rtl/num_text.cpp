// Numbers to and from text: STR, STRZERO, VAL, LENNUM, HB_VALTOSTR.
#include <charconv>
#include <cstdlib>
#include <string>

#include "str_util.hpp"
#include "xrt/format.hpp"

namespace xrt {
namespace {

using rtl::badArgs;

int widthArg(const Value& v) {
  if (v.isNil()) return -1;
  int64_t w = v.toInt();
  if (w > 255) w = 255;
  return static_cast<int>(w < 0 ? 0 : w);
}

int decimalsArg(const Value& v) {
  if (v.isNil()) return -1;
  int64_t d = v.toInt();
  if (d > 255) d = 255;
  return static_cast<int>(d < 0 ? 0 : d);
}

// The argument checks shared by STR and STRZERO: false when the arguments
// are of the wrong types; else the width and decimals STR() takes.
bool strArgs(Args& args, int& width, int& decimals) {
  // Width and decimals passed explicitly must be numbers, NIL included.
  if (!args[0].isNumber() || (args.count() >= 2 && !args[1].isNumber()) ||
      (args.count() >= 3 && !args[2].isNumber()))
    return false;
  width = widthArg(args[1]);
  decimals = width < 0 ? -1 : decimalsArg(args[2]);
  return true;
}

// VAL(): [white space][sign]digits[.digits]; the number ends at the first
// other character. The display width follows the text: the decimals are the
// characters after its first ".", the width those before it.
Value valOf(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
  size_t numStart = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  size_t digitsStart = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  size_t intEnd = i;
  bool fraction = false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, fraction = true;
  }
  const bool anyDigit = intEnd > digitsStart || fraction;
  const int len = static_cast<int>(s.size());
  const size_t dot = s.find('.');
  int decimals = 0;
  if (dot != std::string_view::npos) decimals = len - static_cast<int>(dot) - 1;
  Value result;
  if (decimals > 0) {
    double d = 0.0;
    if (anyDigit) d = std::strtod(std::string(s.substr(numStart, i - numStart)).c_str(), nullptr);
    int width = static_cast<int>(dot);
    result = Value::number(d, width < 1 ? 1 : width, decimals);
  } else {
    int width = len == 0 ? 10 : len;
    int64_t n = 0;
    bool negative = numStart < s.size() && s[numStart] == '-';
    auto [end, ec] = std::from_chars(s.data() + digitsStart, s.data() + intEnd, n);
    (void)end;
    if (ec == std::errc()) {
      result = Value::integer(negative ? -n : n, width);
    } else if (ec == std::errc::result_out_of_range) {
      double d = std::strtod(std::string(s.substr(numStart, intEnd - numStart)).c_str(), nullptr);
      result = Value::number(d, width, 0);
    } else {
      result = Value::integer(0, width);
    }
  }
  result.setTextWidth(true);
  return result;
}

}  // namespace

XRT_FUNC(STR) {
  int width, decimals;
  if (!strArgs(args, width, decimals)) return badArgs(1099, "STR", args);
  return Value::string(fmt::str(args[0], width, decimals));
}

// STRZERO(): STR() with the leading blanks as zeros and the sign in front.
XRT_FUNC(STRZERO) {
  int width, decimals;
  if (!strArgs(args, width, decimals)) return badArgs(9999, "STRZERO", args);
  std::string out = fmt::str(args[0], width, decimals);
  if (out.find('*') != std::string::npos) return Value::string(std::move(out));
  size_t lead = out.find_first_not_of(' ');
  if (lead == std::string::npos) return Value::string(std::move(out));
  bool negative = out[lead] == '-';
  for (size_t i = 0; i < lead; ++i) out[i] = '0';
  if (negative) {
    out[lead] = '0';
    out[0] = '-';
  }
  return Value::string(std::move(out));
}

XRT_FUNC(VAL) {
  if (!args[0].isString()) return badArgs(1098, "VAL", args);
  return valOf(args[0].view());
}

// LENNUM(): the length of STR() without its leading blanks.
XRT_FUNC(LENNUM) {
  if (!args[0].isNumber()) return Value::integer(0);
  std::string s = fmt::str(args[0]);
  size_t lead = s.find_first_not_of(' ');
  return Value::integer(lead == std::string::npos ? 0 : static_cast<int64_t>(s.size() - lead));
}

XRT_FUNC(HB_VALTOSTR) { return Value::string(fmt::display(args[0])); }

}  // namespace xrt
