#include "terminal_paint.hpp"

#include <algorithm>
#include <cstring>

#include "cp437.hpp"

// After the runtime headers: curses defines macros with common names.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace xrt::gt {
namespace {

std::string cap(const char* name) {
  char* s = tigetstr(name);
  return s && s != reinterpret_cast<char*>(-1) ? std::string(s) : std::string();
}

std::string param(const std::string& capability, int a, int b = 0) {
  if (capability.empty()) return {};
  char* s = tiparm(capability.c_str(), a, b);
  return s ? std::string(s) : std::string();
}

// The VT100 line-drawing letter (acsc) of a box or block glyph; 0 for none.
char lineLetter(uint8_t b) {
  switch (b) {
    case 0xB3: case 0xBA: return 'x';
    case 0xC4: case 0xCD: return 'q';
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return 'l';
    case 0xBF: case 0xBB: case 0xB8: case 0xB7: return 'k';
    case 0xC0: case 0xC8: case 0xD4: case 0xD3: return 'm';
    case 0xD9: case 0xBC: case 0xBE: case 0xBD: return 'j';
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return 't';
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return 'u';
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return 'w';
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return 'v';
    case 0xC5: case 0xCE: case 0xD8: case 0xD7: return 'n';
    case 0xB0: case 0xB1: case 0xB2: return 'a';
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: return '0';
    case 0x07: case 0xF9: case 0xFA: case 0xFE: return '~';
    case 0xF8: return 'f';
    case 0xF1: return 'g';
    case 0x18: case 0x1E: return '-';
    case 0x19: case 0x1F: return '.';
    case 0x1A: case 0x10: return '+';
    case 0x1B: case 0x11: return ',';
    case 0xF3: return 'y';
    case 0xF2: return 'z';
    case 0xE3: return '{';
    case 0x9C: return '}';
    default: return 0;
  }
}

// PC colour number (blue 1, green 2, red 4, bright 8) to the ANSI one
// (red 1, green 2, blue 4).
int ansiColor(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8); }

}  // namespace

void TerminalPainter::init(bool utf8) {
  const std::string setaf = cap("setaf"), setab = cap("setab"), sgr0 = cap("sgr0"), bold = cap("bold"),
                    blink = cap("blink"), rev = cap("rev");
  int n = tigetnum("colors");
  colours_ = setaf.empty() || setab.empty() || n < 8 ? 0 : (n >= 16 ? 16 : 8);
  for (int a = 0; a < 256; ++a) {
    const int fg = a & 15, bg = a >> 4;
    std::string& s = attrSeq_[a];
    s = sgr0;
    if (colours_ == 16) {
      s += param(setaf, ansiColor(fg)) + param(setab, ansiColor(bg));
    } else if (colours_ == 8) {
      if (fg & 8) s += bold;
      if (bg & 8) s += blink;
      s += param(setaf, ansiColor(fg & 7)) + param(setab, ansiColor(bg & 7));
    } else {
      if (fg & 8) s += bold;
      if (bg & 7) s += rev;
    }
  }
  // Glyphs: UTF-8, else ASCII with the terminal's line drawing set.
  const std::string acsc = cap("acsc"), smacs = cap("smacs"), rmacs = cap("rmacs");
  for (int b = 0; b < 256; ++b) {
    std::string& g = glyphSeq_[b];
    g.clear();
    if (utf8) {
      appendUtf8(g, glyphOf(static_cast<uint8_t>(b)));
      continue;
    }
    if (b >= 0x20 && b < 0x7F) {
      g = static_cast<char>(b);
      continue;
    }
    char letter = lineLetter(static_cast<uint8_t>(b));
    size_t at = letter ? acsc.find(letter) : std::string::npos;
    while (at != std::string::npos && at % 2 != 0) at = acsc.find(letter, at + 1);
    if (at != std::string::npos && at + 1 < acsc.size() && !smacs.empty())
      g = smacs + acsc[at + 1] + rmacs;
    else
      g = b == 0 ? " " : "?";
  }
  cup_ = cap("cup");
  clear_ = cap("clear");
  civis_ = cap("civis");
  cnorm_ = cap("cnorm");
  cvvis_ = cnorm_ + cap("cvvis");  // some terminals' cvvis does not show a hidden cursor
  ss_ = cap("Ss");
  lastCellUnsafe_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
}

void TerminalPainter::moveTo(int r, int c) {
  if (r == atRow_ && c == atCol_) return;
  out_ += param(cup_, r, c);
  atRow_ = r;
  atCol_ = c;
}

void TerminalPainter::cursor(int shape) {
  if (shape == shownShape_) return;
  out_ += shape == 0 ? civis_ : shape == 1 ? cnorm_ : cvvis_;
  // Where the terminal sets the cursor style: an underline for the normal
  // cursor, a block for the insert and special ones.
  if (shape != 0 && !ss_.empty()) out_ += param(ss_, shape == 1 ? 4 : 2);
  shownShape_ = shape;
}

const std::string& TerminalPainter::frame(const Screen& screen, int windowRows, int windowCols, int cursorShape) {
  out_.clear();
  const int rows = std::min(screen.rows(), windowRows), cols = std::min(screen.cols(), windowCols);
  const bool full = shownRows_ != screen.rows() || shownCols_ != screen.cols();
  if (full) {
    // Every cell is painted in its own colour, never left in the
    // terminal's default ones.
    shown_.resize(static_cast<size_t>(screen.rows()) * screen.cols());
    shownRows_ = screen.rows();
    shownCols_ = screen.cols();
    out_ += attrSeq_[0x07];
    out_ += clear_;
    shownAttr_ = 0x07;
    atRow_ = atCol_ = -1;
  }
  bool hid = false;
  for (int r = 0; r < rows; ++r) {
    const Cell* now = screen.line(r);
    Cell* was = &shown_[static_cast<size_t>(r) * screen.cols()];
    if (!full && std::memcmp(now, was, sizeof(Cell) * cols) == 0) continue;
    for (int c = 0; c < cols; ++c) {
      if (!full && now[c] == was[c]) continue;
      if (lastCellUnsafe_ && r == windowRows - 1 && c == windowCols - 1) continue;
      if (!hid) {  // no cursor flicker while painting
        cursor(0);
        hid = true;
      }
      moveTo(r, c);
      if (now[c].attr != shownAttr_) {
        out_ += attrSeq_[now[c].attr];
        shownAttr_ = now[c].attr;
      }
      out_ += glyphSeq_[now[c].ch];
      was[c] = now[c];
      // After the last column the terminal's cursor is in doubt.
      if (c + 1 < windowCols) ++atCol_;
      else atRow_ = atCol_ = -1;
    }
  }
  const bool visible = cursorShape != 0 && screen.row >= 0 && screen.row < rows && screen.col >= 0 && screen.col < cols;
  if (visible) moveTo(screen.row, screen.col);
  cursor(visible ? cursorShape : 0);
  return out_;
}

}  // namespace xrt::gt
