// TRANSFORM() of numbers: digit slots, commas, decimal point, literals and
// the @B @C @X @( @) @E @Z functions.
#include <cmath>
#include <cstdint>
#include <string>

#include "str_util.hpp"
#include "transform_picture.hpp"
#include "xrt/format.hpp"

namespace xrt::rtl {
namespace {

bool isSlot(char c) { return c == '9' || c == '#' || c == '$' || c == '*'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What a template shows when the number does not fit: stars in every digit
// place, the decimal point and literals kept.
std::string overflowForm(std::string_view tmpl, size_t dotPos) {
  std::string out(tmpl);
  for (size_t i = 0; i < out.size(); ++i)
    if (i != dotPos && (isSlot(out[i]) || out[i] == ',')) out[i] = '*';
  return out;
}

std::string numberText(const Value& n, bool absolute, int decimals) {
  if (n.isInteger() && decimals == 0) {
    int64_t i = n.asInteger();
    if (absolute && i < 0) return std::to_string(static_cast<uint64_t>(0) - static_cast<uint64_t>(i));
    return std::to_string(i);
  }
  double d = n.asDouble();
  if (!std::isfinite(d)) return std::string(64, '*');
  return fmt::fixed(absolute ? std::fabs(d) : d, decimals);
}

// The number laid into the template's digit places.
std::string fillTemplate(const Value& n, bool absolute, std::string_view tmpl) {
  int intSlots = 0, decSlots = 0;
  size_t dotPos = std::string_view::npos;
  for (size_t i = 0; i < tmpl.size(); ++i) {
    char c = tmpl[i];
    if (c == '.' && dotPos == std::string_view::npos) dotPos = i;
    else if (isSlot(c)) ++(dotPos == std::string_view::npos ? intSlots : decSlots);
  }
  const bool hasDot = dotPos != std::string_view::npos;
  const size_t width = static_cast<size_t>(intSlots + (hasDot ? 1 + decSlots : 0));
  std::string s = numberText(n, absolute, hasDot ? decSlots : 0);
  if (intSlots == 0 && hasDot) {  // ".99": no place for the leading zero
    if (s.compare(0, 2, "0.") == 0) s.erase(0, 1);
    else if (s.compare(0, 3, "-0.") == 0) s.erase(1, 1);
  }
  if (s.size() > width) return overflowForm(tmpl, dotPos);
  s.insert(0, width - s.size(), ' ');

  std::string out;
  out.reserve(tmpl.size());
  size_t k = 0;
  char prev = ' ';
  for (size_t i = 0; i < tmpl.size(); ++i) {
    char c = tmpl[i];
    if (i == dotPos) {
      out += '.';
      ++k;
      prev = '.';
    } else if (isSlot(c)) {
      char ch = s[k++];
      if (ch == ' ' && (c == '*' || c == '$')) ch = c;
      out += ch;
      prev = ch;
    } else if (c == ',') {
      if (hasDot && i > dotPos) out += ',';
      else out += isDigit(prev) ? ',' : (prev == '*' ? '*' : ' ');
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string transformNumber(const Value& n, const Picture& pic) {
  const bool negative = n.isInteger() ? n.asInteger() < 0 : n.asDouble() < 0;
  const bool zero = n.isInteger() ? n.asInteger() == 0 : n.asDouble() == 0.0;
  const bool positive = !negative && !zero;
  const bool absolute = negative && (pic.debit || pic.parens);

  std::string out;
  if (pic.tmpl.empty()) {
    if (absolute) {
      const bool smallInt = n.isInteger() && n.asInteger() > INT64_MIN;
      Value a = smallInt ? Value::integer(-n.asInteger(), n.width())
                         : Value::number(std::fabs(n.asDouble()), n.width(), n.decimals());
      out = fmt::str(a);
    } else {
      out = fmt::str(n);
    }
  } else {
    out = fillTemplate(n, absolute, pic.tmpl);
  }
  if (pic.british)
    for (char& c : out) c = c == '.' ? ',' : (c == ',' ? '.' : c);

  if (negative && pic.parens && !out.empty()) {
    size_t first = out.find_first_not_of(' ');
    if (first == 0) {  // no room for the parenthesis
      for (char& c : out)
        if (isDigit(c) || c == '-' || c == '$') c = '*';
      out[0] = '(';
    } else if (pic.parensInner && first != std::string::npos) {
      out[first - 1] = '(';
    } else {
      out[0] = '(';
    }
    out += ')';
  }
  if (pic.credit && positive) out += " CR";
  if (pic.debit && negative) out += " DB";
  if (pic.zeroBlank && zero) out.assign(out.size(), ' ');
  if (pic.leftJustify) {
    size_t first = out.find_first_not_of(' ');
    if (first != std::string::npos && first > 0) {
      out.erase(0, first);
      out.append(first, ' ');
    }
  }
  return out;
}

}  // namespace xrt::rtl
