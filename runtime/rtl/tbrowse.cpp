// The TBrowse class: a window over rows that its skip blocks reach (a
// table, an array, anything), with columns. The cursor methods move the
// data source at once and leave the browse unstable; stabilize() draws it
// (tbrowse_draw.cpp). TBROWSENEW() makes one, TBROWSEDB() one over the
// current work area.
#include "tbrowse.hpp"

#include "xrt/console.hpp"
#include "xrt/gt.hpp"
#include "xrt/macro.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt::rtl {
namespace {

// Hands back the live slot, so writing through it changes the browse the program holds even though
// self is const. The index is a BrowseSlot value, and the methods here share their state through
// these slots.
Value& slot(const Value& self, int i) { return self.obj().slots[static_cast<size_t>(i)]; }
// The fallback stands in only for a slot that holds no number. A stored 0 comes back as 0, which
// matters for slots such as ROWCOUNT that start at 0.
int64_t num(const Value& self, int i, int64_t fallback = 0) {
  const Value& v = slot(self, i);
  return v.isNumber() ? v.toInt() : fallback;
}
void setNum(const Value& self, int i, int64_t n) { slot(self, i) = Value::integer(n); }
void setFlag(const Value& self, int i, bool b) { slot(self, i) = Value::logical(b); }

// Gives the array inside the hidden slot itself, so push_back, insert and erase on the result edit
// the browse. The slot has to hold an array, which browseClass() provides as its default.
std::vector<Value>& columns(const Value& self) { return slot(self, B_COLUMNS).arr().mutableItems(); }
int64_t colCount(const Value& self) { return static_cast<int64_t>(columns(self).size()); }

// Moves the data source by n rows; the rows it moved.
int64_t skip(const Value& self, int64_t n) {
  // With no skip block the answer is 0 rows, which the cursor methods treat as having reached an
  // end.
  const Value& b = slot(self, B_SKIPBLOCK);
  if (!b.isBlock()) return 0;
  Value r = evalBlock(b, {Value::integer(n)});
  int64_t moved = r.isNumber() ? r.toInt() : 0;
  // A skip block that claims more than it was asked is held to the request.
  if (n >= 0) return moved < 0 ? 0 : moved > n ? n : moved;
  // Backward moves are negative: asked for -5, an answer of -7 counts as -5 and an answer of 2
  // counts as 0. Callers can therefore rely on the sign and size of the result.
  return moved > 0 ? 0 : moved < n ? n : moved;
}

// Only marks the browse; drawing waits for stabilize, so several moves in a row cost one redraw.
void unstable(const Value& self) { setFlag(self, B_STABLE, false); }

// A move starts with neither end hit.
void clearHits(const Value& self) {
  setFlag(self, B_HITTOP, false);
  setFlag(self, B_HITBOTTOM, false);
}

// The data source moves first, and the cursor row follows only while it is above the last row. On
// the last row B_ROWPOS stays put: with 10 rows, rowPos 10 and data now on record 11, the next
// stabilize rewinds 9 rows and the window starts at record 2, which is how it scrolls.
Value mDown(const Value& self, Args&) {
  clearHits(self);
  if (skip(self, 1) == 0) setFlag(self, B_HITBOTTOM, true);
  else if (num(self, B_ROWPOS, 1) < num(self, B_ROWCOUNT, 1)) setNum(self, B_ROWPOS, num(self, B_ROWPOS, 1) + 1);
  unstable(self);
  return self;
}

// Mirror of mDown. On row 1 the position stays and stabilize has nothing to rewind, so the new
// record becomes the top line.
Value mUp(const Value& self, Args&) {
  clearHits(self);
  if (skip(self, -1) == 0) setFlag(self, B_HITTOP, true);
  else if (num(self, B_ROWPOS, 1) > 1) setNum(self, B_ROWPOS, num(self, B_ROWPOS, 1) - 1);
  unstable(self);
  return self;
}

Value mPageDown(const Value& self, Args&) {
  clearHits(self);
  int64_t rows = num(self, B_ROWCOUNT, 1);
  int64_t moved = skip(self, rows);
  if (moved == 0) setFlag(self, B_HITBOTTOM, true);
  else if (moved < rows) setNum(self, B_ROWPOS, rows);  // the last row at the bottom
  unstable(self);
  return self;
}

Value mPageUp(const Value& self, Args&) {
  clearHits(self);
  int64_t rows = num(self, B_ROWCOUNT, 1);
  int64_t moved = skip(self, -rows);
  if (moved == 0) setFlag(self, B_HITTOP, true);
  else if (-moved < rows) setNum(self, B_ROWPOS, 1);
  unstable(self);
  return self;
}

// Without a block the data source stays where it is and only the cursor line and the hit flags
// change.
Value mGoTop(const Value& self, Args&) {
  clearHits(self);
  if (slot(self, B_GOTOPBLOCK).isBlock()) evalBlock(slot(self, B_GOTOPBLOCK));
  setNum(self, B_ROWPOS, 1);
  unstable(self);
  return self;
}

// Putting the cursor on the last line makes the next stabilize rewind a window's worth of rows, so
// the end of the data fills the window. If there are fewer rows than lines, stabilize lowers the
// position again.
Value mGoBottom(const Value& self, Args&) {
  clearHits(self);
  if (slot(self, B_GOBOTTOMBLOCK).isBlock()) evalBlock(slot(self, B_GOBOTTOMBLOCK));
  setNum(self, B_ROWPOS, num(self, B_ROWCOUNT, 1));
  unstable(self);
  return self;
}

// Column moves go through here, so B_COLPOS stays within 1..count. With no columns nothing
// changes, not even the stable flag. LEFTVISIBLE is left alone, as stabilize scrolls sideways when
// the new column is out of view.
void moveCol(const Value& self, int64_t to) {
  int64_t n = colCount(self);
  if (n == 0) return;
  if (to < 1) to = 1;
  if (to > n) to = n;
  setNum(self, B_COLPOS, to);
  unstable(self);
}

Value mRight(const Value& self, Args&) {
  moveCol(self, num(self, B_COLPOS, 1) + 1);
  return self;
}
Value mLeft(const Value& self, Args&) {
  moveCol(self, num(self, B_COLPOS, 1) - 1);
  return self;
}
Value mHome(const Value& self, Args&) {
  moveCol(self, num(self, B_LEFTVISIBLE, 1) > num(self, B_FREEZE, 0) ? num(self, B_FREEZE, 0) + 1 : 1);
  if (num(self, B_FREEZE, 0) > 0) moveCol(self, 1);
  return self;
}
// Uses the right edge recorded by the last stabilize, so its result depends on what was drawn, not
// on the number of columns.
Value mEnd(const Value& self, Args&) {
  moveCol(self, num(self, B_RIGHTVISIBLE, colCount(self)));
  return self;
}
Value mPanHome(const Value& self, Args&) {
  moveCol(self, 1);
  return self;
}
Value mPanEnd(const Value& self, Args&) {
  moveCol(self, colCount(self));
  return self;
}
// Steps to the column just left of the scrolling area unless that one is frozen. With freeze 1 and
// leftVisible 4 it goes to column 3; with leftVisible 2 the candidate 1 is frozen, so the current
// column stays.
Value mPanLeft(const Value& self, Args&) {
  moveCol(self, num(self, B_LEFTVISIBLE, 1) - 1 > num(self, B_FREEZE, 0) ? num(self, B_LEFTVISIBLE, 1) - 1 : num(self, B_COLPOS, 1));
  return self;
}
// Targets the first column beyond the right edge; stabilize then raises leftVisible until that
// column fits. At the last column the position is kept.
Value mPanRight(const Value& self, Args&) {
  moveCol(self, num(self, B_RIGHTVISIBLE, 1) + 1 <= colCount(self) ? num(self, B_RIGHTVISIBLE, 1) + 1 : num(self, B_COLPOS, 1));
  return self;
}

Value mUnstable(const Value& self, Args&) {
  unstable(self);
  return self;
}

// One call draws everything, so the answer is true at once and a program looping until stable ends
// after the first pass. FORCESTABLE is bound to this method as well.
Value mStabilize(const Value& self, Args&) {
  stabilizeBrowse(self);
  return Value::logical(true);
}

// Repaints the cell remembered by the last stabilize; neither the data source nor the stable flag
// is touched.
Value mHilite(const Value& self, Args&) {
  paintCurrent(self, true);
  return self;
}
Value mDeHilite(const Value& self, Args&) {
  paintCurrent(self, false);
  return self;
}

// An argument that is not an object is ignored. The position starts at 0 for an empty browse and
// becomes 1 here, since column numbers count from 1.
Value mAddColumn(const Value& self, Args& args) {
  if (args[0].isObject()) columns(self).push_back(args[0]);
  if (num(self, B_COLPOS, 0) == 0) setNum(self, B_COLPOS, 1);
  unstable(self);
  return self;
}

// Returns the column passed in, not the browse, so calls cannot be chained the way addColumn's
// can.
Value mInsColumn(const Value& self, Args& args) {
  auto& cols = columns(self);
  int64_t at = args[0].isNumber() ? args[0].toInt() : 1;
  if (at < 1) at = 1;
  // One past the end is a valid place and means append: with 3 columns, a request for 9 becomes 4.
  if (at > static_cast<int64_t>(cols.size()) + 1) at = static_cast<int64_t>(cols.size()) + 1;
  if (args[1].isObject()) cols.insert(cols.begin() + (at - 1), args[1]);
  if (num(self, B_COLPOS, 0) == 0) setNum(self, B_COLPOS, 1);
  unstable(self);
  return args[1];
}

// A missing or out-of-range number yields NIL and changes nothing; there is no clamping as in
// mInsColumn.
Value mDelColumn(const Value& self, Args& args) {
  auto& cols = columns(self);
  int64_t at = args[0].isNumber() ? args[0].toInt() : 0;
  if (at < 1 || at > static_cast<int64_t>(cols.size())) return {};
  Value old = cols[static_cast<size_t>(at - 1)];
  cols.erase(cols.begin() + (at - 1));
  // Moving to the present position clamps it again: after deleting the last of 4 columns while on
  // 4, the cursor lands on 3.
  moveCol(self, num(self, B_COLPOS, 1));
  return old;
}

Value mGetColumn(const Value& self, Args& args) {
  auto& cols = columns(self);
  int64_t at = args[0].isNumber() ? args[0].toInt() : 0;
  return at >= 1 && at <= static_cast<int64_t>(cols.size()) ? cols[static_cast<size_t>(at - 1)] : Value();
}

// Needs both a valid number and an object, otherwise NIL. On success the replaced column is
// returned, so the caller can put it back later.
Value mSetColumn(const Value& self, Args& args) {
  auto& cols = columns(self);
  int64_t at = args[0].isNumber() ? args[0].toInt() : 0;
  if (at < 1 || at > static_cast<int64_t>(cols.size()) || !args[1].isObject()) return {};
  Value old = cols[static_cast<size_t>(at - 1)];
  cols[static_cast<size_t>(at - 1)] = args[1];
  unstable(self);
  return old;
}

Value mColCount(const Value& self, Args&) { return Value::integer(colCount(self)); }

// Gives 0 for an unknown column and for one whose width is neither set nor measured yet; stabilize
// stores the measured width in the column.
Value mColWidth(const Value& self, Args& args) {
  Value c = mGetColumn(self, args);
  if (!c.isObject()) return Value::integer(0);
  const Value& w = c.obj().slots[C_WIDTH];
  return w.isNumber() ? w : Value::integer(0);
}

// colorRect(aRect, aColors): a block of cells (rows and columns of the
// browse) in other colours until the next refresh.
Value mColorRect(const Value& self, Args& args) {
  // Kept as a pair {aRect, aColors} and applied while the cells are drawn. Later pairs win where
  // rectangles overlap, because they are applied in the order added.
  if (args[0].isArray() && args[1].isArray())
    slot(self, B_COLORRECTS).arr().mutableItems().push_back(Value::array(std::vector<Value>{args[0], args[1]}));
  unstable(self);
  return self;
}

// The one method that drops the colour rectangles; INVALIDATE and REFRESHCURRENT redraw with them
// still in force.
Value mRefreshAll(const Value& self, Args&) {
  slot(self, B_COLORRECTS).arr().mutableItems().clear();
  unstable(self);
  return self;
}

// applyKey(nKey): the standard keys; TBR_EXIT for Esc, TBR_EXCEPTION for
// the keys a browse does not know.
Value mApplyKey(const Value& self, Args& args) {
  Args none;
  // A key that is not a number becomes 0, which no case matches, so it is reported as an
  // exception.
  switch (args[0].isNumber() ? args[0].toInt() : 0) {
    case 24: mDown(self, none); break;
    case 5: mUp(self, none); break;
    case 3: mPageDown(self, none); break;
    case 18: mPageUp(self, none); break;
    case 30: mGoBottom(self, none); break;
    case 31: mGoTop(self, none); break;
    case 4: mRight(self, none); break;
    case 19: mLeft(self, none); break;
    case 1: mHome(self, none); break;
    case 6: mEnd(self, none); break;
    case 26: mPanLeft(self, none); break;
    case 2: mPanRight(self, none); break;
    case 29: mPanHome(self, none); break;
    case 23: mPanEnd(self, none); break;
    case 27: return Value::integer(-1);
    default: return Value::integer(1);
  }
  // The key was handled, even if the move hit an end; HITTOP and HITBOTTOM tell that.
  return Value::integer(0);
}

}  // namespace

// Built on the first call and shared afterwards. Slots are reached by number, so the addData calls
// must keep exactly the order of BrowseSlot; a new slot has to go into both at the same place.
ClassDef* browseClass() {
  static ClassDef* cls = [] {
    ClassDef* c = newClass("TBROWSE");
    addData(c, "AUTOLITE", Value::logical(true));
    addData(c, "CARGO");
    addData(c, "COLORSPEC");
    addData(c, "COLPOS", Value::integer(0));
    addData(c, "COLSEP", Value::string(" "));
    addData(c, "FOOTSEP", Value::string(""));
    addData(c, "FREEZE", Value::integer(0));
    addData(c, "GOBOTTOMBLOCK");
    addData(c, "GOTOPBLOCK");
    addData(c, "HEADSEP", Value::string(""));
    addData(c, "HITBOTTOM", Value::logical(false));
    addData(c, "HITTOP", Value::logical(false));
    addData(c, "LEFTVISIBLE", Value::integer(0));
    addData(c, "NBOTTOM", Value::integer(0));
    addData(c, "NLEFT", Value::integer(0));
    addData(c, "NRIGHT", Value::integer(0));
    addData(c, "NTOP", Value::integer(0));
    addData(c, "RIGHTVISIBLE", Value::integer(0));
    addData(c, "ROWCOUNT", Value::integer(0));
    addData(c, "ROWPOS", Value::integer(1));
    addData(c, "SKIPBLOCK");
    addData(c, "STABLE", Value::logical(false));
    // The hidden slots come after the public ones, matching B_COLUMNS, B_COLORRECTS and B_CURRENT
    // at the end of the enum.
    addData(c, "ACOLUMNS", Value::newArray(), SCOPE_HIDDEN);
    addData(c, "ACOLORRECTS", Value::newArray(), SCOPE_HIDDEN);
    addData(c, "ACURRENT", Value(), SCOPE_HIDDEN);
    addNativeMethod(c, "ADDCOLUMN", mAddColumn);
    addNativeMethod(c, "APPLYKEY", mApplyKey);
    addNativeMethod(c, "COLCOUNT", mColCount);
    addNativeMethod(c, "COLORRECT", mColorRect);
    addNativeMethod(c, "COLWIDTH", mColWidth);
    // CONFIGURE, INVALIDATE and REFRESHCURRENT share one handler: stabilize lays out and draws the
    // whole window anyway, so marking it unstable is enough.
    addNativeMethod(c, "CONFIGURE", mUnstable);
    addNativeMethod(c, "DEHILITE", mDeHilite);
    addNativeMethod(c, "DELCOLUMN", mDelColumn);
    addNativeMethod(c, "DOWN", mDown);
    addNativeMethod(c, "END", mEnd);
    addNativeMethod(c, "FORCESTABLE", mStabilize);
    addNativeMethod(c, "GETCOLUMN", mGetColumn);
    addNativeMethod(c, "GOBOTTOM", mGoBottom);
    addNativeMethod(c, "GOTOP", mGoTop);
    addNativeMethod(c, "HILITE", mHilite);
    addNativeMethod(c, "HOME", mHome);
    addNativeMethod(c, "INSCOLUMN", mInsColumn);
    addNativeMethod(c, "INVALIDATE", mUnstable);
    addNativeMethod(c, "LEFT", mLeft);
    addNativeMethod(c, "PAGEDOWN", mPageDown);
    addNativeMethod(c, "PAGEUP", mPageUp);
    addNativeMethod(c, "PANEND", mPanEnd);
    addNativeMethod(c, "PANHOME", mPanHome);
    addNativeMethod(c, "PANLEFT", mPanLeft);
    addNativeMethod(c, "PANRIGHT", mPanRight);
    addNativeMethod(c, "REFRESHALL", mRefreshAll);
    addNativeMethod(c, "REFRESHCURRENT", mUnstable);
    addNativeMethod(c, "RIGHT", mRight);
    addNativeMethod(c, "SETCOLUMN", mSetColumn);
    addNativeMethod(c, "STABILIZE", mStabilize);
    addNativeMethod(c, "UP", mUp);
    return c;
  }();
  return cls;
}

// Each coordinate that is not a number gets its own default, the full screen if none is given. The
// colour is taken at creation, so a later change of the console colour does not reach this browse.
Value newBrowse(const Value& top, const Value& left, const Value& bottom, const Value& right) {
  gt::Screen& s = gt::screen();
  Value b = instantiate(browseClass());
  auto& sl = b.obj().slots;
  sl[B_NTOP] = top.isNumber() ? top : Value::integer(0);
  sl[B_NLEFT] = left.isNumber() ? left : Value::integer(0);
  sl[B_NBOTTOM] = bottom.isNumber() ? bottom : Value::integer(s.maxRow());
  sl[B_NRIGHT] = right.isNumber() ? right : Value::integer(s.maxCol());
  sl[B_COLORSPEC] = Value::string(console::color());
  return b;
}

}  // namespace xrt::rtl

namespace xrt {

// TBROWSENEW([top], [left], [bottom], [right])
XRT_FUNC(TBROWSENEW) { return rtl::newBrowse(args[0], args[1], args[2], args[3]); }
// Leaves the class defaults in place: all four coordinates are 0, and with no COLORSPEC the
// drawing code uses the console colour of that moment.
XRT_FUNC(TBROWSE) { return instantiate(rtl::browseClass()); }

// TBROWSEDB([top], [left], [bottom], [right]): a browse over the current
// work area.
XRT_FUNC(TBROWSEDB) {
  Value b = rtl::newBrowse(args[0], args[1], args[2], args[3]);
  auto& s = b.obj().slots;
  // goTop() and goBottom() evaluate these two blocks. The skip block receives the signed number of
  // rows wanted, and its result is taken as the number moved.
  s[rtl::B_GOTOPBLOCK] = macro::evaluate("{|| DbGoTop()}");
  s[rtl::B_GOBOTTOMBLOCK] = macro::evaluate("{|| DbGoBottom()}");
  s[rtl::B_SKIPBLOCK] = macro::evaluate("{|n| DbSkipper(n)}");
  return b;
}

}  // namespace xrt
