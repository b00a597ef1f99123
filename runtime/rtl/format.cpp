// Text forms of numbers and values: STR() and what ? shows.
#include "xrt/format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "xrt/settings.hpp"

namespace xrt::fmt {
namespace {

// Decimal digits of |d| to `precision` significant places: digits[] and the
// power of ten of the first digit. Display keeps 16 places (so 2**53 shows in
// full); rounding reduces to 16 too, so 1.005 (1.00499999999999989...) rounds
// up while 4.994999999999998 rounds down.
struct Decimal {
  char digits[32];
  int count = 0;
  int exp10 = 0;  // value = 0.d1d2d3... * 10^(exp10)
  bool negative = false;
};

constexpr int kDisplayDigits = 16;
constexpr int kRoundDigits = 16;

Decimal decompose(double d, int precision) {
  Decimal r;
  r.negative = std::signbit(d) && d != 0.0;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(d), std::chars_format::scientific, precision - 1);
  *res.ptr = '\0';
  // buf: D.DDDDDDDDDDDDDDe[+-]XX
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') r.digits[r.count++] = *p;
  int e = (*p == 'e') ? std::atoi(p + 1) : 0;
  r.exp10 = e + 1;
  while (r.count > 1 && r.digits[r.count - 1] == '0') --r.count;
  if (r.count == 1 && r.digits[0] == '0') r.exp10 = 1;
  return r;
}

// Rounds the decimal expansion half up at `decimals` places after the point.
void roundAt(Decimal& x, int decimals) {
  int keep = x.exp10 + decimals;  // digits kept
  if (keep >= x.count) return;
  if (keep < 0) { x.count = 0; return; }
  bool up = x.digits[keep] >= '5';
  x.count = keep;
  if (up) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (x.digits[i] == '9') { x.digits[i] = '0'; continue; }
      ++x.digits[i];
      break;
    }
    if (i < 0) {
      std::memmove(x.digits + 1, x.digits, static_cast<size_t>(x.count));
      x.digits[0] = '1';
      ++x.count;
      ++x.exp10;
    }
  }
  while (x.count > 0 && x.digits[x.count - 1] == '0') --x.count;
}

std::string render(const Decimal& x, int decimals) {
  std::string s;
  bool zero = x.count == 0;
  if (x.negative && !zero) s += '-';
  if (x.exp10 <= 0 || zero) s += '0';
  else
    for (int i = 0; i < x.exp10; ++i) s += i < x.count ? x.digits[i] : '0';
  if (decimals > 0) {
    s += '.';
    for (int i = 0; i < decimals; ++i) {
      int idx = x.exp10 + i;
      s += (idx >= 0 && idx < x.count) ? x.digits[idx] : '0';
    }
  }
  return s;
}

std::string padLeft(std::string s, int width) {
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

std::string formatNumber(const Value& n, int width, int decimals) {
  if (n.isInteger() && decimals == 0) {
    // The digits from the right, then the blanks: an integer has no "0."
    // to drop.
    const int64_t v = n.asInteger();
    uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    char digits[24];
    char* const end = digits + sizeof digits;
    char* first = end;
    do {
      *--first = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u);
    if (v < 0) *--first = '-';
    const auto len = static_cast<size_t>(end - first);
    if (static_cast<int>(len) > width) return std::string(static_cast<size_t>(width), '*');
    std::string out(static_cast<size_t>(width), ' ');
    std::memcpy(out.data() + (static_cast<size_t>(width) - len), first, len);
    return out;
  }
  double d = n.asDouble();
  if (!std::isfinite(d)) return std::string(static_cast<size_t>(width > 0 ? width : 1), '*');
  std::string body = fixed(d, decimals);
  if (static_cast<int>(body.size()) > width) {
    // A zero before the point goes when that is all that does not fit.
    size_t zero = body.compare(0, 2, "0.") == 0 ? 0 : (body.compare(0, 3, "-0.") == 0 ? 1 : std::string::npos);
    if (zero == std::string::npos || static_cast<int>(body.size()) - 1 > width)
      return std::string(static_cast<size_t>(width), '*');
    body.erase(zero, 1);
  }
  return padLeft(std::move(body), width);
}

// The width of the integer part; a number made without one gets the default.
int integerWidth(const Value& n) {
  if (n.width() > 0) return n.width();
  return n.isInteger() ? Value::defaultIntWidth(n.asInteger()) : Value::defaultDblWidth(n.asDouble());
}

}  // namespace

double roundHalfUp(double d, int decimals) {
  if (!std::isfinite(d)) return d;
  Decimal x = decompose(d, kRoundDigits);
  roundAt(x, decimals);
  std::string text = render(x, decimals > 0 ? decimals : 0);
  double r = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), r);
  return r;
}

std::string fixed(double d, int decimals) {
  if (decimals < 0) decimals = 0;
  Decimal x = decompose(d, kDisplayDigits);
  roundAt(x, decimals);
  return render(x, decimals);
}

std::string str(const Value& in, int width, int decimals) {
  const Value& n = in.deref();
  if (!n.isNumber()) return {};
  int w = integerWidth(n);
  int dec = n.decimals();
  if (width >= 0) {
    w = width < 1 ? 10 : width;
    dec = decimals < 0 ? 0 : decimals;
  } else if (dec > 0) {
    w += dec + 1;
  }
  return formatNumber(n, w, dec);
}

std::string display(const Value& in) {
  const Value& v = in.deref();
  switch (v.type()) {
    case Type::Nil: return "NIL";
    case Type::Logical: return v.asLogical() ? ".T." : ".F.";
    case Type::Integer:
    case Type::Double: {
      const Settings& s = settings();
      if (s.fixed && !(v.flags() & Value::kTextWidth)) {
        int dec = s.decimals;
        return formatNumber(v, integerWidth(v) + (dec > 0 ? dec + 1 : 0), dec);
      }
      return str(v);
    }
    case Type::String: return v.str();
    case Type::Date: return dateToText(v.asDate());
    case Type::Array:  // ? shows arrays, blocks and objects as nothing
    case Type::Block:
    case Type::Object: return {};
    case Type::Symbol: return "@";
    case Type::Ref: return display(v.deref());
  }
  return {};
}

}  // namespace xrt::fmt
