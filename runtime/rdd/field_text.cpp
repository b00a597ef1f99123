/*
 * Converts the bytes of a field to and from plain text and into sort keys, avoiding a Value where
 * it can. Numbers take a short path when their digits can be copied as they are, which
 * canonicalNumber() decides for stored bytes and putNumberText() for input. Others go through
 * decodeField(), numberText() or encodeKey(). Fields are located by f.offset, so rec must point at
 * the deletion flag.
 */
#include "field_text.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dbf_fields.hpp"
#include "ntx_keys.hpp"
#include "xrt/format.hpp"

namespace xrt::rdd {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimBlanks(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

bool isBlank(const char* p, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i)
    if (p[i] != ' ' && p[i] != 0) return false;
  return true;
}

// Text longer than the field is cut at len, and shorter text is filled up with blanks.
void padded(char* p, uint32_t len, std::string_view text) {
  size_t n = text.size() < len ? text.size() : len;
  if (n) std::memcpy(p, text.data(), n);
  std::memset(p + n, ' ', len - n);
}

// A number read from text the way strtod() reads it, as a value of the
// field's type (whole numbers without a point stay integers).
Value numberOfText(std::string_view t, uint32_t dec) {
  std::string s(t);
  double d = std::strtod(s.c_str(), nullptr);
  // The bounds keep the cast within int64_t. A NaN fails the comparisons and so takes the
  // floating-point path.
  if (dec == 0 && s.find('.') == std::string::npos && d > -9.2e18 && d < 9.2e18)
    return Value::integer(static_cast<int64_t>(d));
  return Value::number(d, 10, static_cast<int>(dec));
}

// A number that does not fit, or is not finite, leaves the field's old bytes in place. Empty text
// has no digits and is stored as zero.
void putNumberText(const FieldDesc& f, char* p, std::string_view text) {
  std::string_view t = trimBlanks(text);
  // [sign] digits [. digits] with no more decimals than the field keeps:
  // the digits go in as they are, right-aligned.
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
  while (i < t.size() && t[i] == '0') ++i;
  // The leading zeros have been passed over, so "007" counts as one digit and "0" as none.
  size_t intAt = i;
  while (i < t.size() && isDigit(t[i])) ++i;
  size_t intDigits = i - intAt, fracAt = i, fracDigits = 0;
  if (i < t.size() && t[i] == '.') {
    fracAt = ++i;
    while (i < t.size() && isDigit(t[i])) ++i;
    fracDigits = i - fracAt;
  }
  // Up to 15 digits a double holds a decimal number exactly enough to give the same digits back,
  // so copying them matches the longer path. For "-.5" with length 6 and 2 decimals, need is 1 + 1
  // + 3 = 5, and the field becomes one blank and "-0.50".
  if (i == t.size() && fracDigits <= f.dec && intDigits + fracDigits <= 15 && intDigits + f.dec <= 15) {
    bool nonZero = intDigits > 0;
    for (size_t k = 0; k < fracDigits && !nonZero; ++k) nonZero = t[fracAt + k] != '0';
    // A zero loses its minus, so "-0.00" is stored as "0.00".
    neg = neg && nonZero;
    size_t need = (neg ? 1 : 0) + (intDigits ? intDigits : 1) + (f.dec ? f.dec + 1 : 0);
    if (need > f.len) return;
    std::memset(p, ' ', f.len - need);
    char* out = p + (f.len - need);
    if (neg) *out++ = '-';
    if (intDigits) {
      std::memcpy(out, t.data() + intAt, intDigits);
      out += intDigits;
    } else {
      *out++ = '0';
    }
    if (f.dec) {
      *out++ = '.';
      if (fracDigits) std::memcpy(out, t.data() + fracAt, fracDigits);
      std::memset(out + fracDigits, '0', f.dec - fracDigits);
    }
    return;
  }
  // More decimals than the field keeps, or not plain digits: STR()'s rounding.
  Value v = numberOfText(t, f.dec);
  // strtod() also accepts words such as "inf" and "nan", which have no numeric field form.
  if (v.isDouble() && !std::isfinite(v.asDouble())) return;
  std::string s;
  if (numberText(v, f.len, f.dec, s)) std::memcpy(p, s.data(), f.len);
}

void putStamp(char* p, uint32_t len, int32_t day) {
  std::string s = fmt::dateToStamp(day);
  padded(p, len, s);
}

// The day a date field's bytes hold (0: empty or not a date).
int32_t dayOf(const char* p) { return isBlank(p, 8) ? 0 : fmt::dayFromStamp(std::string_view(p, 8)); }

bool logicalOf(char c) { return c == 'T' || c == 't' || c == 'Y' || c == 'y'; }

}  // namespace

// True when the bytes already have the normal form, so callers may copy them without converting.
// With 2 decimals "  12.50" passes, while "012.50", "12.5" and "-0.00" fail, as does a blank
// field.
bool canonicalNumber(const char* p, uint32_t len, uint32_t dec) {
  uint32_t i = 0;
  while (i < len && p[i] == ' ') ++i;
  bool neg = i < len && p[i] == '-';
  if (neg) ++i;
  uint32_t start = i;
  bool nonZero = false;
  while (i < len && isDigit(p[i])) nonZero |= p[i++] != '0';
  uint32_t intDigits = i - start;
  if (intDigits == 0 || (intDigits > 1 && p[start] == '0')) return false;
  if (dec) {
    if (i >= len || p[i] != '.') return false;
    uint32_t from = ++i;
    while (i < len && isDigit(p[i])) nonZero |= p[i++] != '0';
    if (i - from != dec) return false;
  }
  return i == len && intDigits + dec <= 15 && (!neg || nonZero);
}

void putFieldText(const FieldDesc& f, char* rec, std::string_view text) {
  char* p = rec + f.offset;
  switch (f.type) {
    case 'C': padded(p, f.len, text); return;
    case 'N': putNumberText(f, p, text); return;
    case 'D': {
      std::string_view t = text;
      while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
      putStamp(p, f.len, fmt::dayFromStamp(t));
      return;
    }
    case 'L': {
      // Empty or blank text finds no character and stores F.
      size_t i = text.find_first_not_of(' ');
      *p = i != std::string_view::npos && logicalOf(text[i]) ? 'T' : 'F';
      return;
    }
    default: return;
  }
}

// Adds exactly f.len bytes whatever the type, so columns line up; a memo field gives blanks
// instead of its block number.
void appendFixedText(const FieldDesc& f, const char* rec, std::string& out) {
  const char* p = rec + f.offset;
  if (f.type == 'L') {
    out += logicalOf(*p) ? 'T' : 'F';
    out.append(f.len > 1 ? f.len - 1 : 0, ' ');
  } else if (f.type == 'M') {
    out.append(f.len, ' ');
  } else {
    out.append(p, f.len);
  }
}

void appendTrimmedText(const FieldDesc& f, const char* rec, std::string& out) {
  const char* p = rec + f.offset;
  switch (f.type) {
    case 'C': {
      uint32_t n = f.len;
      while (n && p[n - 1] == ' ') --n;
      out.append(p, n);
      return;
    }
    case 'N': {
      // The normal form is sure to contain a digit, which is what stops the blank-skipping loop
      // below.
      if (canonicalNumber(p, f.len, f.dec)) {
        uint32_t b = 0;
        while (p[b] == ' ') ++b;
        out.append(p + b, f.len - b);
        return;
      }
      std::string s;
      // A value that no longer fits its own field is shown as a row of asterisks.
      if (!numberText(decodeField(f, rec, nullptr), f.len, f.dec, s)) s.assign(f.len, '*');
      size_t b = s.find_first_not_of(' ');
      if (b != std::string::npos) out.append(s, b);
      return;
    }
    case 'D': {
      std::string s = fmt::dateToStamp(dayOf(p));
      if (s.find_first_not_of(' ') != std::string::npos) out += s;
      return;
    }
    case 'L': out += logicalOf(*p) ? 'T' : 'F'; return;
    default: return;
  }
}

// Must agree with the byte count writeSortKey() returns for the same field, since that function
// writes to out without a limit of its own.
uint32_t sortKeyWidth(const FieldDesc& f) {
  switch (f.type) {
    case 'C':
    case 'N': return f.len;
    case 'D': return 8;
    case 'L': return 1;
    default: return 0;
  }
}

uint32_t writeSortKey(const FieldDesc& f, const char* rec, char* out) {
  const char* p = rec + f.offset;
  switch (f.type) {
    case 'C': std::memcpy(out, p, f.len); return f.len;
    case 'N': {
      if (!canonicalNumber(p, f.len, f.dec)) {
        std::string key;
        // Stored bytes that are not in normal form are decoded and encoded afresh, so equal
        // numbers written differently still get the same key.
        encodeKey(decodeField(f, rec, nullptr), KeyShape{'N', static_cast<uint16_t>(f.len), static_cast<uint16_t>(f.dec)},
                  key);
        padded(out, f.len, key);
        return f.len;
      }
      // The index encoding of the number as stored: leading blanks as zeros;
      // a negative one has its sign made a zero and its digits complemented
      // below '0', so that it sorts first and larger magnitudes lower.
      uint32_t i = 0;
      for (; i < f.len && p[i] == ' '; ++i) out[i] = '0';
      bool neg = i < f.len && p[i] == '-';
      if (neg) out[i++] = '0';
      // Digit d becomes the character with code 44 - d, below '0'. In a field of 5, -12 gives
      // "000+*" and -13 gives "000+)", and ')' sorts before '*', so -13 comes first. The point is
      // copied unchanged.
      for (; i < f.len; ++i) out[i] = neg && isDigit(p[i]) ? static_cast<char>('0' - (p[i] - '0') - 4) : p[i];
      return f.len;
    }
    case 'D': {
      std::string s = fmt::dateToStamp(dayOf(p));
      std::memcpy(out, s.data(), 8);
      return 8;
    }
    // F sorts before T, so false comes first in ascending order.
    case 'L': *out = logicalOf(*p) ? 'T' : 'F'; return 1;
    default: return 0;
  }
}

}  // namespace xrt::rdd
