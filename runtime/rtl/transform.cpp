// TRANSFORM(): the picture's functions, strings, logicals and dates; numbers
// are in transform_num.cpp.
#include <string>
#include <string_view>

#include "str_util.hpp"
#include "transform_picture.hpp"
#include "xrt/format.hpp"
#include "xrt/settings.hpp"

namespace xrt {
namespace rtl {

Picture parsePicture(std::string_view picture) {
  Picture p;
  if (picture.empty() || picture[0] != '@') {
    p.tmpl = picture;
    return p;
  }
  size_t i = 1;
  for (; i < picture.size() && picture[i] != ' ' && picture[i] != '\t'; ++i) {
    switch (upperChar(picture[i])) {
      case '!': p.upper = true; break;
      case 'B': p.leftJustify = true; break;
      case 'C': p.credit = true; break;
      case 'X': p.debit = true; break;
      case '(': p.parens = true; break;
      case ')': p.parens = p.parensInner = true; break;
      case 'E': p.british = true; break;
      case 'D': p.date = true; break;
      case 'R': p.insert = true; break;
      case 'Z': p.zeroBlank = true; break;
      case '0':
      case 'L': p.zeroPad = true; break;
      case 'S': {
        int n = 0;
        while (i + 1 < picture.size() && picture[i + 1] >= '0' && picture[i + 1] <= '9') {
          if (n < 1000000) n = n * 10 + (picture[i + 1] - '0');
          ++i;
        }
        p.scroll = n;
        break;
      }
      case 'A': p.alpha = true; break;
      case 'K': p.clearFirst = true; break;
      default: break;  // letters the language does not know are ignored
    }
  }
  if (i < picture.size()) p.tmpl = picture.substr(i + 1);
  return p;
}

std::string dateTemplate(bool british, char slot) {
  std::string format = british ? fmt::britishDateFormat() : settings().dateFormat;
  return fmt::formatDateStamp(std::string(8, slot), format);
}

void leftJustify(std::string& out) {
  size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos || first == 0) return;
  out.erase(0, first);
  out.append(first, ' ');
}

}  // namespace rtl

namespace {

using rtl::Picture;

// Template letters that take a character of a string value.
bool copiesChar(char c) {
  switch (c) {
    case '#': case '9': case 'A': case 'a': case 'L': case 'l':
    case 'N': case 'n': case 'X': case 'x':
      return true;
    default:
      return false;
  }
}

bool isYesNo(char c) { return c == 'Y' || c == 'y'; }

std::string transformString(std::string_view s, const Picture& pic) {
  std::string dateTmpl;
  std::string_view tmpl = pic.tmpl;
  if (pic.date || pic.british) {
    dateTmpl = rtl::dateTemplate(pic.british, 'X');
    tmpl = dateTmpl;
  }
  std::string out;
  if (tmpl.empty()) {
    out.assign(s);
    if (pic.upper) rtl::upperInPlace(out.data(), out.size());
  } else {
    out.reserve(tmpl.size());
    size_t vi = 0;
    for (char t : tmpl) {
      if (vi < s.size()) {
        char c = s[vi];
        if (t == '!') {
          out += rtl::upperChar(c);
          ++vi;
        } else if (copiesChar(t)) {
          out += pic.upper ? rtl::upperChar(c) : c;
          ++vi;
        } else if (isYesNo(t)) {
          out += (c == 'T' || c == 't' || c == 'Y' || c == 'y') ? 'Y' : 'N';
          ++vi;
        } else {
          out += t;
          if (!pic.insert) ++vi;  // a literal covers the character at its place
        }
      } else if (!pic.insert) {
        break;
      } else {
        out += (t == '!' || copiesChar(t) || isYesNo(t)) ? ' ' : t;
      }
    }
  }
  // @Z blanks the text; without a template the reference runtime's result
  // is one blank wider than the value.
  if (pic.zeroBlank) out.assign(out.size() + (tmpl.empty() ? 1 : 0), ' ');
  if (pic.leftJustify) rtl::leftJustify(out);
  return out;
}

// Without @R only the first template letter counts: L or # the T/F form, Y
// the Y/N form, any other letter stands for itself. With @R every letter
// is placed; the value goes at the first L, # or Y, later ones are blanks.
std::string transformLogical(bool b, const Picture& pic) {
  if (pic.tmpl.empty()) return std::string(1, b ? 'T' : 'F');
  std::string out;
  bool placed = false;
  for (char t : pic.tmpl) {
    if (t == 'L' || t == 'l' || t == '#' || isYesNo(t)) {
      out += placed ? ' ' : (isYesNo(t) ? (b ? 'Y' : 'N') : (b ? 'T' : 'F'));
      placed = true;
    } else {
      out += t;
    }
    if (!pic.insert) break;
  }
  return out;
}

std::string transformDate(int32_t day, const Picture& pic) {
  if (!pic.british) return fmt::dateToText(day);
  return fmt::formatDateStamp(fmt::dateToStamp(day), fmt::britishDateFormat());
}

}  // namespace

namespace fmt {

bool transform(const Value& in, std::string_view picture, std::string& out) {
  const Value& v = in.deref();
  Picture pic = rtl::parsePicture(picture);
  switch (v.type()) {
    case Type::String: out = transformString(v.view(), pic); break;
    case Type::Integer:
    case Type::Double: out = rtl::transformNumber(v, pic); break;
    case Type::Logical:
    case Type::Date:
      out = v.isLogical() ? transformLogical(v.asLogical(), pic) : transformDate(v.asDate(), pic);
      if (pic.zeroBlank) out.assign(out.size(), ' ');
      if (pic.leftJustify) rtl::leftJustify(out);
      break;
    default: return false;
  }
  if (pic.scroll > 0 && out.size() > static_cast<size_t>(pic.scroll)) out.resize(static_cast<size_t>(pic.scroll));
  return true;
}

}  // namespace fmt

XRT_FUNC(TRANSFORM) {
  const Value& picture = args[1];
  if (!(picture.isString() || picture.isNil())) return rtl::badArgs(1122, "TRANSFORM", args);
  std::string out;
  if (!fmt::transform(args[0], picture.isString() ? picture.view() : std::string_view(), out))
    return rtl::badArgs(1122, "TRANSFORM", args);
  return Value::string(std::move(out));
}

}  // namespace xrt
