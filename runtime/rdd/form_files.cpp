/*
 * Decodes the fixed-size report and label files into layouts. Each parser checks the exact file
 * size first, since word() and the later substr() calls rely on it for their bounds. Numbers are
 * then range-checked before they drive a loop, and on failure the parser sets why and returns no
 * layout.
 */
#include "form_files.hpp"

#include <cstdint>

namespace xrt::rdd {
namespace {

using namespace formfile;

// Low byte first: C6 07 gives 0x07C6 = 1990. The casts to unsigned char keep bytes above 0x7F from
// being sign-extended. Nothing is checked here, so at + 1 must lie inside b.
unsigned word(std::string_view b, size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8;
}

bool yes(char c) { return c == 'Y' || c == 'y' || c == 'T' || c == 't'; }

// Text up to the first NUL, trailing blanks dropped.
std::string cText(std::string_view b) {
  size_t nul = b.find('\0');
  if (nul != std::string_view::npos) b = b.substr(0, nul);
  while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
  return std::string(b);
}

// Expression n of the expression area; false when its entry is out of range.
bool expression(std::string_view b, unsigned n, std::string& out) {
  out.clear();
  // Must come before the range check, which would refuse 0xffff; having no expression is a success
  // with empty text.
  if (n == kNoExpr) return true;
  if (n >= kExprCount) return false;
  unsigned len = word(b, kLengths + 2 * n), off = word(b, kOffsets + 2 * n);
  if (len == 0) return true;
  // Testing off first keeps the subtraction from wrapping. With off 1430, a length of 10 just fits
  // the 1440 bytes and 11 is refused.
  if (off >= kExprArea || len > kExprArea - off) return false;
  out = cText(b.substr(kExprs + off, len));
  return true;
}

}  // namespace

std::optional<FrmLayout> parseFrm(std::string_view b, std::string& why) {
  if (b.size() != kFrmSize || word(b, 0) != 2 || word(b, kFrmSize - 2) != 2) {
    why = "not a report form";
    return std::nullopt;
  }
  FrmLayout r;
  std::string_view p = b.substr(kParams);
  auto expr = [&](unsigned n, std::string& out) {
    if (expression(b, n, out)) return true;
    why = "expression out of range";
    return false;
  };
  if (!expr(word(p, 0), r.pageHeader) || !expr(word(p, 2), r.groupExpr) || !expr(word(p, 4), r.subgroupExpr) ||
      !expr(word(p, 6), r.groupHeader) || !expr(word(p, 8), r.subgroupHeader))
    return std::nullopt;
  r.pageWidth = static_cast<int>(word(p, 10));
  r.linesPerPage = static_cast<int>(word(p, 12));
  r.leftMargin = static_cast<int>(word(p, 14));
  r.rightMargin = static_cast<int>(word(p, 16));
  unsigned count = word(p, 18);
  r.doubleSpace = yes(p[20]);
  r.summary = yes(p[21]);
  r.ejectAfterGroup = yes(p[22]);
  unsigned options = static_cast<unsigned char>(p[23]);
  // Bit 1 is inverted, the others are not: options 5 gives no eject before, no eject after, and
  // plain.
  r.ejectBefore = !(options & 1);
  r.ejectAfter = (options & 2) != 0;
  r.plain = (options & 4) != 0;
  // The column limit keeps the loop below inside its area: 1664 + 25 * 12 = 1964, where the
  // parameters start. The margins must leave at least one character: width 80 with margins 40 and
  // 40 is refused, 40 and 39 passes.
  if (count > kMaxColumns || r.pageWidth < 1 || r.pageWidth > 1000 || r.linesPerPage < 1 ||
      r.leftMargin + r.rightMargin >= r.pageWidth) {
    why = "page layout out of range";
    return std::nullopt;
  }
  for (unsigned i = 0; i < count; ++i) {
    std::string_view c = b.substr(kColumns + i * kColumnSize, kColumnSize);
    FrmColumn col;
    col.width = static_cast<int>(word(c, 0));
    col.total = yes(c[5]);
    col.decimals = static_cast<int>(word(c, 6));
    if (!expr(word(c, 8), col.contents) || !expr(word(c, 10), col.header)) return std::nullopt;
    // A column needs contents, but its header may be empty.
    if (col.width < 1 || col.width > r.pageWidth || col.decimals > 15 || col.contents.empty()) {
      why = "column out of range";
      return std::nullopt;
    }
    r.columns.push_back(std::move(col));
  }
  return r;
}

std::optional<LblLayout> parseLbl(std::string_view b, std::string& why) {
  if (b.size() != kLblSize || b[0] != 2 || b[kLblSize - 1] != 2) {
    why = "not a label form";
    return std::nullopt;
  }
  LblLayout l;
  l.remark = cText(b.substr(1, 60));
  l.height = static_cast<int>(word(b, 61));
  l.width = static_cast<int>(word(b, 63));
  l.leftMargin = static_cast<int>(word(b, 65));
  l.lines = static_cast<int>(word(b, 67));
  l.spaces = static_cast<int>(word(b, 69));
  l.across = static_cast<int>(word(b, 71));
  if (l.height < 1 || l.height > static_cast<int>(kLblLines) || l.width < 1 || l.width > 120 || l.across < 1 ||
      l.across > 5 || l.leftMargin > 250 || l.lines > 16 || l.spaces > 120) {
    why = "label layout out of range";
    return std::nullopt;
  }
  // The height was limited to 16 above, so the last line ends at 73 + 16 * 60 = 1033, just before
  // the closing signature. Blank lines are kept as empty strings, so contents has height entries.
  for (int i = 0; i < l.height; ++i) l.contents.push_back(cText(b.substr(kLblContents + i * kLblLineSize, kLblLineSize)));
  return l;
}

}  // namespace xrt::rdd
