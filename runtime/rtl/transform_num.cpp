// TRANSFORM() of numbers: digit slots, commas, decimal point, literals and
// the @B @C @X @( @) @E @Z @0 @D functions.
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

// The digit slots of a template: all of them, and those after the decimal
// point. The first "." is the decimal point when digit slots follow it;
// a date template has none.
struct Slots {
  int width = 0;
  int decimals = 0;
  size_t dotPos = std::string_view::npos;
};

Slots countSlots(std::string_view tmpl, bool dateTmpl) {
  Slots s;
  size_t dot = dateTmpl ? std::string_view::npos : tmpl.find('.');
  for (size_t i = 0; i < tmpl.size(); ++i) {
    if (!isSlot(tmpl[i])) continue;
    ++s.width;
    if (dot != std::string_view::npos && i > dot) ++s.decimals;
  }
  if (s.decimals > 0) {
    s.dotPos = dot;
    ++s.width;
  }
  return s;
}

// @0 / @L: leading blanks as zeros, the sign in front.
void padZeros(std::string& s) {
  size_t lead = s.find_first_not_of(' ');
  if (lead == std::string::npos || lead == 0 || s.find('*') != std::string::npos) {
    if (lead == std::string::npos) s.assign(s.size(), '0');
    return;
  }
  bool negative = s[lead] == '-';
  for (size_t i = 0; i < lead; ++i) s[i] = '0';
  if (negative) {
    s[lead] = '0';
    s[0] = '-';
  }
}

// The number's text laid into the template: a digit slot takes the next
// character, "$" and "*" show themselves for a leading blank; a comma after
// a digit stays, after a blank, a fill character or the point repeats it
// (a sign before it moves up to the digits); commas before the first slot
// or after a literal, and other letters, are literal.
std::string fillTemplate(std::string_view num, std::string_view tmpl, const Slots& slots, bool british) {
  std::string out;
  out.reserve(tmpl.size());
  size_t k = 0;
  auto next = [&]() { return k < num.size() ? num[k++] : ' '; };
  bool afterLiteral = false;
  for (size_t i = 0; i < tmpl.size(); ++i) {
    const char c = tmpl[i];
    const bool literal = !isSlot(c) && c != ',' && i != slots.dotPos;
    if (c == '9' || c == '#') {
      out += next();
    } else if (c == '$' || c == '*') {
      char ch = next();
      out += ch == ' ' ? c : ch;
    } else if (i == slots.dotPos) {
      out += british ? ',' : '.';
      ++k;
    } else if (c == ',' && i > 0 && k > 0 && !afterLiteral) {
      const char prev = out[i - 1];
      if (isDigit(prev)) {
        out += british ? '.' : ',';
      } else {
        out += prev;
        if (prev == '-') out[i - 1] = (i > 1 && out[i - 2] != '$') ? out[i - 2] : ' ';
      }
    } else {
      out += c;
    }
    afterLiteral = literal;
  }
  return out;
}

// "(" and ")" around a negative number: "(" in the first place, or with @)
// before the first non-blank; when a digit holds that place the number
// shows as stars.
void wrapParens(std::string& out, bool inner) {
  size_t at = inner ? out.find_first_not_of(' ') : 0;
  if (at == std::string::npos) at = 0;
  if (inner && at > 0) {
    --at;
  } else if (!out.empty() && isDigit(out[0])) {
    for (char& c : out)
      if (isDigit(c)) c = '*';
    at = 0;
  }
  if (out.empty()) out += '(';
  else out[at] = '(';
  out += ')';
}

}  // namespace

std::string transformNumber(const Value& n, const Picture& pic) {
  const bool negative = n.isInteger() ? n.asInteger() < 0 : n.asDouble() < 0;
  const bool zero = n.isInteger() ? n.asInteger() == 0 : n.asDouble() == 0.0;
  const bool positive = !negative && !zero;
  const bool absolute = negative && (pic.debit || pic.parens);

  Value shown = n;
  if (absolute) {
    if (n.isInteger() && n.asInteger() > INT64_MIN) shown = Value::integer(-n.asInteger(), n.width());
    else shown = Value::number(std::fabs(n.asDouble()), n.width(), n.decimals());
  }

  std::string dateTmpl;
  std::string_view tmpl = pic.tmpl;
  if (pic.date) {
    dateTmpl = dateTemplate(false, '9');
    tmpl = dateTmpl;
  }
  const Slots slots = countSlots(tmpl, pic.date);

  std::string out;
  if (slots.width == 0) {
    // No digit places: an integer as STR() shows it, other numbers as ?
    // does (SET FIXED gives them SET DECIMALS places); a template of
    // literals only shows the literals.
    out = shown.isInteger() ? fmt::str(shown) : fmt::display(shown);
    if (pic.zeroPad) padZeros(out);
    if (pic.british)
      for (char& c : out) c = c == '.' ? ',' : c;
    if (!tmpl.empty()) out = fillTemplate(out, tmpl, slots, false);
  } else {
    std::string num = fmt::str(shown, slots.width, slots.decimals);
    if (pic.zeroPad) padZeros(num);
    out = fillTemplate(num, tmpl, slots, pic.british);
  }

  if (negative && pic.parens) wrapParens(out, pic.parensInner);
  if (pic.credit && positive) out += " CR";
  if (pic.debit && negative) out += " DB";
  if (pic.zeroBlank && zero) out.assign(out.size(), ' ');
  if (pic.leftJustify) {
    if (negative && pic.parens && out[0] == '(') {
      // the blanks after "(" move behind the number
      size_t first = out.find_first_not_of(' ', 1);
      if (first != std::string::npos && first > 1) {
        out.erase(1, first - 1);
        out.append(first - 1, ' ');
      }
    } else {
      leftJustify(out);
    }
  }
  return out;
}

}  // namespace xrt::rtl
