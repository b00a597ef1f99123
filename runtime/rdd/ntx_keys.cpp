/*
 * Turns values into index key bytes whose plain byte order is the order of the values, and turns
 * stored keys back into values. A KeyShape links the steps: keyShape derives one from a sample
 * value, and encodeKey, encodeSeek and decodeKey must then be given the same shape for an index,
 * since the bytes themselves do not say how they were encoded. Text numbers and binary doubles
 * both remap negative values, and decodeKey undoes each mapping.
 */
#include "ntx_keys.hpp"

#include <bit>
#include <charconv>
#include <cstring>

#include "dbf_fields.hpp"
#include "ntx_format.hpp"
#include "xrt/format.hpp"

namespace xrt::rdd {
namespace {

// Str() text with leading blanks as zeros; a negative number has its sign
// made a zero and its digits complemented below '0', so it sorts first
// and larger magnitudes sort lower.
std::string numberKey(const Value& v, uint16_t size, uint16_t dec) {
  std::string s;
  if (!numberText(v, size, dec, s)) {
    // Out of the key's range: the extreme key of its sign.
    bool neg = v.asDouble() < 0;
    // The fill for a negative is '#', the complement of 9. With size 5 and dec 2 the lowest key is
    // "0#.##" and the highest is "99.99".
    s.assign(size, neg ? static_cast<char>('0' - 9 - 4) : '9');  // every digit a 9
    if (neg) s[0] = '0';
    if (dec) s[size - dec - 1u] = '.';
    return s;
  }
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') s[i++] = '0';
  // The complement maps 0 to ',' and 9 to '#', all below '0'. In width 5, -12 becomes "000+*" and
  // -5 becomes "0000'", so -12 sorts before -5, and both sort before "00005".
  if (i < s.size() && s[i] == '-') {
    s[i++] = '0';
    for (; i < s.size(); ++i)
      if (s[i] >= '0' && s[i] <= '9') s[i] = static_cast<char>('0' - (s[i] - '0') - 4);
  }
  return s;
}

// A double whose big-endian bytes sort as the numbers do.
std::string binaryKey(double d) {
  if (d == 0) d = 0;  // -0 sorts with 0
  uint64_t bits = std::bit_cast<uint64_t>(d);
  // As big-endian bytes, 1.0 goes from 3FF0... to BFF0..., and -1.0 from BFF0... to 400F..., so
  // negatives come first.
  bits = bits >> 63 ? ~bits : bits | (uint64_t{1} << 63);
  std::string out(8, '\0');
  for (int i = 0; i < 8; ++i) out[static_cast<size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
  return out;
}

// Inverse of binaryKey: a set top bit marks a value that was not negative.
double binaryValue(const unsigned char* key) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = bits << 8 | key[i];
  bits = bits >> 63 ? bits & ~(uint64_t{1} << 63) : ~bits;
  return std::bit_cast<double>(bits);
}

}  // namespace

bool keyShape(const Value& in, KeyShape& out) {
  const Value& v = in.deref();
  switch (v.type()) {
    case Type::String:
      // The narrowed size can be used only when the next line returns true, because the limit is
      // checked on the full length.
      out = {'C', static_cast<uint16_t>(v.str().size()), 0};
      return !v.str().empty() && v.str().size() <= kNtxMaxKey;
    case Type::Integer:
    case Type::Double: {
      std::string s = fmt::str(v);
      out = {'N', static_cast<uint16_t>(s.size()), static_cast<uint16_t>(v.decimals())};
      return s.size() <= 64;
    }
    case Type::Date: out = {'D', 8, 0}; return true;
    case Type::Logical: out = {'L', 1, 0}; return true;
    default: return false;
  }
}

bool encodeKey(const Value& in, const KeyShape& shape, std::string& out) {
  const Value& v = in.deref();
  switch (shape.type) {
    case 'C':
      if (!v.isString()) return false;
      out.assign(v.str(), 0, shape.size < v.str().size() ? shape.size : v.str().size());
      // Blank padding gives each key of the index the same length.
      out.resize(shape.size, ' ');
      return true;
    case 'N':
      if (!v.isNumber()) return false;
      out = shape.binary ? binaryKey(v.asDouble()) : numberKey(v, shape.size, shape.dec);
      return true;
    case 'D':
      if (!v.isDate()) return false;
      out = shape.binary ? binaryKey(v.asDate()) : fmt::dateToStamp(v.asDate());
      return true;
    default:
      if (!v.isLogical()) return false;
      out.assign(1, v.asLogical() ? 'T' : 'F');
      return true;
  }
}

bool encodeSeek(const Value& in, const KeyShape& shape, std::string& out) {
  const Value& v = in.deref();
  if (shape.type == 'C' && v.isString()) {
    // The text is cut but not padded, so its length tells how many leading bytes to compare.
    out.assign(v.str(), 0, shape.size < v.str().size() ? shape.size : v.str().size());
    return true;
  }
  return encodeKey(v, shape, out);
}

Value decodeKey(const unsigned char* key, const KeyShape& shape) {
  const char* p = reinterpret_cast<const char*>(key);
  if (shape.binary && shape.type == 'D') return Value::date(static_cast<int32_t>(binaryValue(key)));
  if (shape.binary && shape.type == 'N') {
    double d = binaryValue(key);
    if (shape.dec) return Value::numberDec(d, shape.dec);
    return Value::integer(static_cast<int64_t>(d));
  }
  switch (shape.type) {
    case 'C': return Value::string(std::string_view(p, shape.size));
    case 'D': return Value::date(fmt::dayFromStamp(std::string_view(p, 8)));
    case 'L': return Value::logical(*p == 'T');
    default: {
      std::string s(p, shape.size);
      bool neg = false;
      for (char& c : s) {
        if (c < '0' && c != '.' && c != ' ') {
          neg = true;
          // The complement is its own inverse: '+' gives '1' and '*' gives '2', so "000+*" reads
          // as 12 and is then negated.
          c = static_cast<char>('0' - (c - '0') - 4);
        }
      }
      double d = 0;
      std::from_chars(s.data(), s.data() + s.size(), d);
      if (neg) d = -d;
      // Digits before the point: size 8 with 2 decimals leaves 5.
      int w = shape.dec ? shape.size - shape.dec - 1 : shape.size;
      if (shape.dec) return Value::number(d, w, shape.dec);
      return Value::integer(static_cast<int64_t>(d), w);
    }
  }
}

}  // namespace xrt::rdd
