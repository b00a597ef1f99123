// Boxes, shadows and clearing: DISPBOX and the @ ... BOX / TO / CLEAR
// commands' functions.
#include <cstring>

#include "console_args.hpp"
#include "xrt/console.hpp"
#include "xrt/gt.hpp"
#include "xrt/symbol.hpp"

namespace xrt {
namespace {

using screenargs::colorArg;
using screenargs::coord;

constexpr uint8_t kSingle[8] = {0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3};
constexpr uint8_t kDouble[8] = {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA};

// Draws a box with the frame of a box string (8 glyphs, a 9th fills; a
// shorter one repeats its last glyph) or a number (2 double, else single),
// then puts the cursor inside its top left corner.
void drawBox(Args& args, const Value& frame, const Value& color) {
  if (!args[0].isNumber() || !args[1].isNumber() || !args[2].isNumber() || !args[3].isNumber()) return;
  gt::Screen& s = gt::screen();
  gt::Rect r{coord(args[0], 0), coord(args[1], 0), coord(args[2], 0), coord(args[3], 0)};
  uint8_t glyphs[8];
  int fill = -1;
  if (frame.isString()) {
    std::string_view f = frame.view();
    uint8_t last = ' ';
    for (size_t i = 0; i < 8; ++i) {
      if (i < f.size()) last = static_cast<uint8_t>(f[i]);
      glyphs[i] = last;
    }
    if (f.size() >= 9) fill = static_cast<uint8_t>(f[8]);
  } else {
    std::memcpy(glyphs, frame.isNumber() && frame.toInt() == 2 ? kDouble : kSingle, 8);
  }
  s.box(r, glyphs, fill, colorArg(color, s.palette.attr()));
  int64_t top = r.top < r.bottom ? r.top : r.bottom, left = r.left < r.right ? r.left : r.right;
  console::setPos(screenargs::position(top + 1), screenargs::position(left + 1));
}

// The shadow of a box: two columns right of it and the row below, from
// one row down and two columns in, drawn in attr.
void drawShadow(Args& args, uint8_t attr) {
  if (!args[0].isNumber() || !args[1].isNumber() || !args[2].isNumber() || !args[3].isNumber()) return;
  gt::Screen& s = gt::screen();
  int64_t top = coord(args[0], 0), left = coord(args[1], 0), bottom = coord(args[2], 0), right = coord(args[3], 0);
  s.dispBegin();
  s.paint({top + 1, right + 1, bottom + 1, right + 2}, attr);
  s.paint({bottom + 1, left + 2, bottom + 1, right + 2}, attr);
  s.dispEnd();
}

}  // namespace

// DISPBOX(top, left, bottom, right, [cnBox], [color])
XRT_FUNC(DISPBOX) {
  drawBox(args, args[4], args[5]);
  return {};
}

// __BOX(top, left, bottom, right, cBox, [color])
XRT_FUNC(__BOX) {
  drawBox(args, args[4].isString() ? args[4] : Value::string(""), args[5]);
  return {};
}

XRT_FUNC(__BOXD) {
  drawBox(args, Value::integer(2), args[4]);
  return {};
}

XRT_FUNC(__BOXS) {
  drawBox(args, Value::integer(1), args[4]);
  return {};
}

// HB_SHADOW(top, left, bottom, right, [attr]); DBGSHADOW the same in grey.
XRT_FUNC(HB_SHADOW) {
  drawShadow(args, args[4].isNumber() ? static_cast<uint8_t>(args[4].toInt() & 0xFF) : 0x07);
  return {};
}

XRT_FUNC(DBGSHADOW) {
  drawShadow(args, 0x08);
  return {};
}

// __ATCLEAR(top, left, bottom, right): @ ... CLEAR TO.
XRT_FUNC(__ATCLEAR) {
  gt::Screen& s = gt::screen();
  int64_t top = coord(args[0], 0), left = coord(args[1], 0);
  s.scroll({top, left, coord(args[2], s.maxRow()), coord(args[3], s.maxCol())}, 0, 0, s.palette.attr());
  console::setPos(screenargs::position(top), screenargs::position(left));
  return {};
}

// __CLEAR(): CLEAR SCREEN.
XRT_FUNC(__CLEAR) {
  gt::Screen& s = gt::screen();
  s.scroll({0, 0, s.maxRow(), s.maxCol()}, 0, 0, s.palette.attr());
  console::setPos(0, 0);
  return {};
}

}  // namespace xrt
