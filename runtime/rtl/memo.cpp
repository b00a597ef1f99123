// Memo text: lines of a text wrapped at a width (MEMOLINE, MLCOUNT, MLPOS,
// MLCTOPOS, MPOSTOLC) and line-end translation (HARDCR, MEMOTRAN).
//
// A hard line end is CR LF or a lone LF; Chr(141) + LF is a soft line end,
// which word wrapping reflows and which ends a line when wrapping is off.
#include <string>
#include <string_view>

#include "xrt/symbol.hpp"

namespace xrt {
namespace {

constexpr char kSoft = static_cast<char>(141);
// Widths beyond this are taken as this one (a line is padded to its width).
constexpr int64_t kMaxWidth = 65535;

struct Layout {
  std::string_view text;
  size_t width = 79;
  size_t tab = 4;
  bool wrap = true;
};

// Length of the hard line end at pos, 0 when there is none.
size_t hardEnd(std::string_view s, size_t pos) {
  if (s[pos] == '\n') return 1;
  if (s[pos] == '\r' && pos + 1 < s.size() && s[pos + 1] == '\n') return 2;
  return 0;
}

bool softEnd(std::string_view s, size_t pos) {
  return s[pos] == kSoft && pos + 1 < s.size() && s[pos + 1] == '\n';
}

struct Line {
  size_t next;     // offset of the following line
  size_t columns;  // display columns the line fills
};

// The line that starts at offset: where it ends and how many columns it has.
Line lineAt(const Layout& lay, size_t offset) {
  std::string_view s = lay.text;
  size_t col = 0, blankCol = 0, blankPos = 0;
  while (offset < s.size()) {
    if (softEnd(s, offset)) {
      offset += 2;
      if (!lay.wrap) break;
      continue;
    }
    if (size_t eol = hardEnd(s, offset)) {
      offset += eol;
      break;
    }
    char c = s[offset];
    if (c == ' ' || c == '\t') {
      blankCol = col;
      blankPos = offset;
    }
    if (col >= lay.width) {
      if (lay.wrap) {
        if (blankCol == 0 || c == ' ' || c == '\t') {
          col = lay.width;
          if (c == ' ') ++offset;
          if (offset < s.size() && softEnd(s, offset)) offset += 2;
        } else {
          col = blankCol;
          offset = blankPos + 1;
        }
      }
      break;
    }
    col += c == '\t' ? lay.tab - col % lay.tab : 1;
    ++offset;
  }
  return {offset, col};
}

// Start offset of line n (1-based), or npos when the text has fewer lines;
// the line just after the last one starts at the end of the text.
size_t lineStart(const Layout& lay, size_t n) {
  size_t offset = 0;
  while (--n) {
    if (offset >= lay.text.size()) return std::string_view::npos;
    offset = lineAt(lay, offset).next;
  }
  return offset;
}

// The text of the line at offset, tabs expanded, padded to the width.
std::string lineText(const Layout& lay, size_t offset) {
  Line line = lineAt(lay, offset);
  std::string out;
  out.reserve(lay.width);
  std::string_view s = lay.text;
  for (size_t i = offset; i < s.size() && out.size() < line.columns; ++i) {
    char c = s[i];
    if (c == '\t') {
      size_t fill = lay.tab - out.size() % lay.tab;
      out.append(fill, ' ');
    } else if (softEnd(s, i)) {
      if (!lay.wrap) break;
      ++i;  // reflowed: the soft line end takes no room
    } else if (hardEnd(s, i)) {
      break;
    } else {
      out += c;
    }
  }
  if (out.size() > line.columns) out.resize(line.columns);
  out.resize(lay.width, ' ');
  return out;
}

// Reads the common (text, width, ..., tab size, wrap) arguments; tabPos and
// wrapPos are the 0-based argument indexes of the tab size and wrap flag.
Layout layout(Args& args, int tabPos, int wrapPos) {
  Layout lay;
  if (args[0].isString()) lay.text = args[0].view();
  int64_t w = args[1].isNumber() ? args[1].toInt() : 79;
  lay.width = w > 0 ? static_cast<size_t>(w > kMaxWidth ? kMaxWidth : w) : 0;
  int64_t t = args[tabPos].isNumber() ? args[tabPos].toInt() : 4;
  if (t < 1) t = 1;
  if (lay.width > 1 && static_cast<size_t>(t) >= lay.width) t = static_cast<int64_t>(lay.width) - 1;
  lay.tab = static_cast<size_t>(t);
  lay.wrap = args[wrapPos].isLogical() ? args[wrapPos].asLogical() : true;
  return lay;
}

// Display columns from offset up to pos on one line.
size_t columnsTo(const Layout& lay, size_t offset, size_t pos) {
  size_t col = 0;
  for (size_t i = offset; i < pos && i < lay.text.size(); ++i) {
    if (softEnd(lay.text, i)) {
      ++i;
      continue;
    }
    col += lay.text[i] == '\t' ? lay.tab - col % lay.tab : 1;
  }
  return col;
}

}  // namespace

// MEMOLINE(text [, width [, line [, tab [, wrap]]]])
XRT_FUNC(MEMOLINE) {
  Layout lay = layout(args, 3, 4);
  int64_t n = args[2].isNumber() ? args[2].toInt() : 1;
  if (lay.width == 0 || n < 1) return Value::string("");
  size_t start = lineStart(lay, static_cast<size_t>(n));
  if (start == std::string_view::npos) return Value::string("");
  return Value::string(lineText(lay, start));
}

// MLCOUNT(text [, width [, tab [, wrap]]])
XRT_FUNC(MLCOUNT) {
  Layout lay = layout(args, 2, 3);
  if (lay.width == 0) return Value::integer(0);
  int64_t lines = 0;
  for (size_t offset = 0; offset < lay.text.size(); ++lines) offset = lineAt(lay, offset).next;
  return Value::integer(lines);
}

// MLPOS(text, width, line [, tab [, wrap]]): 1-based offset of the line, 0
// past the end.
XRT_FUNC(MLPOS) {
  Layout lay = layout(args, 3, 4);
  int64_t n = args[2].isNumber() ? args[2].toInt() : 1;
  if (lay.width == 0 || n < 1) return Value::integer(0);
  size_t start = lineStart(lay, static_cast<size_t>(n));
  if (start == std::string_view::npos) return Value::integer(0);
  return Value::integer(static_cast<int64_t>(start) + 1);
}

// MLCTOPOS(text, width, line, col [, tab [, wrap]]): 1-based offset of a
// line and 0-based column.
XRT_FUNC(MLCTOPOS) {
  Layout lay = layout(args, 4, 5);
  int64_t n = args[2].isNumber() ? args[2].toInt() : 1;
  int64_t col = args[3].isNumber() ? args[3].toInt() : 0;
  if (lay.width == 0 || n < 1) return Value::integer(1);
  size_t start = lineStart(lay, static_cast<size_t>(n));
  if (start == std::string_view::npos) return Value::integer(static_cast<int64_t>(lay.text.size()) + 1);
  Line line = lineAt(lay, start);
  size_t pos = start, c = 0;
  while (pos < line.next && pos < lay.text.size() && static_cast<int64_t>(c) < col) {
    if (softEnd(lay.text, pos) && lay.wrap) {
      pos += 2;
      continue;
    }
    if (hardEnd(lay.text, pos) || softEnd(lay.text, pos)) break;
    size_t step = lay.text[pos] == '\t' ? lay.tab - c % lay.tab : 1;
    c += step;
    ++pos;
  }
  // A column past the end of a wrapped line is the start of the next one.
  return Value::integer(static_cast<int64_t>(pos) + 1);
}

// MPOSTOLC(text, width, pos [, tab [, wrap]]): { line, 0-based column }.
XRT_FUNC(MPOSTOLC) {
  Layout lay = layout(args, 3, 4);
  int64_t pos = args[2].isNumber() ? args[2].toInt() : 1;
  if (pos < 1) pos = 1;
  size_t target = static_cast<size_t>(pos - 1);
  int64_t lineNo = 1;
  size_t col = 0;
  if (lay.width > 0) {
    size_t offset = 0;
    while (offset < lay.text.size()) {
      Line line = lineAt(lay, offset);
      if (target < line.next || line.next >= lay.text.size()) {
        col = columnsTo(lay, offset, target);
        break;
      }
      offset = line.next;
      ++lineNo;
    }
  }
  return Value::array({Value::integer(lineNo), Value::integer(static_cast<int64_t>(col))});
}

// HARDCR(text): soft line ends become hard ones.
XRT_FUNC(HARDCR) {
  if (!args[0].isString()) return Value::string("");
  std::string s = args[0].str();
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == kSoft && s[i + 1] == '\n') s[i] = '\r';
  return Value::string(std::move(s));
}

// MEMOTRAN(text [, hard [, soft]]): CR LF becomes the first character of
// hard (";"), a soft line end the first character of soft (" ").
XRT_FUNC(MEMOTRAN) {
  if (!args[0].isString()) return Value::string("");
  char hard = args[1].isString() ? (args[1].str().empty() ? '\0' : args[1].str()[0]) : ';';
  char soft = args[2].isString() ? (args[2].str().empty() ? '\0' : args[2].str()[0]) : ' ';
  std::string_view s = args[0].view();
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (i + 1 < s.size() && s[i + 1] == '\n' && (s[i] == '\r' || s[i] == kSoft)) {
      out += s[i] == '\r' ? hard : soft;
      ++i;
    } else {
      out += s[i];
    }
  }
  return Value::string(std::move(out));
}

}  // namespace xrt
