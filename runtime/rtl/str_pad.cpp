// Padding, trimming and repetition: PAD, PADR, PADL, PADC, SPACE,
// REPLICATE, TRIM, RTRIM, LTRIM, ALLTRIM.
#include <string>
#include <string_view>

#include "str_util.hpp"
#include "xrt/format.hpp"

namespace xrt {
namespace {

using rtl::badArgs;

// The text PADx pads: strings as they are, numbers as STR() without the
// leading blanks, dates as DTOC(). False for other types.
bool padSource(const Value& v, std::string& out) {
  switch (v.type()) {
    case Type::String: out = v.str(); return true;
    case Type::Integer:
    case Type::Double: {
      out = fmt::str(v);
      // A number's text has its leading blanks removed, so the padding alone decides where it
      // stands in the field.
      size_t i = out.find_first_not_of(' ');
      out.erase(0, i == std::string::npos ? out.size() : i);
      return true;
    }
    case Type::Date: out = fmt::dateToText(v.asDate()); return true;
    default: return false;
  }
}

// Names the side the text keeps to, so the fill goes on the opposite one.
enum class Align { Left, Right, Center };

Value pad(Args& args, Align align, std::string_view name) {
  std::string text;
  // An unsuitable type gives "" instead of an argument error.
  if (!padSource(args[0], text) || !args[1].isNumber()) return Value::string(std::string());
  int64_t width = args[1].toInt();
  if (width <= 0) return Value::string(std::string());
  // Checked before the text is built, so an excessive width never reaches the allocation.
  if (width > rtl::maxStringLength()) return rtl::stringOverflow(1234, name, args);
  char fill = ' ';
  // Only the first character of the fill string is used. An empty string fills with '\0', and a
  // fill that is not a string leaves the blank.
  if (args[2].isString()) fill = args[2].str().empty() ? '\0' : args[2].str()[0];
  const size_t w = static_cast<size_t>(width);
  // Text that is too long loses its right end whatever the alignment: PADL("abcdef", 4) gives
  // "abcd".
  if (text.size() >= w) {
    text.resize(w);
    return Value::string(std::move(text));
  }
  const size_t gap = w - text.size();
  switch (align) {
    case Align::Left: text.append(gap, fill); break;
    case Align::Right: text.insert(0, gap, fill); break;
    case Align::Center:
      // An odd gap puts the extra character on the right: "abc" in width 6 has a gap of 3, so 1
      // goes before and 2 after.
      text.insert(0, gap / 2, fill);
      text.append(gap - gap / 2, fill);
      break;
  }
  return Value::string(std::move(text));
}

// Returns a view into the caller's bytes, which must outlive it. This end is tested with isBlank()
// while ltrimView() uses isSpaceChar(), so the two are not interchangeable.
std::string_view rtrimView(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && rtl::isBlank(s[n - 1])) --n;
  return s.substr(0, n);
}

std::string_view ltrimView(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && rtl::isSpaceChar(s[i])) ++i;
  return s.substr(i);
}

// Keeps the value (and its memo flag) when nothing is trimmed.
Value trimmed(const Value& v, std::string_view kept) {
  // Comparing sizes is enough because kept is always a piece of v's own text.
  if (kept.size() == v.str().size()) return v;
  return Value::string(kept);
}

}  // namespace

XRT_FUNC(PADR) { return pad(args, Align::Left, "PADR"); }
XRT_FUNC(PAD) { return pad(args, Align::Left, "PAD"); }
XRT_FUNC(PADL) { return pad(args, Align::Right, "PADL"); }
XRT_FUNC(PADC) { return pad(args, Align::Center, "PADC"); }

XRT_FUNC(SPACE) {
  if (!args[0].isNumber()) return badArgs(1105, "SPACE", args);
  int64_t n = args[0].toInt();
  if (n <= 0) return Value::string(std::string());
  if (n > rtl::maxStringLength()) return rtl::stringOverflow(1233, "SPACE", args);
  return Value::string(std::string(static_cast<size_t>(n), ' '));
}

XRT_FUNC(REPLICATE) {
  if (!args[0].isString() || !args[1].isNumber()) return badArgs(1106, "REPLICATE", args);
  std::string_view s = args[0].view();
  int64_t n = args[1].toInt();
  // Also keeps the division below from dividing by zero.
  if (n <= 0 || s.empty()) return Value::string(std::string());
  // Dividing the limit avoids the overflow that n * size could cause. With a limit of 100 and 3
  // bytes, 33 copies pass and 34 are refused.
  if (n > rtl::maxStringLength() / static_cast<int64_t>(s.size()))
    return rtl::stringOverflow(1234, "REPLICATE", args);
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  if (s.size() == 1) {
    out.assign(static_cast<size_t>(n), s[0]);
  } else {
    for (int64_t i = 0; i < n; ++i) out.append(s);
  }
  return Value::string(std::move(out));
}

// Does the same as TRIM(), with the same error code; only the name reported with the error
// differs.
XRT_FUNC(RTRIM) {
  if (!args[0].isString()) return badArgs(1100, "RTRIM", args);
  return trimmed(args[0], rtrimView(args[0].view()));
}

XRT_FUNC(TRIM) {
  if (!args[0].isString()) return badArgs(1100, "TRIM", args);
  return trimmed(args[0], rtrimView(args[0].view()));
}

XRT_FUNC(LTRIM) {
  if (!args[0].isString()) return badArgs(1101, "LTRIM", args);
  return trimmed(args[0], ltrimView(args[0].view()));
}

XRT_FUNC(ALLTRIM) {
  if (!args[0].isString()) return badArgs(2022, "ALLTRIM", args);
  // Both trims only narrow a view, so at most one new string is made. Text of blanks alone is
  // already empty after the left trim, which the right trim accepts.
  return trimmed(args[0], rtrimView(ltrimView(args[0].view())));
}

}  // namespace xrt
