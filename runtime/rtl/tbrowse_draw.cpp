// Drawing a TBrowse: headings and footings (";" breaks them into lines),
// their separators, the frozen columns and those that fit after them, the
// rows the skip block reaches around the current one, cell colours from
// the column's colour block, and the current cell lit.
#include <string>
#include <vector>

#include "tbrowse.hpp"
#include "xrt/console.hpp"
#include "xrt/format.hpp"
#include "xrt/gt.hpp"
#include "xrt/vm.hpp"

namespace xrt::rtl {
namespace {

// Same live access as in tbrowse.cpp: what stabilizeBrowse() stores here, such as ROWCOUNT and
// RIGHTVISIBLE, is what the cursor methods read next.
Value& slot(const Value& self, int i) { return self.obj().slots[static_cast<size_t>(i)]; }
int64_t num(const Value& self, int i, int64_t fallback = 0) {
  const Value& v = slot(self, i);
  return v.isNumber() ? v.toInt() : fallback;
}
std::string text(const Value& v) { return v.isString() ? v.str() : std::string(); }

// Empty text gives no lines at all, so it takes no screen row. Otherwise there is one line more
// than there are semicolons: "Unit;price" gives two, and "Unit;" gives "Unit" and an empty line.
std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t semi = s.find(';', start);
    out.push_back(s.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) return out;
    start = semi + 1;
  }
}

// Answers a request for 0 rows without running the block. The result is held between 0 and n,
// which the row counting in stabilizeBrowse() depends on.
int64_t skip(const Value& self, int64_t n) {
  const Value& b = slot(self, B_SKIPBLOCK);
  if (!b.isBlock() || n == 0) return 0;
  Value r = evalBlock(b, {Value::integer(n)});
  int64_t moved = r.isNumber() ? r.toInt() : 0;
  if (n > 0) return moved < 0 ? 0 : moved > n ? n : moved;
  return moved > 0 ? 0 : moved < n ? n : moved;
}

// The cell of a column for the current row, and its colour pair numbers.
std::string cellText(const Value& col, Value& value) {
  const auto& c = col.obj().slots;
  // The block reads whatever row the data source is on, so the caller must have positioned it. The
  // raw value goes back through the parameter because the colour block needs it, not the text.
  value = c[C_BLOCK].isBlock() ? evalBlock(c[C_BLOCK]) : Value();
  std::string out;
  if (c[C_PICTURE].isString()) fmt::transform(value, c[C_PICTURE].view(), out);
  else if (value.isLogical()) out.assign(1, value.asLogical() ? 'T' : 'F');
  else out = console::outText(value);
  return out;
}

// An array from the colour block replaces DEFCOLOR as a whole. Elements that are missing or not
// numbers fall back to 1 and 2, so a block returning {5} gives plain 5 and lit 2, whatever
// DEFCOLOR holds.
void colorPair(const Value& col, const Value& value, int64_t& plain, int64_t& lit) {
  const auto& c = col.obj().slots;
  Value pair = c[C_DEFCOLOR];
  if (c[C_COLORBLOCK].isBlock()) {
    Value r = evalBlock(c[C_COLORBLOCK], {value});
    if (r.isArray()) pair = r;
  }
  plain = 1;
  lit = 2;
  if (pair.isArray()) {
    const auto& p = pair.items();
    if (p.size() > 0 && p[0].isNumber()) plain = p[0].toInt();
    if (p.size() > 1 && p[1].isNumber()) lit = p[1].toInt();
  }
}

// Counts commas to find the n-th pair. For "W/N,N/W,R/N" and n = 3, start goes from 0 to 4 to 8
// and "R/N" is parsed. A number below 1 or past the end of the list takes the screen palette
// instead: its second pair for n = 2 if it has one, otherwise its first.
uint8_t pairAttrOf(const std::string& spec, int64_t n) {
  gt::Screen& s = gt::screen();
  size_t start = 0;
  for (int64_t i = 1; i < n && start != std::string::npos; ++i) {
    start = spec.find(',', start);
    if (start != std::string::npos) ++start;
  }
  gt::ColorPair fallback = s.palette.pairs[n == 2 && s.palette.pairs.size() > 1 ? 1 : 0];
  if (n < 1 || start == std::string::npos || start >= spec.size()) return fallback.attr();
  return gt::parseColor(spec.substr(start, spec.find(',', start) - start), fallback).attr();
}

// Returns exactly width characters, so a cell overwrites its whole area and nothing of an older,
// longer text remains. Text that is too long loses its end, whichever side is padded.
std::string fit(std::string s, size_t width, bool right) {
  if (s.size() > width) s.resize(width);
  if (s.size() < width) {
    if (right) s.insert(0, width - s.size(), ' ');
    else s.append(width - s.size(), ' ');
  }
  return s;
}

}  // namespace

// Expects the data source to be on the row of the cursor and brings it back there after drawing.
// Layout is computed first, since the row count, widths and visible columns decide where each cell
// goes.
void stabilizeBrowse(const Value& self) {
  gt::Screen& s = gt::screen();
  auto& cols = slot(self, B_COLUMNS).arr().mutableItems();
  const int64_t top = num(self, B_NTOP), left = num(self, B_NLEFT);
  const int64_t bottom = num(self, B_NBOTTOM), right = num(self, B_NRIGHT);
  const std::string spec = slot(self, B_COLORSPEC).isString() ? slot(self, B_COLORSPEC).str() : console::color();
  // The first pair colours everything that is not a data cell: background, headings, footings and
  // separators.
  const uint8_t standard = pairAttrOf(spec, 1);
  const std::string browseColSep = text(slot(self, B_COLSEP));
  const std::string browseHeadSep = text(slot(self, B_HEADSEP));
  const std::string browseFootSep = text(slot(self, B_FOOTSEP));
  size_t headRows = 0, footRows = 0;
  bool headSep = !browseHeadSep.empty(), footSep = !browseFootSep.empty();
  for (const Value& c : cols) {
    if (!c.isObject()) continue;
    const auto& cs = c.obj().slots;
    // The tallest heading sets the height for all columns, and one column with a separator of its
    // own is enough to reserve the separator row.
    headRows = std::max(headRows, lines(text(cs[C_HEADING])).size());
    footRows = std::max(footRows, lines(text(cs[C_FOOTING])).size());
    headSep = headSep || !text(cs[C_HEADSEP]).empty();
    footSep = footSep || !text(cs[C_FOOTSEP]).empty();
  }
  // With top 2, two heading lines and a separator, data starts on row 5; with bottom 20 and no
  // footing it ends on row 20, giving 16 rows. If headings and footings leave no room, the count
  // is 0.
  const int64_t firstData = top + static_cast<int64_t>(headRows) + (headSep ? 1 : 0);
  const int64_t lastData = bottom - static_cast<int64_t>(footRows) - (footSep ? 1 : 0);
  const int64_t rowCount = lastData >= firstData ? lastData - firstData + 1 : 0;
  // Stored before the check for a full screen, so paging has a row count even when nothing is
  // drawn.
  slot(self, B_ROWCOUNT) = Value::integer(rowCount);
  int64_t rowPos = num(self, B_ROWPOS, 1);
  if (rowPos < 1) rowPos = 1;
  if (rowPos > rowCount) rowPos = rowCount > 0 ? rowCount : 1;
  // A stream has no window: the browse moves, nothing is drawn.
  if (!s.driver->fullScreen()) {
    // No block has been evaluated up to here, so the data source has not moved.
    slot(self, B_ROWPOS) = Value::integer(rowPos);
    slot(self, B_STABLE) = Value::logical(true);
    return;
  }

  // Widths: given, or the widest of heading, footing and the current cell.
  std::vector<size_t> widths(cols.size(), 0);
  for (size_t i = 0; i < cols.size(); ++i) {
    if (!cols[i].isObject()) continue;
    auto& cs = cols[i].obj().slots;
    if (cs[C_WIDTH].isNumber() && cs[C_WIDTH].toInt() > 0) {
      // The cap limits the strings that fit() builds for a column with an enormous width.
      widths[i] = static_cast<size_t>(std::min<int64_t>(cs[C_WIDTH].toInt(), 10000));
      continue;
    }
    size_t w = 0;
    for (const std::string& l : lines(text(cs[C_HEADING]))) w = std::max(w, l.size());
    for (const std::string& l : lines(text(cs[C_FOOTING]))) w = std::max(w, l.size());
    Value v;
    // Measures the row the source is on now, not the widest one in the window, so longer cells in
    // other rows are cut.
    w = std::max(w, cellText(cols[i], v).size());
    widths[i] = w > 0 ? w : 1;
    // Stored in the column, so the measurement happens once. Otherwise the widths would change
    // from one stabilize to the next as the current row changes; a program can still assign its
    // own.
    cs[C_WIDTH] = Value::integer(static_cast<int64_t>(widths[i]));
  }
  // A column's separator stands to its left, and an empty one means the browse's own.
  auto sepOf = [&](size_t i) {
    std::string sep = cols[i].isObject() ? text(cols[i].obj().slots[C_COLSEP]) : std::string();
    return sep.empty() ? browseColSep : sep;
  };

  // The visible columns: the frozen ones, then from leftVisible on while
  // they fit, moved so that the current column is among them.
  const int64_t count = static_cast<int64_t>(cols.size());
  const int64_t freeze = std::min<int64_t>(std::max<int64_t>(num(self, B_FREEZE), 0), count);
  // Stays 0 when there are no columns, otherwise lies in 1..count.
  int64_t colPos = std::min<int64_t>(std::max<int64_t>(num(self, B_COLPOS, 1), count > 0 ? 1 : 0), count);
  // The scrolling area begins after the frozen columns, so the initial 0 becomes freeze + 1.
  int64_t leftVisible = std::max<int64_t>(num(self, B_LEFTVISIBLE, freeze + 1), freeze + 1);
  const int64_t width = right - left + 1;
  // The separator counts for every column but the first shown. With widths 10, 20 and 15, a
  // one-character separator and 40 places, 10 + 21 = 31 fits and 31 + 16 does not, so columns 1
  // and 2 are shown. The first column is taken even if it is wider than the window, so that
  // something appears.
  auto layout = [&](int64_t from, std::vector<int64_t>& shown) {
    shown.clear();
    int64_t used = 0;
    for (int64_t i = 1; i <= count; ++i) {
      if (i > freeze && i < from) continue;
      int64_t need = static_cast<int64_t>(widths[static_cast<size_t>(i - 1)]) +
                     (shown.empty() ? 0 : static_cast<int64_t>(sepOf(static_cast<size_t>(i - 1)).size()));
      if (used + need > width && !shown.empty()) break;
      shown.push_back(i);
      used += need;
    }
  };
  std::vector<int64_t> shown;
  // A current column left of the area becomes its first column. One to the right is brought in by
  // dropping columns from the left one at a time; in the example above, column 3 needs leftVisible
  // 2, as 20 + 16 = 36 fits. Stopping at colPos ends the search even when frozen columns take all
  // the room.
  if (colPos > freeze && colPos < leftVisible) leftVisible = colPos;
  layout(leftVisible, shown);
  while (colPos > freeze && !shown.empty() && colPos > shown.back() && leftVisible < colPos) layout(++leftVisible, shown);
  slot(self, B_COLPOS) = Value::integer(colPos);
  slot(self, B_LEFTVISIBLE) = Value::integer(leftVisible);
  slot(self, B_RIGHTVISIBLE) = Value::integer(shown.empty() ? 0 : shown.back());
  // Screen columns of the visible columns.
  std::vector<int64_t> at(shown.size());
  {
    int64_t x = left;
    // Widths 10 and 5 with a one-character separator and left 2 put the columns at 2 and 13; the
    // separator belongs at 12, just before its column.
    for (size_t k = 0; k < shown.size(); ++k) {
      if (k > 0) x += static_cast<int64_t>(sepOf(static_cast<size_t>(shown[k] - 1)).size());
      at[k] = x;
      x += static_cast<int64_t>(widths[static_cast<size_t>(shown[k] - 1)]);
    }
  }

  // Paired with dispEnd() at the end; the return for streams lies before this call, so it leaves
  // no pair open.
  s.dispBegin();
  s.scroll({top, left, bottom, right}, 0, 0, standard);
  // Headings (bottom-aligned lines), footings (top-aligned) and separators.
  for (size_t k = 0; k < shown.size(); ++k) {
    const auto& cs = cols[static_cast<size_t>(shown[k] - 1)].obj().slots;
    const size_t w = widths[static_cast<size_t>(shown[k] - 1)];
    auto head = lines(text(cs[C_HEADING]));
    // With three heading rows, a one-line heading gets offset 3 - 1 + 0 = 2 and so sits directly
    // above the data or the separator.
    for (size_t l = 0; l < head.size(); ++l)
      s.putText(top + static_cast<int64_t>(headRows - head.size() + l), at[k], fit(head[l], w, false), standard);
    auto foot = lines(text(cs[C_FOOTING]));
    for (size_t l = 0; l < foot.size(); ++l)
      s.putText(bottom - static_cast<int64_t>(footRows) + 1 + static_cast<int64_t>(l), at[k], fit(foot[l], w, false), standard);
    auto rule = [&](int64_t row, std::string sep) {
      if (sep.empty()) return;
      // The separator's last character runs under the column; the
      // separator itself stands where the column separator stands.
      std::string line(w, sep.back());
      s.putText(row, at[k], line, standard);
      if (k > 0) {
        // The joint must fill exactly the gap left by the column separator. "-+-" stays whole for
        // a gap of 3, is cut to "-" for 1 and is extended to "-+--" for 4.
        size_t sepWidth = sepOf(static_cast<size_t>(shown[k] - 1)).size();
        std::string join = sep.size() >= sepWidth ? sep.substr(0, sepWidth) : sep + std::string(sepWidth - sep.size(), sep.back());
        s.putText(row, at[k] - static_cast<int64_t>(sepWidth), join, standard);
      }
    };
    if (headSep) rule(top + static_cast<int64_t>(headRows), text(cs[C_HEADSEP]).empty() ? browseHeadSep : text(cs[C_HEADSEP]));
    if (footSep) rule(lastData + 1, text(cs[C_FOOTSEP]).empty() ? browseFootSep : text(cs[C_FOOTSEP]));
  }

  // The rows: back to the window's first row, down to its last, back to
  // the current one.
  slot(self, B_CURRENT) = Value();
  if (rowCount > 0 && slot(self, B_SKIPBLOCK).isBlock()) {
    int64_t back = -skip(self, -(rowPos - 1));
    rowPos = back + 1;
    int64_t moved = 0;
    const auto& rects = slot(self, B_COLORRECTS).items();
    for (int64_t r = 1; r <= rowCount; ++r) {
      if (r > 1) {
        // Stops at the end of the data; the lines below keep the blank background. moved counts
        // only real steps, as the way back is computed from it.
        if (skip(self, 1) == 0) break;
        ++moved;
      }
      int64_t row = firstData + r - 1;
      for (size_t k = 0; k < shown.size(); ++k) {
        const Value& col = cols[static_cast<size_t>(shown[k] - 1)];
        const size_t w = widths[static_cast<size_t>(shown[k] - 1)];
        Value v;
        std::string cell = fit(cellText(col, v), w, v.isNumber());
        int64_t plain, lit;
        colorPair(col, v, plain, lit);
        for (const Value& rc : rects) {
          const auto& rect = rc.items()[0].items();
          const auto& pair = rc.items()[1].items();
          // A rectangle is {top, left, bottom, right}, with window rows and column numbers counted
          // from 1. Its columns keep their colours when the browse pans, while its rows stay with
          // the window, not with the records.
          if (rect.size() == 4 && r >= rect[0].toInt() && r <= rect[2].toInt() && shown[k] >= rect[1].toInt() &&
              shown[k] <= rect[3].toInt()) {
            if (pair.size() > 0) plain = pair[0].toInt();
            if (pair.size() > 1) lit = pair[1].toInt();
          }
        }
        if (k > 0) s.putText(row, at[k] - static_cast<int64_t>(sepOf(static_cast<size_t>(shown[k] - 1)).size()),
                             sepOf(static_cast<size_t>(shown[k] - 1)), standard);
        s.putText(row, at[k], cell, pairAttrOf(spec, plain));
        // Remembers screen row, screen column, padded text, plain attribute and lit attribute, in
        // the order paintCurrent() reads them. The slot was emptied before the loop, so it stays
        // NIL if the current cell is not drawn.
        if (r == rowPos && shown[k] == colPos)
          slot(self, B_CURRENT) = Value::array(std::vector<Value>{Value::integer(row), Value::integer(at[k]),
                                                                  Value::string(cell), Value::integer(pairAttrOf(spec, plain)),
                                                                  Value::integer(pairAttrOf(spec, lit))});
      }
    }
    // Returns to the current record. After 4 steps down with rowPos 2 the source is 3 rows too
    // far, so it skips -3; when the last row drawn is the current one, the request is 0 and the
    // block is not run.
    skip(self, -(moved - (rowPos - 1)));
  }
  slot(self, B_ROWPOS) = Value::integer(rowPos);
  slot(self, B_STABLE) = Value::logical(true);
  const Value& autoLite = slot(self, B_AUTOLITE);
  // Needs the cell remembered by the row loop, so it comes last. Anything but a logical false in
  // AUTOLITE lights the cell.
  paintCurrent(self, !autoLite.isLogical() || autoLite.asLogical());
  s.dispEnd();
}

// Works from the remembered cell alone: no data block is evaluated and the source does not move,
// so it shows the cell as last drawn. Without a remembered cell it does nothing.
void paintCurrent(const Value& self, bool lit) {
  const Value& cur = slot(self, B_CURRENT);
  if (!cur.isArray() || cur.items().size() < 5) return;
  const auto& c = cur.items();
  gt::Screen& s = gt::screen();
  s.putText(c[0].toInt(), c[1].toInt(), c[2].str(), static_cast<uint8_t>((lit ? c[4] : c[3]).toInt()));
  // Leaves the console position at the start of the cell, whether it is lit or plain.
  console::setPos(static_cast<int>(c[0].toInt()), static_cast<int>(c[1].toInt()));
  s.changed();
}

}  // namespace xrt::rtl
