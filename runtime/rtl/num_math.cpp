// Arithmetic functions: ABS, INT, ROUND, MOD, MAX, MIN, SQRT, EXP, LOG.
#include <cmath>
#include <limits>

#include "str_util.hpp"
#include "xrt/format.hpp"

namespace xrt {
namespace {

using rtl::badArgs;

// Each function checks its argument types first and hands wrong ones to badArgs with its own code.
// Whole numbers stay int64 where they can, and other values go through double. The limit lies a
// little under 2^63, about 9.22e18, because casting a double outside the int64 range is undefined.
constexpr double kInt64Limit = 9.2e18;

// NaN fails both comparisons and so counts as not fitting.
bool fitsInt64(double d) { return d > -kInt64Limit && d < kInt64Limit; }

// A whole number as the runtime holds it: integer when it fits.
Value wholeNumber(double d, int width) {
  if (fitsInt64(d)) return Value::integer(static_cast<int64_t>(d), width);
  return Value::number(d, width, 0);
}

// Relational order for MAX/MIN: numbers, dates and logicals.
bool comparable(const Value& a, const Value& b) {
  return (a.isNumber() && b.isNumber()) || (a.isDate() && b.isDate()) ||
         (a.isLogical() && b.isLogical());
}

// Both values must have passed comparable(), since only the type of a is tested here.
bool lessThan(const Value& a, const Value& b) {
  if (a.isNumber()) {
    // Integers are compared as such, because doubles cannot tell all neighbours beyond 2^53 apart.
    if (a.isInteger() && b.isInteger()) return a.asInteger() < b.asInteger();
    return a.asDouble() < b.asDouble();
  }
  if (a.isDate()) return a.asDate() < b.asDate();
  return !a.asLogical() && b.asLogical();
}

}  // namespace

XRT_FUNC(ABS) {
  const Value& n = args[0];
  if (!n.isNumber()) return badArgs(1089, "ABS", args);
  if (n.isInteger()) {
    int64_t i = n.asInteger();
    if (i >= 0) return n;
    // The smallest int64 has no positive counterpart, so negating it would overflow; the result
    // becomes a double.
    if (i == std::numeric_limits<int64_t>::min()) return Value::number(-static_cast<double>(i), n.width(), 0);
    return Value::integer(-i);  // a negative number's width does not carry over
  }
  double d = n.asDouble();
  if (d >= 0) return n;
  return Value::numberDec(-d, n.decimals());
}

XRT_FUNC(INT) {
  const Value& n = args[0];
  if (!n.isNumber()) return badArgs(1090, "INT", args);
  if (n.isInteger()) return Value::integer(n.asInteger(), n.width());
  // Cuts toward zero: -3.7 gives -3.
  double d = std::trunc(n.asDouble());
  if (!std::isfinite(d)) return Value::number(d, n.width(), 0);
  return wholeNumber(d, n.width());
}

XRT_FUNC(ROUND) {
  const Value& n = args[0];
  if (!n.isNumber() || !args[1].isNumber()) return badArgs(1094, "ROUND", args);
  int64_t places = args[1].toInt();
  // Limited before the cast to int, so huge values cannot be mangled by it.
  if (places > 60) places = 60;
  if (places < -60) places = -60;
  const int dec = static_cast<int>(places);
  // An integer has nothing to round unless places are negative: 1234 with -2 goes on to the
  // rounding below, 1234 with 2 only gains decimals.
  if (n.isInteger() && (dec >= 0 || n.asInteger() == 0)) {
    if (dec <= 0) return Value::integer(n.asInteger());
    return Value::numberDec(static_cast<double>(n.asInteger()), dec);
  }
  double r = fmt::roundHalfUp(n.asDouble(), dec);
  if (dec <= 0) {
    if (!std::isfinite(r)) return Value::number(r, Value::defaultDblWidth(r), 0);
    return fitsInt64(r) ? Value::integer(static_cast<int64_t>(r)) : Value::number(r, Value::defaultDblWidth(r), 0);
  }
  return Value::numberDec(r, dec);
}

// MOD(): the remainder takes the divisor's sign.
XRT_FUNC(MOD) {
  const Value& a = args[0];
  const Value& b = args[1];
  if (!a.isNumber() || !b.isNumber()) return badArgs(1085, "%", args);
  double x = a.asDouble();
  double y = b.asDouble();
  if (y == 0.0) {
    ErrorInfo e;
    e.genCode = EG_ZERODIV;
    e.subCode = 1341;
    e.operation = "%";
    e.args = args.toArray();
    return raiseSubstitute(std::move(e));
  }
  double r = std::fmod(x, y);
  // fmod takes the sign of x. For -7 and 3 it gives -1, and adding 3 makes 2; for 7 and -3, 1
  // becomes -2. A zero remainder stays.
  if (r != 0.0 && ((r < 0) != (y < 0))) r += y;
  return Value::number(r);
}

XRT_FUNC(MAX) {
  const Value& a = args[0];
  const Value& b = args[1];
  if (!comparable(a, b)) return badArgs(1093, "MAX", args);
  // Equal values give the first argument, in MIN as well.
  return lessThan(a, b) ? b : a;
}

XRT_FUNC(MIN) {
  const Value& a = args[0];
  const Value& b = args[1];
  if (!comparable(a, b)) return badArgs(1092, "MIN", args);
  return lessThan(b, a) ? b : a;
}

XRT_FUNC(SQRT) {
  if (!args[0].isNumber()) return badArgs(1097, "SQRT", args);
  double d = args[0].asDouble();
  // Zero and negative numbers give 0 instead of NaN.
  return Value::number(d > 0 ? std::sqrt(d) : 0.0);
}

XRT_FUNC(EXP) {
  if (!args[0].isNumber()) return badArgs(1096, "EXP", args);
  return Value::number(std::exp(args[0].asDouble()));
}

XRT_FUNC(LOG) {
  if (!args[0].isNumber()) return badArgs(1095, "LOG", args);
  double d = args[0].asDouble();
  // Zero and negative numbers give minus infinity, not NaN.
  return Value::number(d > 0 ? std::log(d) : -std::numeric_limits<double>::infinity());
}

}  // namespace xrt
