// Mouse functions: presence, visibility, position, buttons, bounds and the
// double-click time, as the driver's events leave them.
#include <cstdio>
#include <string>

#include "console_args.hpp"
#include "xrt/gt.hpp"
#include "xrt/symbol.hpp"

namespace xrt {
namespace {

using screenargs::coord;

// The bounds of MSETBOUNDS(), the whole screen when none were set.
void bounds(int& top, int& left, int& bottom, int& right) {
  const gt::Mouse& m = gt::mouse();
  const gt::Screen& s = gt::screen();
  top = m.top;
  left = m.left_;
  // A negative bottom or right means that edge is free. It is resolved against the screen on each
  // call, so it follows a change of screen size.
  bottom = m.bottom < 0 ? s.maxRow() : m.bottom;
  right = m.right_ < 0 ? s.maxCol() : m.right_;
}

// Takes 64 bits so that a large script number is compared before it is narrowed to int.
int clamp(int64_t v, int lo, int hi) { return static_cast<int>(v < lo ? lo : (v > hi ? hi : v)); }

// Both values must be numbers, or neither coordinate changes. The position is held inside the
// current bounds, edges included: with rows 5 to 10 allowed, row 50 becomes 10.
void moveTo(const Value& row, const Value& col) {
  if (!row.isNumber() || !col.isNumber()) return;
  int top, left, bottom, right;
  bounds(top, left, bottom, right);
  gt::Mouse& m = gt::mouse();
  m.row = clamp(row.toInt(), top, bottom);
  m.col = clamp(col.toInt(), left, right);
}

}  // namespace

XRT_FUNC(MPRESENT) { return Value::logical(gt::mousePresent()); }

XRT_FUNC(NUMBUTTONS) { return Value::integer(gt::mouseButtons()); }

XRT_FUNC(MSHOW) {
  // The answer is ignored, so the pointer is marked visible even when no mouse is reported.
  gt::mousePresent();
  gt::mouse().visible = true;
  return {};
}

XRT_FUNC(MHIDE) {
  gt::mouse().visible = false;
  return {};
}

// MSETCURSOR([lVisible]): the visibility before.
XRT_FUNC(MSETCURSOR) {
  gt::Mouse& m = gt::mouse();
  Value old = Value::logical(m.visible);
  if (args[0].isLogical()) {
    if (args[0].asLogical()) gt::mousePresent();
    m.visible = args[0].asLogical();
  }
  return old;
}

// SETMOUSE([lVisible], [nRow], [nCol]): the visibility before.
XRT_FUNC(SETMOUSE) {
  gt::Mouse& m = gt::mouse();
  Value old = Value::logical(m.visible);
  if (args[0].isLogical()) {
    if (args[0].asLogical()) gt::mousePresent();
    m.visible = args[0].asLogical();
  }
  // Does nothing unless both row and column are numbers, so a call with only the first argument
  // changes just the visibility.
  moveTo(args[1], args[2]);
  return old;
}

XRT_FUNC(MROW) { return Value::integer(gt::mouse().row); }
XRT_FUNC(MCOL) { return Value::integer(gt::mouse().col); }

XRT_FUNC(MSETPOS) {
  moveTo(args[0], args[1]);
  return {};
}

XRT_FUNC(MLEFTDOWN) { return Value::logical(gt::mouse().left); }
XRT_FUNC(MRIGHTDOWN) { return Value::logical(gt::mouse().right); }

// MDBLCLK([nMilliseconds]): the double-click time before.
XRT_FUNC(MDBLCLK) {
  gt::Mouse& m = gt::mouse();
  Value old = Value::integer(m.doubleClickMs);
  if (args[0].isNumber()) {
    int64_t n = args[0].toInt();
    // Zero and negative times keep the old value, and longer ones are cut to 60000, the same
    // ceiling that MRESTSTATE() accepts.
    if (n > 0) m.doubleClickMs = static_cast<int>(n > 60000 ? 60000 : n);
  }
  return old;
}

// MSETBOUNDS([top], [left], [bottom], [right]): no arguments free the whole
// screen again.
XRT_FUNC(MSETBOUNDS) {
  gt::Mouse& m = gt::mouse();
  const gt::Screen& s = gt::screen();
  int top = clamp(coord(args[0], 0), 0, s.maxRow()), left = clamp(coord(args[1], 0), 0, s.maxCol());
  int bottom = clamp(coord(args[2], s.maxRow()), 0, s.maxRow()), right = clamp(coord(args[3], s.maxCol()), 0, s.maxCol());
  // Corners may come in either order: top 20 with bottom 5 is stored as 5 to 20.
  if (top > bottom) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  bool whole = args.count() == 0;
  // Without arguments the far edges are stored as -1, not as today's screen size, so bounds()
  // keeps working them out afresh.
  m.top = whole ? 0 : top;
  m.left_ = whole ? 0 : left;
  m.bottom = whole ? -1 : bottom;
  m.right_ = whole ? -1 : right;
  // Uses the local bottom and right, since the stored ones may be -1 and would pull the pointer
  // off the screen.
  m.row = clamp(m.row, m.top, bottom);
  m.col = clamp(m.col, m.left_, right);
  return {};
}

// MSAVESTATE(): the mouse state as a string for MRESTSTATE().
XRT_FUNC(MSAVESTATE) {
  const gt::Mouse& m = gt::mouse();
  // Seven ints of at most 11 characters, the one-digit flag, the M and seven commas make 86
  // characters, which fits with the terminator.
  char buf[96];
  std::snprintf(buf, sizeof buf, "M%d,%d,%d,%d,%d,%d,%d,%d", m.row, m.col, m.visible ? 1 : 0, m.top, m.left_,
                m.bottom, m.right_, m.doubleClickMs);
  return Value::string(buf);
}

// MRESTSTATE(cState): a string that MSAVESTATE() did not make is ignored.
XRT_FUNC(MRESTSTATE) {
  if (!args[0].isString()) return {};
  int row, col, visible, top, left, bottom, right, dbl;
  char end;
  std::string text = args[0].str();
  // The closing %c catches trailing text: a complete string gives exactly 8 conversions, one with
  // an extra character gives 9, and a cut one gives fewer.
  if (std::sscanf(text.c_str(), "M%d,%d,%d,%d,%d,%d,%d,%d%c", &row, &col, &visible, &top, &left, &bottom, &right,
                  &dbl, &end) != 8)
    return {};
  // All checks come before the first assignment, so a rejected string leaves the mouse state
  // untouched. Here -1 is valid for bottom and right, as it marks a free edge.
  if (top < 0 || left < 0 || bottom < -1 || right < -1 || top > gt::kMaxRows || left > gt::kMaxCols ||
      bottom > gt::kMaxRows || right > gt::kMaxCols || dbl <= 0 || dbl > 60000)
    return {};
  gt::Mouse& m = gt::mouse();
  m.top = top;
  m.left_ = left;
  m.bottom = bottom;
  m.right_ = right;
  m.doubleClickMs = dbl;
  m.visible = visible != 0;
  // Comes after the bounds are restored, because moveTo() clamps the position to them.
  moveTo(Value::integer(row), Value::integer(col));
  return {};
}

}  // namespace xrt
