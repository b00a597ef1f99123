// TRANSFORM(): pictures for strings, logicals and dates; numbers are in
// transform_num.cpp.
#include <cstdio>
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
  for (; i < picture.size() && picture[i] != ' '; ++i) {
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
      case 'S': {
        int n = 0;
        while (i + 1 < picture.size() && picture[i + 1] >= '0' && picture[i + 1] <= '9') {
          if (n < 1000000) n = n * 10 + (picture[i + 1] - '0');
          ++i;
        }
        p.scroll = n;
        break;
      }
      default: break;  // A, K and other GET-only functions
    }
  }
  if (i < picture.size()) p.tmpl = picture.substr(i + 1);
  return p;
}

}  // namespace rtl

namespace {

using rtl::Picture;

bool takesChar(char c) {
  switch (c) {
    case 'A': case 'N': case 'X': case '9': case '#': case '!': case 'L': case 'Y':
      return true;
    default:
      return false;
  }
}

std::string transformString(std::string_view s, const Picture& pic) {
  std::string out;
  if (pic.tmpl.empty()) {
    out.assign(s);
    if (pic.upper) rtl::upperInPlace(out.data(), out.size());
  } else {
    out.reserve(pic.tmpl.size());
    size_t vi = 0;
    for (char t : pic.tmpl) {
      if (!pic.insert && vi >= s.size()) break;
      if (takesChar(t)) {
        char c = vi < s.size() ? s[vi++] : ' ';
        out += (t == '!') ? rtl::upperChar(c) : c;
      } else {
        out += t;
        if (!pic.insert) ++vi;  // a literal covers the character at its place
      }
    }
  }
  if (pic.upper && !pic.tmpl.empty()) rtl::upperInPlace(out.data(), out.size());
  if (pic.scroll > 0 && out.size() > static_cast<size_t>(pic.scroll)) out.resize(static_cast<size_t>(pic.scroll));
  return out;
}

std::string transformLogical(bool b, const Picture& pic) {
  auto letter = [b](char t) {
    char u = rtl::upperChar(t);
    return u == 'Y' ? (b ? 'Y' : 'N') : (b ? 'T' : 'F');
  };
  if (pic.tmpl.empty()) return std::string(1, b ? 'T' : 'F');
  if (!pic.insert) return std::string(1, letter(pic.tmpl[0]));
  std::string out;
  for (char t : pic.tmpl) {
    char u = rtl::upperChar(t);
    out += (u == 'L' || u == 'Y' || u == '#') ? letter(t) : t;
  }
  return out;
}

// The British form of the current date format: day, month, year with the
// format's separator and year width.
std::string britishDate(int32_t day) {
  const std::string& f = settings().dateFormat;
  char sep = '/';
  for (char c : f) {
    char l = static_cast<char>(c | 0x20);
    if (l != 'd' && l != 'm' && l != 'y') { sep = c; break; }
  }
  bool century = f.find("yyyy") != std::string::npos || f.find("YYYY") != std::string::npos;
  if (day <= 0) return std::string("  ") + sep + "  " + sep + (century ? "    " : "  ");
  int y, m, d;
  fmt::ymdFromDay(day, y, m, d);
  char buf[32];
  if (century)
    std::snprintf(buf, sizeof buf, "%02d%c%02d%c%04d", d, sep, m, sep, y % 10000);
  else
    std::snprintf(buf, sizeof buf, "%02d%c%02d%c%02d", d, sep, m, sep, y % 100);
  return buf;
}

}  // namespace

namespace fmt {

bool transform(const Value& in, std::string_view picture, std::string& out) {
  const Value& v = in.deref();
  Picture pic = rtl::parsePicture(picture);
  switch (v.type()) {
    case Type::String: out = transformString(v.view(), pic); return true;
    case Type::Integer:
    case Type::Double: out = rtl::transformNumber(v, pic); return true;
    case Type::Logical: out = transformLogical(v.asLogical(), pic); return true;
    case Type::Date: out = pic.british ? britishDate(v.asDate()) : dateToText(v.asDate()); return true;
    default: return false;
  }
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
