// HB_STRFORMAT(format, values...): printf-style formatting, built here
// conversion by conversion (the format never reaches the C library).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "str_util.hpp"
#include "xrt/format.hpp"

namespace xrt {
namespace {

// Builds the result text by copying the format and replacing each conversion with the next value.
// The main loop hands the text after a '%' to readSpec, which moves the shared index past the
// specification and fills a Spec. The type letter then picks how the value becomes a sign and a
// body, and place pads them into the output. The size check has to come before place, which
// appends whatever width it is given.
struct Spec {
  bool left = false, plus = false, space = false, zero = false;
  int64_t width = 0;
  // -1 means no precision was written: 'f' then uses 6 decimals and 's' keeps the whole text.
  int64_t precision = -1;
  char type = 0;
};

// Reads "%[-+ 0][width][.precision]type" after the '%'; false when the text
// ends first.
bool readSpec(std::string_view f, size_t& i, Spec& spec) {
  for (; i < f.size(); ++i) {
    char c = f[i];
    if (c == '-') spec.left = true;
    else if (c == '+') spec.plus = true;
    else if (c == ' ') spec.space = true;
    else if (c == '0') spec.zero = true;
    else break;
  }
  // Starts from 0 even without digits, so "%.f" has precision 0, not -1. Once the value reaches
  // 1000000 further digits are read but ignored, which keeps it below 10000000 and clear of
  // overflow.
  auto number = [&](int64_t& out) {
    out = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
      if (out < 1000000) out = out * 10 + (f[i] - '0');
      ++i;
    }
  };
  number(spec.width);
  if (i < f.size() && f[i] == '.') {
    ++i;
    number(spec.precision);
  }
  if (i >= f.size()) return false;
  spec.type = f[i++];
  return true;
}

std::string valueText(const Value& v) {
  if (v.isString()) return v.str();
  std::string s = fmt::display(v);
  // Leading blanks go, so that only the specification's width decides the padding.
  if (v.isNumber()) {
    size_t lead = s.find_first_not_of(' ');
    s.erase(0, lead == std::string::npos ? s.size() : lead);
  }
  return s;
}

// Sign and digits laid out in the width: blanks in front, zeros after the
// sign with the 0 flag, blanks behind with the - flag.
void place(std::string& out, const Spec& spec, std::string sign, std::string body, bool numeric) {
  const int64_t len = static_cast<int64_t>(sign.size() + body.size());
  const size_t pad = spec.width > len ? static_cast<size_t>(spec.width - len) : 0;
  // The - flag wins over 0. With "%05d", -42 has length 3 and pad 2, giving "-0042".
  if (spec.left) {
    out += sign + body;
    out.append(pad, ' ');
  } else if (spec.zero && numeric) {
    out += sign;
    out.append(pad, '0');
    out += body;
  } else {
    out.append(pad, ' ');
    out += sign + body;
  }
}

}  // namespace

XRT_FUNC(HB_STRFORMAT) {
  if (!args[0].isString()) return rtl::badArgs(1099, "HB_STRFORMAT", args);
  std::string_view f = args[0].view();
  std::string out;
  int next = 1;
  for (size_t i = 0; i < f.size();) {
    char c = f[i++];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i < f.size() && f[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    Spec spec;
    size_t from = i - 1;
    // An unfinished specification at the end, such as "%-5", is copied as it stands.
    if (!readSpec(f, i, spec)) {
      out.append(f.substr(from));
      break;
    }
    if (static_cast<double>(out.size()) + static_cast<double>(spec.width) + static_cast<double>(std::max<int64_t>(spec.precision, 0)) >
        static_cast<double>(rtl::maxStringLength()))
      return rtl::stringOverflow(1099, "HB_STRFORMAT", args);
    const Value& v = args[next];
    switch (spec.type) {
      case 'd':
      case 'i': {
        ++next;
        int64_t n = v.isNumber() ? v.toInt() : 0;
        // Negating as unsigned keeps the lowest int64_t value from overflowing.
        uint64_t mag = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
        std::string sign = n < 0 ? "-" : spec.plus ? "+" : spec.space ? " " : "";
        place(out, spec, sign, std::to_string(mag), true);
        break;
      }
      case 'f': {
        ++next;
        double d = v.isNumber() ? v.asDouble() : 0.0;
        int prec = static_cast<int>(spec.precision < 0 ? 6 : std::min<int64_t>(spec.precision, 60));
        std::string body = std::isfinite(d) ? fmt::fixed(std::fabs(d), prec) : std::string("inf");
        // A value that rounds to zero loses its minus: -0.001 with "%.2f" gives "0.00".
        std::string sign = (d < 0 && body.find_first_not_of("0.") != std::string::npos) ? "-"
                           : spec.plus ? "+" : spec.space ? " " : "";
        place(out, spec, sign, body, true);
        break;
      }
      case 'x':
      case 'X': {
        ++next;
        uint64_t u = static_cast<uint64_t>(v.isNumber() ? v.toInt() : 0);
        const char* digits = spec.type == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
        std::string body;
        // Runs at least once, so 0 gives "0"; -1 gives sixteen f digits.
        do {
          body.insert(body.begin(), digits[u & 15]);
          u >>= 4;
        } while (u != 0);
        place(out, spec, "", body, true);
        break;
      }
      case 'c': {
        ++next;
        place(out, spec, "", std::string(1, static_cast<char>(v.isNumber() ? v.toInt() & 0xFF : 0)), false);
        break;
      }
      case 's': {
        ++next;
        std::string body = valueText(v);
        // Precision cuts the text by bytes, before padding.
        if (spec.precision >= 0 && static_cast<int64_t>(body.size()) > spec.precision)
          body.resize(static_cast<size_t>(spec.precision));
        place(out, spec, "", body, false);
        break;
      }
      // No value is used up, so "%q%d" with 5 gives "%q5".
      default:  // not a conversion: kept as written
        out.append(f.substr(from, i - from));
        break;
    }
  }
  return Value::string(std::move(out));
}

}  // namespace xrt
