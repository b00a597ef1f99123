// The screen model: cells, cursor, scrolling, boxes and screen images. Every
// operation works in place on the cell array and clips to the screen, so
// coordinates far outside it cost nothing.
#include <algorithm>
#include <cstring>

#include "xrt/gt.hpp"

namespace xrt::gt {
namespace {

constexpr int64_t kFar = int64_t{1} << 40;  // beyond any screen, safe to add to

// Clamps a coordinate so that later sums such as c + text.size() or r.left + 1 cannot overflow; a
// clamped value still lies off the screen on the same side.
int64_t bounded(int64_t v) { return v < -kFar ? -kFar : (v > kFar ? kFar : v); }

}  // namespace

Screen::Screen() : cells_(static_cast<size_t>(rows_) * cols_) {}
// close() runs while the cells still exist, because a driver may read them for its final output;
// only then is the driver destroyed.
Screen::~Screen() {
  if (driver) driver->close(*this);
  driver.reset();
}

bool Screen::resize(int rows, int cols) {
  if (rows < 1 || cols < 1 || rows > kMaxRows || cols > kMaxCols) return false;
  if (rows == rows_ && cols == cols_) return true;
  // A separate array is needed because the row stride changes: going from 80 to 100 columns, row 1
  // moves from index 80 to index 100. Only the top left part common to both sizes is kept.
  std::vector<Cell> next(static_cast<size_t>(rows) * cols);
  int keepRows = std::min(rows, rows_), keepCols = std::min(cols, cols_);
  for (int r = 0; r < keepRows; ++r)
    std::copy_n(&cells_[static_cast<size_t>(r) * cols_], keepCols, &next[static_cast<size_t>(r) * cols]);
  cells_.swap(next);
  rows_ = rows;
  cols_ = cols;
  row = std::min(row, rows_ - 1);
  // Unlike row, col may equal the width: that is the state after a full line, where writeCon()
  // wraps before the next glyph.
  col = std::min(col, cols_);
  return true;
}

// Cuts r to the screen, so on 25 rows a range of -3 to 40 becomes 0 to 24. Returns false and
// leaves the outputs unset when nothing remains, which includes a rectangle with its edges
// reversed.
bool Screen::clip(Rect r, int& top, int& left, int& bottom, int& right) const {
  int64_t t = std::max<int64_t>(bounded(r.top), 0), l = std::max<int64_t>(bounded(r.left), 0);
  int64_t b = std::min<int64_t>(bounded(r.bottom), rows_ - 1), rt = std::min<int64_t>(bounded(r.right), cols_ - 1);
  if (t > b || l > rt) return false;
  top = static_cast<int>(t);
  left = static_cast<int>(l);
  bottom = static_cast<int>(b);
  right = static_cast<int>(rt);
  return true;
}

// Rows lie one after another in the array, so a single overlapping move shifts them all; on a
// one-row screen it moves nothing and the row is just blanked.
void Screen::scrollUpOne(uint8_t attr) {
  std::memmove(cells_.data(), cells_.data() + cols_, sizeof(Cell) * static_cast<size_t>(rows_ - 1) * cols_);
  std::fill_n(cell(rows_ - 1, 0), cols_, Cell{' ', attr});
}

void Screen::writeCon(std::string_view text, uint8_t attr, bool echo) {
  // The driver is told where the text began, and the loop below moves the cursor.
  int startRow = row, startCol = col;
  for (char raw : text) {
    auto ch = static_cast<unsigned char>(raw);
    switch (ch) {
      case '\a': driver->beep(); continue;
      case '\b':
        if (col > 0) --col;
        continue;
      case '\r': col = 0; continue;
      case '\n':
        col = 0;
        if (row < rows_ - 1) ++row;
        else scrollUpOne(attr);
        continue;
      default: break;
    }
    // The wrap waits for a further glyph: 80 characters and a line end on 80 columns move down one
    // row, not two.
    if (col >= cols_) {  // wrap before the glyph that does not fit
      col = 0;
      if (row < rows_ - 1) ++row;
      else scrollUpOne(attr);
    }
    // The cursor can stand outside the screen; the glyph is then dropped, but the column still
    // advances.
    if (row >= 0 && row < rows_ && col >= 0) *cell(row, col) = Cell{ch, attr};
    ++col;
  }
  if (echo) driver->writeCon(startRow, startCol, text);
  changed();
}

void Screen::putText(int64_t r, int64_t c, std::string_view text, uint8_t attr) {
  r = bounded(r);
  c = bounded(c);
  if (r >= 0 && r < rows_ && c < cols_ && c + static_cast<int64_t>(text.size()) > 0) {
    // The test above ensures that skip is less than the text length. With c = -3, "Hello" skips 3
    // characters and puts "lo" at column 0.
    size_t skip = c < 0 ? static_cast<size_t>(-c) : 0;
    int from = static_cast<int>(c < 0 ? 0 : c);
    size_t n = std::min(text.size() - skip, static_cast<size_t>(cols_ - from));
    Cell* out = cell(static_cast<int>(r), from);
    for (size_t i = 0; i < n; ++i) out[i] = Cell{static_cast<uint8_t>(text[skip + i]), attr};
    // The driver gets the text uncut at the right edge, and nothing when it starts left of the
    // screen.
    if (c >= 0) driver->writeAt(static_cast<int>(r), static_cast<int>(c), text);
  }
  changed();
}

void Screen::write(std::string_view text, uint8_t attr) {
  const int from = col;
  // The cursor moves by the full length without wrapping, even past the right edge; the cap keeps
  // later additions to col within int. The old column is kept in from because putText() needs the
  // start.
  col = static_cast<int>(std::min<int64_t>(int64_t{from} + static_cast<int64_t>(text.size()), INT32_MAX / 2));
  putText(row, from, text, attr);
}

void Screen::scroll(Rect rect, int64_t vert, int64_t horiz, uint8_t attr) {
  int top, left, bottom, right;
  if (!clip(rect, top, left, bottom, right)) return;
  const int height = bottom - top + 1, width = right - left + 1;
  const Cell blank{' ', attr};
  vert = bounded(vert);
  horiz = bounded(horiz);
  // No shift at all means clear the area, and so does a shift as large as the area, since no cell
  // would survive it.
  if ((vert == 0 && horiz == 0) || vert >= height || -vert >= height || horiz >= width || -horiz >= width) {
    for (int r = top; r <= bottom; ++r) std::fill_n(cell(r, left), width, blank);
    changed();
    return;
  }
  const int dv = static_cast<int>(vert), dh = static_cast<int>(horiz);
  const int keep = width - std::abs(dh);
  // Rows move in the order that never overwrites a row still to be read.
  auto moveRow = [&](int to) {
    // A positive vert moves the contents up and a positive horiz moves them left; the cells left
    // free become blanks in attr.
    int from = to + dv;
    Cell* dst = cell(to, left);
    if (from < top || from > bottom) {
      std::fill_n(dst, width, blank);
      return;
    }
    const Cell* src = cell(from, left);
    if (dh >= 0) {
      std::memmove(dst, src + dh, sizeof(Cell) * keep);
      std::fill_n(dst + keep, dh, blank);
    } else {
      std::memmove(dst - dh, src, sizeof(Cell) * keep);
      std::fill_n(dst, -dh, blank);
    }
  };
  // With dv = 2, row 0 reads row 2, which is overwritten only later, so the loop runs downwards; a
  // negative dv needs the reverse.
  if (dv >= 0)
    for (int r = top; r <= bottom; ++r) moveRow(r);
  else
    for (int r = bottom; r >= top; --r) moveRow(r);
  changed();
}

// Opposite corners may come in either order. frame runs clockwise from the top left corner,
// corners and edges in turn; a negative fill leaves the inside as it was.
void Screen::box(Rect rect, const uint8_t frame[8], int fill, uint8_t attr) {
  Rect r{bounded(std::min(rect.top, rect.bottom)), bounded(std::min(rect.left, rect.right)),
         bounded(std::max(rect.top, rect.bottom)), bounded(std::max(rect.left, rect.right))};
  auto put = [&](int64_t y, int64_t x, uint8_t ch) {
    if (y >= 0 && y < rows_ && x >= 0 && x < cols_) *cell(static_cast<int>(y), static_cast<int>(x)) = Cell{ch, attr};
  };
  // The part of a row between two columns that lies on the screen.
  auto span = [&](int64_t y, int64_t x0, int64_t x1, uint8_t ch) {
    if (y < 0 || y >= rows_) return;
    // The limits are cut before the loop, as the edges can lie as far out as kFar and a loop over
    // them would hardly end.
    for (int64_t x = std::max<int64_t>(x0, 0); x <= std::min<int64_t>(x1, cols_ - 1); ++x) put(y, x, ch);
  };
  auto column = [&](int64_t x, int64_t y0, int64_t y1, uint8_t ch) {
    if (x < 0 || x >= cols_) return;
    for (int64_t y = std::max<int64_t>(y0, 0); y <= std::min<int64_t>(y1, rows_ - 1); ++y) put(y, x, ch);
  };
  if (r.top == r.bottom && r.left == r.right) {
    put(r.top, r.left, frame[0]);
  } else if (r.top == r.bottom) {
    span(r.top, r.left, r.right, frame[1]);
  } else if (r.left == r.right) {
    column(r.left, r.top, r.bottom, frame[3]);
  } else {
    put(r.top, r.left, frame[0]);
    span(r.top, r.left + 1, r.right - 1, frame[1]);
    put(r.top, r.right, frame[2]);
    column(r.right, r.top + 1, r.bottom - 1, frame[3]);
    put(r.bottom, r.right, frame[4]);
    span(r.bottom, r.left + 1, r.right - 1, frame[5]);
    put(r.bottom, r.left, frame[6]);
    column(r.left, r.top + 1, r.bottom - 1, frame[7]);
    if (fill >= 0)
      for (int64_t y = std::max<int64_t>(r.top + 1, 0); y <= std::min<int64_t>(r.bottom - 1, rows_ - 1); ++y)
        span(y, r.left + 1, r.right - 1, static_cast<uint8_t>(fill));
  }
  changed();
}

// Changes only the attributes; the characters stay.
void Screen::paint(Rect rect, uint8_t attr) {
  int top, left, bottom, right;
  if (!clip(rect, top, left, bottom, right)) return;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) cell(r, c)->attr = attr;
  changed();
}

// The image holds two bytes per cell, character then attribute, row by row, for the visible part
// only. It carries no size, so restore() needs the same rectangle on a screen of the same size.
std::string Screen::save(Rect rect) const {
  int top, left, bottom, right;
  std::string out;
  if (!clip(rect, top, left, bottom, right)) return out;
  out.reserve(static_cast<size_t>(bottom - top + 1) * (right - left + 1) * 2);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      const Cell& x = at(r, c);
      out += static_cast<char>(x.ch);
      out += static_cast<char>(x.attr);
    }
  return out;
}

void Screen::restore(Rect rect, std::string_view image) {
  int top, left, bottom, right;
  if (!clip(rect, top, left, bottom, right)) return;
  size_t i = 0;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c, i += 2) {
      // An image that is too short leaves the remaining cells untouched; an odd last byte is
      // ignored.
      if (i + 1 >= image.size()) {
        changed();
        return;
      }
      *cell(r, c) = Cell{static_cast<uint8_t>(image[i]), static_cast<uint8_t>(image[i + 1])};
    }
  changed();
}

void Screen::dispEnd() {
  // Only the call that brings the count to zero shows the screen, so nested pairs paint once; a
  // call with the count already at zero does nothing.
  if (dispCount > 0 && --dispCount == 0) show();
}

void Screen::show() {
  if (driver) driver->show(*this);
}

}  // namespace xrt::gt
