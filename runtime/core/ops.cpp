// The language's operators: arithmetic, comparison, $ and .NOT., with the
// number widths the language gives results and its standard errors.
#include "xrt/ops.hpp"

#include <cmath>
#include <cstring>
#include <limits>

#include "xrt/error.hpp"
#include "xrt/limits.hpp"
#include "xrt/settings.hpp"

namespace xrt::ops {
namespace {

// Strings longer than the limit are refused by + and - (String overflow).
size_t maxString() { return static_cast<size_t>(limits().stringLength); }

// Date arithmetic in 64 bits; a day number beyond what a date holds gives
// the empty date.
Value dateOf(int64_t day) {
  if (day < std::numeric_limits<int32_t>::min() || day > std::numeric_limits<int32_t>::max()) return Value::date(0);
  return Value::date(static_cast<int32_t>(day));
}
Value dateShift(const Value& date, const Value& days, int64_t sign) {
  // The smallest 64-bit number has no positive counterpart, so it is refused before the
  // multiplication by sign could overflow. Other sums are checked by the builtin, and dateOf then
  // checks the 32-bit range.
  int64_t n = days.toInt(), r;
  if (n == std::numeric_limits<int64_t>::min() || __builtin_add_overflow(int64_t{date.asDate()}, sign * n, &r))
    return Value::date(0);
  return dateOf(r);
}

Value pair(const Value& a, const Value& b) { return Value::array(std::vector<Value>{a, b}); }
Value single(const Value& a) { return Value::array(std::vector<Value>{a}); }

Value binaryArgError(int subCode, const char* op, const Value& a, const Value& b) {
  return argError(subCode, op, pair(a, b));
}

Value zeroDivisor(int subCode, const char* op, const Value& a, const Value& b) {
  ErrorInfo e;
  e.genCode = EG_ZERODIV;
  e.subCode = subCode;
  e.operation = op;
  e.args = pair(a, b);
  // The value handed back by raiseSubstitute takes the place of the quotient or remainder.
  return raiseSubstitute(std::move(e));
}

Value stringOverflow(const char* op, const Value& a, const Value& b) {
  ErrorInfo e;
  e.genCode = EG_STROVERFLOW;
  e.subCode = 1209;
  e.operation = op;
  e.args = pair(a, b);
  return raiseSubstitute(std::move(e));
}

// A double result with the default width for its size.
Value dbl(double d, int decimals) { return Value::number(d, Value::defaultDblWidth(d), decimals); }
// For results whose decimals do not follow from the operands: division, modulus and power use the
// decimals setting instead.
Value dblSet(double d) { return dbl(d, settings().decimals); }

// Integer results stay integers while they fit; otherwise a double without
// decimals.
Value intSum(int64_t x, int64_t y) {
  int64_t r;
  // Each operand is converted before adding, since the integer sum has already overflowed. The
  // largest integer plus 1 gives 9223372036854775808 as a double.
  if (__builtin_add_overflow(x, y, &r)) return dbl(static_cast<double>(x) + static_cast<double>(y), 0);
  return Value::integer(r);
}
Value intDiff(int64_t x, int64_t y) {
  int64_t r;
  if (__builtin_sub_overflow(x, y, &r)) return dbl(static_cast<double>(x) - static_cast<double>(y), 0);
  return Value::integer(r);
}
Value intProduct(int64_t x, int64_t y) {
  int64_t r;
  if (__builtin_mul_overflow(x, y, &r)) return dbl(static_cast<double>(x) * static_cast<double>(y), 0);
  return Value::integer(r);
}

int maxDec(const Value& a, const Value& b) { return a.decimals() > b.decimals() ? a.decimals() : b.decimals(); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// String ordering as the language compares: with `exact` the shorter string
// counts as padded with blanks; without it a right operand that is a prefix
// of the left one compares equal.
int compareStrings(std::string_view a, std::string_view b, bool exact) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned bytes; where plain char is signed, bytes from 128 up would otherwise
    // sort before the ASCII letters.
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // The rest of the longer string is compared with blanks: "AB" equals "AB  ", while "AB" followed
  // by a tab sorts before "AB" because a tab is less than a blank.
  if (exact) {
    if (a.size() > b.size()) {
      for (size_t i = n; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        if (x != ' ') return x < ' ' ? -1 : 1;
      }
    } else {
      for (size_t i = n; i < b.size(); ++i) {
        auto y = static_cast<unsigned char>(b[i]);
        if (y != ' ') return ' ' < y ? -1 : 1;
      }
    }
    return 0;
  }
  // Not symmetric: "ABC" against "AB" gives 0, but "AB" against "ABC" gives -1. Swapping the
  // operands therefore changes results, and an empty right operand equals everything.
  return a.size() < b.size() ? -1 : 0;
}

template <class T>
int cmp3(T x, T y) { return x < y ? -1 : (x > y ? 1 : 0); }

int compareNumbers(const Value& a, const Value& b) {
  // Two integers are compared as integers because a double cannot tell neighbours beyond 2^53
  // apart: 9007199254740993 would equal 9007199254740992. A mixed pair is compared as doubles.
  if (a.isInteger() && b.isInteger()) return cmp3(a.asInteger(), b.asInteger());
  return cmp3(a.asDouble(), b.asDouble());
}

// Ordering of two values of comparable types (numbers, strings, dates,
// logicals); `ok` is false when they cannot be ordered.
int order(const Value& a, const Value& b, bool exact, bool& ok) {
  ok = true;
  if (a.isNumber() && b.isNumber()) return compareNumbers(a, b);
  if (a.isString() && b.isString()) return compareStrings(a.view(), b.view(), exact);
  if (a.isDate() && b.isDate()) return cmp3(a.asDate(), b.asDate());
  if (a.isLogical() && b.isLogical()) return cmp3(int(a.asLogical()), int(b.asLogical()));
  // The 0 returned here means nothing; callers must look at ok before using the result.
  ok = false;
  return 0;
}

// = and != on two values: NIL equals only NIL; strings follow SET EXACT.
// `ok` is false for types that cannot be compared this way.
bool looseEqual(const Value& a, const Value& b, bool& ok) {
  ok = true;
  // NIL against any other type is simply unequal, not an argument error.
  if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
  if (a.isString() && b.isString()) {
    if (!settings().exact && b.view().empty()) return true;
    return compareStrings(a.view(), b.view(), settings().exact) == 0;
  }
  // Strings are done by now, so the exact argument has no effect. Arrays, blocks and objects end
  // with ok false, which the callers turn into an error.
  int r = order(a, b, false, ok);
  return ok && r == 0;
}

Value relational(const Value& a0, const Value& b0, int subCode, const char* op, bool (*test)(int)) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  bool ok;
  // With SET EXACT off the prefix rule reaches the ordering operators too: "ABC" > "AB" is false
  // and "ABC" >= "AB" is true.
  int r = order(a, b, settings().exact, ok);
  if (!ok) return binaryArgError(subCode, op, a, b);
  return Value::logical(test(r));
}

}  // namespace

Value plus(const Value& a0, const Value& b0) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  // Must come before the general number case, which would turn an integer sum into a double.
  if (a.isInteger() && b.isInteger()) return intSum(a.asInteger(), b.asInteger());
  // The sum shows as many decimals as the more precise operand: 1.5 + 2.25 has two.
  if (a.isNumber() && b.isNumber()) return dbl(a.asDouble() + b.asDouble(), maxDec(a, b));
  if (a.isString() && b.isString()) {
    // Tested before anything is allocated, so an oversized result costs no memory.
    if (a.str().size() + b.str().size() > maxString()) return stringOverflow("+", a, b);
    std::string s;
    s.reserve(a.str().size() + b.str().size());
    s.append(a.str()).append(b.str());
    return Value::string(std::move(s));
  }
  if (a.isDate() && b.isNumber()) return dateShift(a, b, 1);
  if (a.isNumber() && b.isDate()) return dateShift(b, a, 1);
  // Adds the two day numbers and gives a date, or the empty date if the sum does not fit.
  if (a.isDate() && b.isDate()) return dateOf(int64_t{a.asDate()} + b.asDate());
  return binaryArgError(1081, "+", a, b);
}

bool appendInPlace(Value& target, const Value& b0) {
  const Value& b = b0.deref();
  // A string with another holder must not be changed under it. False means that target is
  // untouched and the caller has to compute the sum with plus.
  if (!target.isString() || !b.isString() || target.heap()->refs != 1) return false;
  // Refused rather than raised here, so that plus can report the overflow.
  if (target.str().size() + b.str().size() > maxString()) return false;
  target.mutableStr().append(b.str());
  // A sum is a plain string, whatever the left operand came from.
  target.setWidth(0, 0);
  target.setMemo(false);
  target.setTextWidth(false);
  return true;
}

Value minus(const Value& a0, const Value& b0) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  if (a.isInteger() && b.isInteger()) return intDiff(a.asInteger(), b.asInteger());
  if (a.isNumber() && b.isNumber()) return dbl(a.asDouble() - b.asDouble(), maxDec(a, b));
  if (a.isString() && b.isString()) {
    // The left operand's trailing blanks move behind the right operand.
    const std::string& l = a.str();
    if (l.size() + b.str().size() > maxString()) return stringOverflow("-", a, b);
    // Counts the left operand without its trailing blanks: "AB  " - "CD" gives "ABCD  ". The
    // blanks are moved, not dropped, so the length is the same as with +.
    size_t keep = l.size();
    while (keep > 0 && l[keep - 1] == ' ') --keep;
    std::string s;
    s.reserve(l.size() + b.str().size());
    s.append(l, 0, keep).append(b.str()).append(l.size() - keep, ' ');
    return Value::string(std::move(s));
  }
  // Two dates give the number of days between them as an integer. A number minus a date matches no
  // case and is an argument error.
  if (a.isDate() && b.isDate()) return Value::integer(static_cast<int64_t>(a.asDate()) - b.asDate());
  if (a.isDate() && b.isNumber()) return dateShift(a, b, -1);
  return binaryArgError(1082, "-", a, b);
}

Value mult(const Value& a0, const Value& b0) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  if (a.isInteger() && b.isInteger()) return intProduct(a.asInteger(), b.asInteger());
  // Decimals add up as in written multiplication: 1.5 * 2.25 is 3.375, with one and two decimals
  // giving three.
  if (a.isNumber() && b.isNumber()) return dbl(a.asDouble() * b.asDouble(), a.decimals() + b.decimals());
  return binaryArgError(1083, "*", a, b);
}

Value divide(const Value& a0, const Value& b0) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  if (!a.isNumber() || !b.isNumber()) return binaryArgError(1084, "/", a, b);
  // Comparing as a double catches an integer zero, 0.0 and -0.0 in one test.
  if (b.asDouble() == 0.0) return zeroDivisor(1340, "/", a, b);
  // The quotient is a double even when it comes out whole, as in 6 / 3.
  return dblSet(a.asDouble() / b.asDouble());
}

Value modulus(const Value& a0, const Value& b0) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  if (!a.isNumber() || !b.isNumber()) return binaryArgError(1085, "%", a, b);
  if (b.asDouble() == 0.0) return zeroDivisor(1341, "%", a, b);
  if (a.isInteger() && b.isInteger()) {
    int64_t y = b.asInteger();
    // The smallest integer % -1 overflows in C++ and can trap the processor; the remainder for -1
    // is 0 anyway. Otherwise the result has the sign of the left operand, as fmod gives below: -7
    // % 3 is -1.
    int64_t r = y == -1 ? 0 : a.asInteger() % y;
    return dblSet(static_cast<double>(r));
  }
  return dblSet(std::fmod(a.asDouble(), b.asDouble()));
}

Value power(const Value& a0, const Value& b0) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  if (!a.isNumber() || !b.isNumber()) return binaryArgError(1088, "^", a, b);
  return dblSet(std::pow(a.asDouble(), b.asDouble()));
}

Value negate(const Value& a0) {
  const Value& a = a0.deref();
  if (a.isInteger()) {
    int64_t i = a.asInteger();
    // The smallest integer has no positive counterpart in 64 bits, so its negation becomes a
    // double.
    if (i == std::numeric_limits<int64_t>::min()) return dbl(-static_cast<double>(i), 0);
    return Value::integer(-i);
  }
  if (a.isDouble()) return Value::numberDec(-a.asDoubleRaw(), a.decimals());  // the default width again
  return argError(1080, "-", single(a));
}

Value inc(const Value& a0) {
  const Value& a = a0.deref();
  // Goes through intSum, so incrementing the largest integer gives a double instead of wrapping
  // around.
  if (a.isInteger()) return intSum(a.asInteger(), 1);
  if (a.isDouble()) return dbl(a.asDoubleRaw() + 1.0, a.decimals());
  if (a.isDate()) return dateOf(int64_t{a.asDate()} + 1);
  return argError(1086, "++", single(a));
}

Value dec(const Value& a0) {
  const Value& a = a0.deref();
  if (a.isInteger()) return intDiff(a.asInteger(), 1);
  if (a.isDouble()) return dbl(a.asDoubleRaw() - 1.0, a.decimals());
  // Computed in 64 bits, so stepping below the lowest day number gives the empty date.
  if (a.isDate()) return dateOf(int64_t{a.asDate()} - 1);
  return argError(1087, "--", single(a));
}

Value exactEqual(const Value& a0, const Value& b0) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  if (a.isNil() || b.isNil()) return Value::logical(a.isNil() && b.isNil());
  // Strings must match byte for byte whatever SET EXACT says, so "AB" == "AB " is false. This has
  // to precede the heap test, since strings live on the heap too.
  if (a.isString() && b.isString()) return Value::logical(a.view() == b.view());
  // Arrays and other heap values are equal only when they are the same object; two arrays with
  // equal contents are not.
  if (a.type() == b.type() && a.heap()) return Value::logical(a.heap() == b.heap());
  if (a.isSymbol() && b.isSymbol()) return Value::logical(a.sym() == b.sym());
  bool ok;
  // An integer and a double are still compared by value here, while a number against a string is
  // an error.
  int r = order(a, b, true, ok);
  if (!ok) return binaryArgError(1070, "==", a, b);
  return Value::logical(r == 0);
}

Value equal(const Value& a0, const Value& b0) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  bool ok;
  // With SET EXACT off the right operand may be a prefix: "ABC" = "AB" is true, "AB" = "ABC" is
  // false.
  bool r = looseEqual(a, b, ok);
  if (!ok) return binaryArgError(1071, "=", a, b);
  return Value::logical(r);
}

Value notEqual(const Value& a0, const Value& b0) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  bool ok;
  bool r = looseEqual(a, b, ok);
  if (!ok) return binaryArgError(1072, "<>", a, b);
  return Value::logical(!r);
}

Value less(const Value& a, const Value& b) {
  return relational(a, b, 1073, "<", [](int r) { return r < 0; });
}
Value lessEqual(const Value& a, const Value& b) {
  return relational(a, b, 1074, "<=", [](int r) { return r <= 0; });
}
Value greater(const Value& a, const Value& b) {
  return relational(a, b, 1075, ">", [](int r) { return r > 0; });
}
Value greaterEqual(const Value& a, const Value& b) {
  return relational(a, b, 1076, ">=", [](int r) { return r >= 0; });
}

Value contains(const Value& a0, const Value& b0) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  if (!a.isString() || !b.isString()) return binaryArgError(1109, "$", a, b);
  // find would report an empty string at position 0, but the language says it is contained in
  // nothing.
  if (a.view().empty()) return Value::logical(false);
  return Value::logical(b.view().find(a.view()) != std::string_view::npos);
}

Value logicalNot(const Value& a0) {
  const Value& a = a0.deref();
  if (a.isLogical()) return Value::logical(!a.asLogical());
  return argError(1077, ".NOT.", single(a));
}

namespace {
// Integer and Double share a rank because they are one type to the language. The default case
// places the remaining types after strings, each with its own rank.
int typeRank(const Value& v) {
  switch (v.type()) {
    case Type::Nil: return 0;
    case Type::Logical: return 1;
    case Type::Integer:
    case Type::Double: return 2;
    case Type::Date: return 3;
    case Type::String: return 4;
    default: return 5 + static_cast<int>(v.type());
  }
}
}  // namespace

int compare(const Value& a0, const Value& b0, bool exact) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  bool ok;
  // The exact argument can only tighten the comparison; false still follows SET EXACT.
  int r = order(a, b, exact || settings().exact, ok);
  if (ok) return r;
  // Unlike the operators this raises no error: values that cannot be ordered sort by type, so a
  // number comes before a string. Two NILs, or two arrays, compare as 0.
  return cmp3(typeRank(a), typeRank(b));
}

bool sameValue(const Value& a0, const Value& b0, bool exact) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
  if (a.isString() && b.isString()) {
    // Exact means identical bytes here, without the blank padding that compareStrings allows in
    // its exact mode.
    if (exact) return a.view() == b.view();
    if (!settings().exact && b.view().empty()) return true;
    return compareStrings(a.view(), b.view(), settings().exact) == 0;
  }
  // Identity again, not contents, as in exactEqual.
  if (a.type() == b.type() && a.heap()) return a.heap() == b.heap();
  if (a.isSymbol() && b.isSymbol()) return a.sym() == b.sym();
  bool ok;
  int r = order(a, b, exact, ok);
  // Values of types that cannot be compared are just different, where = would raise an error.
  return ok && r == 0;
}

bool isEmpty(const Value& v0) {
  const Value& v = v0.deref();
  switch (v.type()) {
    case Type::Nil: return true;
    case Type::Logical: return !v.asLogical();
    case Type::Integer: return v.asInteger() == 0;
    case Type::Double: return v.asDoubleRaw() == 0.0;
    // A string of only blanks, tabs and line ends is empty, and so is one of length zero.
    case Type::String:
      for (char c : v.view())
        if (!isBlank(c)) return false;
      return true;
    // Day number 0 is the empty date, which is also what date arithmetic gives when it leaves the
    // range.
    case Type::Date: return v.asDate() == 0;
    case Type::Array: return v.items().empty();
    // Blocks, objects and symbols are never empty.
    default: return false;
  }
}

}  // namespace xrt::ops
