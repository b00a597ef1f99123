// Ordering and matching of values for ASORT and ASCAN.
#pragma once

#include <cstring>
#include <string_view>
#include <vector>

#include "xrt/value.hpp"

namespace xrt::arrayorder {

// Strings as the language compares them: byte order over the common length;
// then, with exact, the longer one's rest against blanks, else the shorter
// one first. Equal (0) under the language's rules may still differ in length.
inline int compareText(std::string_view a, std::string_view b, bool exact) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  if (n) {
    int r = std::memcmp(a.data(), b.data(), n);
    if (r) return r < 0 ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  if (!exact) return a.size() < b.size() ? -1 : 1;
  std::string_view rest = a.size() > b.size() ? a.substr(n) : b.substr(n);
  int sign = a.size() > b.size() ? 1 : -1;
  for (char c : rest) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u != ' ') return u > ' ' ? sign : -sign;
  }
  return 0;
}

// Rank of a type when ASORT meets two different ones: arrays and objects,
// blocks, strings, logicals, dates, numbers, then the rest (NIL).
inline int typeRank(const Value& v) {
  switch (v.type()) {
    case Type::Array:
    case Type::Object: return 1;
    case Type::Block: return 2;
    case Type::String: return 3;
    case Type::Logical: return 4;
    case Type::Date: return 5;
    case Type::Integer:
    case Type::Double: return 6;
    default: return 7;
  }
}

inline int compareNumbers(const Value& a, const Value& b) {
  if (a.isInteger() && b.isInteger()) {
    int64_t x = a.asInteger(), y = b.asInteger();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  double x = a.asDouble(), y = b.asDouble();
  // NaN sorts last so that the order stays total.
  bool nx = x != x, ny = y != y;
  if (nx || ny) return nx == ny ? 0 : (nx ? 1 : -1);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// ASORT's order without a block: a total order (ties between strings equal
// under the language's rules go shorter first).
inline bool sortLess(const Value& a, const Value& b, bool exact) {
  int ra = typeRank(a), rb = typeRank(b);
  if (ra != rb) return ra < rb;
  switch (ra) {
    case 3: {
      int r = compareText(a.view(), b.view(), exact);
      if (r) return r < 0;
      return a.str().size() < b.str().size();
    }
    case 4: return !a.asLogical() && b.asLogical();
    case 5: return a.asDate() < b.asDate();
    case 6: return compareNumbers(a, b) < 0;
    default: return false;
  }
}

// ASCAN's match of an element against a value (= for strings, under SET EXACT).
inline bool scanMatch(const Value& element, const Value& value, bool exact) {
  const Value& e = element.deref();
  switch (value.type()) {
    case Type::Nil: return e.isNil();
    case Type::String: {
      if (!e.isString()) return false;
      std::string_view a = e.view(), b = value.view();
      if (!exact && b.size() <= a.size()) return std::memcmp(a.data(), b.data(), b.size()) == 0;
      return compareText(a, b, exact) == 0;
    }
    case Type::Integer:
    case Type::Double: return e.isNumber() && compareNumbers(e, value) == 0;
    case Type::Date: return e.isDate() && e.asDate() == value.asDate();
    case Type::Logical: return e.isLogical() && e.asLogical() == value.asLogical();
    case Type::Array:   // arrays and objects are found only by a block
    case Type::Object: return false;
    case Type::Block: return e.type() == value.type() && e.heap() == value.heap();
    case Type::Symbol: return e.isSymbol() && e.sym() == value.sym();
    default: return false;
  }
}

// The first index in [from, end) of items whose element scanMatch() finds
// value in, or -1. Numbers and strings are compared in loops of their own.
inline int64_t scanFor(const std::vector<Value>& items, int64_t from, int64_t end, const Value& value, bool exact) {
  auto first = [&](auto matches) -> int64_t {
    for (int64_t i = from; i < end; ++i)
      if (matches(items[static_cast<size_t>(i)].deref())) return i;
    return -1;
  };
  if (value.isInteger()) {
    const int64_t x = value.asInteger();
    const double dx = static_cast<double>(x);
    return first([x, dx](const Value& e) {
      return e.isInteger() ? e.asInteger() == x : e.isDouble() && e.asDoubleRaw() == dx;
    });
  }
  if (value.isDouble() && value.asDoubleRaw() == value.asDoubleRaw()) {
    const double y = value.asDoubleRaw();
    return first([y](const Value& e) { return e.isNumber() && e.asDouble() == y; });
  }
  if (value.isString() && !exact) {
    const std::string_view b = value.view();
    return first([b](const Value& e) {
      return e.isString() && (b.size() <= e.str().size() ? std::memcmp(e.str().data(), b.data(), b.size()) == 0
                                                         : compareText(e.view(), b, false) == 0);
    });
  }
  return first([&](const Value& e) { return scanMatch(e, value, exact); });
}

}  // namespace xrt::arrayorder
