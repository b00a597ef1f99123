// Screen functions: output at positions, scrolling, screen images, the
// display buffer of DISPBEGIN/DISPEND, the screen mode, the cursor shape
// and the colour slot in use.
#include <string>

#include "console_args.hpp"
#include "xrt/console.hpp"
#include "xrt/gt.hpp"
#include "xrt/settings.hpp"
#include "xrt/symbol.hpp"

namespace xrt {
namespace {

using screenargs::colorArg;
using screenargs::coord;

// The screen image of __XSAVESCREEN().
struct SavedScreen {
  bool saved = false;
  int rows = 0;
  int cols = 0;
  std::string image;
};

struct ScreenState {
  SavedScreen xsaved;
  bool blink = true;  // SETBLINK()
};

ScreenState& screenState() {
  static ScreenState s;
  return s;
}

// The rectangle of arguments first..first+3, defaulting to the screen.
gt::Rect rectArgs(Args& args, int first) {
  gt::Screen& s = gt::screen();
  return {coord(args[first], 0), coord(args[first + 1], 0), coord(args[first + 2], s.maxRow()),
          coord(args[first + 3], s.maxCol())};
}

}  // namespace

// SCROLL([top], [left], [bottom], [right], [vert], [horiz])
XRT_FUNC(SCROLL) {
  gt::Screen& s = gt::screen();
  s.scroll(rectArgs(args, 0), coord(args[4], 0), coord(args[5], 0), s.palette.attr());
  return {};
}

// DISPOUT(value, [color]): at the cursor, which moves past it; never to
// the printer.
XRT_FUNC(DISPOUT) {
  gt::Screen& s = gt::screen();
  const uint8_t attr = colorArg(args[1], s.palette.attr());
  if (args[0].isString()) s.write(args[0].view(), attr);
  else s.write(console::outText(args[0]), attr);
  return {};
}

// DISPOUTAT(row, col, value, [color], [lSetPos]): the cursor stays unless
// lSetPos is .T.
XRT_FUNC(DISPOUTAT) {
  gt::Screen& s = gt::screen();
  std::string converted;  // strings are written in place
  std::string_view text = args[2].isString() ? args[2].view() : (converted = console::outText(args[2]));
  int64_t row = coord(args[0], 0), col = coord(args[1], 0);
  s.putText(row, col, text, colorArg(args[3], s.palette.attr()));
  if (args[4].isLogical() && args[4].asLogical())
    console::setPos(screenargs::position(row), screenargs::position(col + static_cast<int64_t>(text.size())));
  return {};
}

XRT_FUNC(DISPBEGIN) {
  gt::screen().dispBegin();
  return {};
}

XRT_FUNC(DISPEND) {
  gt::screen().dispEnd();
  return {};
}

XRT_FUNC(DISPCOUNT) { return Value::integer(gt::screen().dispCount); }

// SAVESCREEN([top], [left], [bottom], [right]): two bytes per cell.
XRT_FUNC(SAVESCREEN) { return Value::string(gt::screen().save(rectArgs(args, 0))); }

// RESTSCREEN([top], [left], [bottom], [right], cImage)
XRT_FUNC(RESTSCREEN) {
  if (args[4].isString()) gt::screen().restore(rectArgs(args, 0), args[4].view());
  return {};
}

XRT_FUNC(__XSAVESCREEN) {
  gt::Screen& s = gt::screen();
  SavedScreen& x = screenState().xsaved;
  x = {true, s.rows(), s.cols(), s.save({0, 0, s.maxRow(), s.maxCol()})};
  return {};
}

XRT_FUNC(__XRESTSCREEN) {
  SavedScreen& x = screenState().xsaved;
  if (x.saved) gt::screen().restore({0, 0, x.rows - 1, x.cols - 1}, x.image);
  return {};
}

// SETMODE(rows, cols): .T. when the screen took that size.
XRT_FUNC(SETMODE) {
  if (!args[0].isNumber() || !args[1].isNumber()) return Value::logical(false);
  int64_t r = args[0].toInt(), c = args[1].toInt();
  if (r < 1 || c < 1 || r > gt::kMaxRows || c > gt::kMaxCols) return Value::logical(false);
  gt::Screen& s = gt::screen();
  if (!s.driver->setMode(static_cast<int>(r), static_cast<int>(c)) || !s.resize(static_cast<int>(r), static_cast<int>(c)))
    return Value::logical(false);
  s.changed();
  return Value::logical(true);
}

// SETCURSOR([shape]): the shape before; 0 none .. 4.
XRT_FUNC(SETCURSOR) {
  Settings& st = settings();
  Value old = Value::integer(st.cursor);
  if (args[0].isNumber()) {
    int64_t n = args[0].toInt();
    if (n >= gt::SC_NONE && n <= gt::SC_SPECIAL2) {
      st.cursor = static_cast<int>(n);
      gt::screen().changed();
    }
  }
  return old;
}

XRT_FUNC(SETPOSBS) {
  gt::Screen& s = gt::screen();
  if (s.col > 0) console::setPos(s.row, s.col - 1);
  return {};
}

XRT_FUNC(ISCOLOR) { return Value::logical(gt::screen().driver->isColor()); }

XRT_FUNC(NOSNOW) { return {}; }

// SETBLINK([lOn]): whether '*' asks for blinking rather than a bright
// background; the screen shows a bright background either way.
XRT_FUNC(SETBLINK) {
  ScreenState& st = screenState();
  Value old = Value::logical(st.blink);
  if (args[0].isLogical()) st.blink = args[0].asLogical();
  return old;
}

// COLORSELECT(n): the colour slot output is drawn in (0 standard, 1
// enhanced ...).
XRT_FUNC(COLORSELECT) {
  if (args[0].isNumber()) {
    gt::Palette& p = gt::screen().palette;
    int64_t n = args[0].toInt();
    if (n >= 0 && n < static_cast<int64_t>(p.pairs.size())) p.current = static_cast<int>(n);
  }
  return {};
}

// HB_COLORINDEX(cColors, n): entry n (from 0) of a colour string, without
// its blanks; "" when there is none.
XRT_FUNC(HB_COLORINDEX) {
  if (!args[0].isString() || !args[1].isNumber()) return Value::string("");
  std::string_view spec = args[0].view();
  int64_t n = args[1].toInt();
  if (n < 0) return Value::string("");
  size_t start = 0;
  for (int64_t i = 0; i < n; ++i) {
    size_t comma = spec.find(',', start);
    if (comma == std::string_view::npos) return Value::string("");
    start = comma + 1;
  }
  std::string_view part = spec.substr(start, spec.find(',', start) - start);
  size_t b = part.find_first_not_of(' '), e = part.find_last_not_of(' ');
  return Value::string(b == std::string_view::npos ? std::string_view() : part.substr(b, e - b + 1));
}

}  // namespace xrt
