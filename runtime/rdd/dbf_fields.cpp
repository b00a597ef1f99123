/*
 * Translates between the bytes of a fixed-length table record and runtime values. decodeField and
 * encodeField are the two directions, both finding a field at its offset in the record and
 * choosing the format by its type letter. Numbers are written through numberText, which uses
 * scaledText when the value is exact in the field's decimals. A memo field holds just a block
 * number in the record, read by memoBlock, while its text goes through the MemoFile the caller
 * passes.
 */
#include "dbf_fields.hpp"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <string>

#include "memo_file.hpp"
#include "xrt/format.hpp"

namespace xrt::rdd {
namespace {

// A numeric field: optional blanks, sign, digits, '.', digits. Anything else
// reads as far as it is a number (a field of '*' reads as 0).
Value decodeNumber(const FieldDesc& f, const char* p) {
  const char* end = p + f.len;
  while (p < end && *p == ' ') ++p;
  bool neg = false;
  if (p < end && (*p == '-' || *p == '+')) neg = *p++ == '-';
  int64_t whole = 0;
  int digits = 0;
  const char* start = p;
  while (p < end && *p >= '0' && *p <= '9') {
    // Eighteen digits always fit an int64_t, so accumulation stops there. The count goes on, which
    // sends longer numbers to the double path below.
    if (digits < 18) whole = whole * 10 + (*p - '0');
    ++digits;
    ++p;
  }
  // The point and the decimals take their share of the width: length 10 with 2 decimals leaves 7.
  int intWidth = f.dec ? static_cast<int>(f.len - f.dec - 1) : static_cast<int>(f.len);
  // Without declared decimals, "12" and "12.00" both give the integer 12, but "12.5" falls through
  // and keeps its fraction as a double.
  if (f.dec == 0 && digits <= 18 && (p == end || *p == ' ' || *p == '.')) {
    bool fraction = false;
    if (p < end && *p == '.')
      for (const char* q = p + 1; q < end && *q >= '0' && *q <= '9'; ++q) fraction |= *q != '0';
    if (!fraction) return Value::integer(neg ? -whole : whole, intWidth);
  }
  double d = 0.0;
  const char* numEnd = p;
  if (p < end && *p == '.') {
    ++numEnd;
    while (numEnd < end && *numEnd >= '0' && *numEnd <= '9') ++numEnd;
  }
  // The sign is already consumed, which matters because from_chars rejects a leading '+'. With
  // nothing numeric to parse, d stays 0.
  if (numEnd > start) std::from_chars(start, numEnd, d);
  if (neg) d = -d;
  if (f.dec == 0) return Value::number(d, intWidth, 0);
  return Value::number(d, intWidth, static_cast<int>(f.dec));
}

bool isBlank(const char* p, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i)
    if (p[i] != ' ' && p[i] != 0) return false;
  return true;
}

constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

}  // namespace

bool numberText(const Value& v, uint32_t len, uint32_t dec, std::string& out) {
  // Integers, and doubles that are whole in units of the last decimal, are
  // written digit by digit; the rest take STR()'s rounding.
  int64_t scaled = 0;
  bool exact = false;
  // Also keeps dec inside the kPow10 table.
  if (dec < 10) {
    if (v.isInteger()) {
      exact = !__builtin_mul_overflow(v.asInteger(), kPow10[dec], &scaled);
    } else if (v.isDouble()) {
      double d = v.asDouble() * static_cast<double>(kPow10[dec]);
      // Within this range the cast cannot overflow and doubles hold whole numbers exactly. With 2
      // decimals, 12.5 scales to exactly 1250, while 1.005 gives slightly under 100.5 and is left
      // to the rounding path.
      if (d > -1e15 && d < 1e15) {
        scaled = static_cast<int64_t>(d);
        exact = static_cast<double>(scaled) == d;
      }
    }
  }
  if (!exact) {
    out = fmt::str(v, static_cast<int>(len), static_cast<int>(dec));
    return out.size() == len && out.find('*') == std::string::npos;
  }
  bool neg = scaled < 0;
  // Negating as unsigned keeps the lowest int64_t well defined.
  uint64_t mag = neg ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  out.assign(len, ' ');
  return scaledText(mag, neg, len, dec, out.data());
}

// Writes mag, counted in units of the last decimal, right-aligned into exactly len bytes with no
// terminator. With len 8 and dec 2, a negative 1250 needs 6 characters and becomes two blanks and
// "-12.50". If the text is too wide it returns false before touching out.
bool scaledText(uint64_t mag, bool neg, uint32_t len, uint32_t dec, char* out) {
  char digits[24];
  auto r = std::to_chars(digits, digits + sizeof digits, mag);
  size_t n = static_cast<size_t>(r.ptr - digits);
  // At least one digit before the point.
  size_t intDigits = n > dec ? n - dec : 1;
  size_t need = (neg ? 1 : 0) + intDigits + (dec ? dec + 1 : 0);
  if (need > len) return false;
  std::memset(out, ' ', len - need);
  char* p = out + (len - need);
  if (neg) *p++ = '-';
  if (n > dec) {
    std::memcpy(p, digits, intDigits);
    p += intDigits;
  } else {
    *p++ = '0';
  }
  if (dec) {
    *p++ = '.';
    size_t frac = n > dec ? dec : n;
    // Zeros fill the decimals that mag has no digits for: 5 with dec 2 becomes "0.05".
    std::memset(p, '0', dec - frac);
    std::memcpy(p + (dec - frac), digits + (n - frac), frac);
  }
  return true;
}

// Zero stands for "no memo": a blank field gives it, and so does a stray character or a number
// beyond 32 bits. Testing the limit at each digit also keeps n from wrapping.
uint32_t memoBlock(const char* p, uint32_t len) {
  uint64_t n = 0;
  for (uint32_t i = 0; i < len; ++i) {
    char c = p[i];
    if (c >= '0' && c <= '9') n = n * 10 + static_cast<uint64_t>(c - '0');
    else if (c != ' ' && c != 0) return 0;
    if (n > UINT32_MAX) return 0;
  }
  return static_cast<uint32_t>(n);
}

Value emptyValue(const FieldDesc& f) {
  switch (f.type) {
    case 'C': return Value::string(std::string(f.len, ' '));
    case 'N':
      // The widths match those decodeNumber gives, so an empty value displays like a stored one.
      return f.dec ? Value::number(0.0, static_cast<int>(f.len - f.dec - 1), static_cast<int>(f.dec))
                   : Value::integer(0, static_cast<int>(f.len));
    case 'D': return Value::date(0);
    case 'L': return Value::logical(false);
    default: {
      Value v = Value::string(std::string());
      v.setMemo(true);
      return v;
    }
  }
}

Value decodeField(const FieldDesc& f, const char* rec, const MemoFile* memo) {
  const char* p = rec + f.offset;
  switch (f.type) {
    case 'C': return Value::string(std::string_view(p, f.len));
    case 'N': return decodeNumber(f, p);
    // A blank date must be caught before parsing; it becomes day 0, the same as emptyValue.
    case 'D': return Value::date(isBlank(p, 8) ? 0 : fmt::dayFromStamp(std::string_view(p, 8)));
    case 'L': return Value::logical(*p == 'T' || *p == 't' || *p == 'Y' || *p == 'y');
    default: {
      uint32_t block = memoBlock(p, f.len);
      // Without a memo file or a block number the field reads as an empty string, still flagged as
      // a memo.
      Value v = Value::string(memo && block ? memo->read(block) : std::string());
      v.setMemo(true);
      return v;
    }
  }
}

// Each fault returns before the record's bytes change, so a failed store leaves the field as it
// was.
PutFault encodeField(const FieldDesc& f, char* rec, const Value& in, MemoFile* memo) {
  const Value& v = in.deref();
  char* p = rec + f.offset;
  switch (f.type) {
    case 'C': {
      if (!v.isString()) return PutFault::DataType;
      // Longer text is cut silently to the field, unlike a number too wide, which is a fault.
      size_t n = v.str().size() < f.len ? v.str().size() : f.len;
      std::memcpy(p, v.str().data(), n);
      std::memset(p + n, ' ', f.len - n);
      return PutFault::None;
    }
    case 'N': {
      if (!v.isNumber()) return PutFault::DataType;
      if (v.isDouble() && !std::isfinite(v.asDouble())) return PutFault::DataWidth;
      std::string s;
      if (!numberText(v, f.len, f.dec, s)) return PutFault::DataWidth;
      std::memcpy(p, s.data(), f.len);
      return PutFault::None;
    }
    case 'D': {
      if (!v.isDate()) return PutFault::DataType;
      std::string s = fmt::dateToStamp(v.asDate());
      std::memcpy(p, s.data(), 8);
      return PutFault::None;
    }
    case 'L':
      if (!v.isLogical()) return PutFault::DataType;
      *p = v.asLogical() ? 'T' : 'F';
      return PutFault::None;
    default: {
      if (!v.isString()) return PutFault::DataType;
      if (!memo) return PutFault::Write;
      // The field's present block number is handed over with the new text, and the number returned
      // replaces it; 0 is stored as blanks.
      int64_t block = memo->write(memoBlock(p, f.len), v.view());
      if (block < 0) return PutFault::Write;
      char buf[16];
      if (block == 0) {
        std::memset(p, ' ', f.len);
      } else {
        int n = std::snprintf(buf, sizeof buf, "%10u", static_cast<unsigned>(block));
        std::memcpy(p, buf, n > 10 ? 10 : static_cast<size_t>(n));
      }
      return PutFault::None;
    }
  }
}

}  // namespace xrt::rdd
