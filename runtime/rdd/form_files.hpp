// The report (.frm) and label (.lbl) files of the report and label
// designers, read into plain layouts. Both files begin and end with the
// signature 2; numbers are little-endian 16-bit words.
//
// .frm (1990 bytes): at 2 the used size of the expression area; at 4 the
// lengths (with the closing NUL) and at 114 the offsets of up to 55
// expressions; at 224 the 1440-byte expression area; at 1664 25 column
// records of 12 bytes (width, total flag, decimals, contents and header
// expression numbers); at 1964 the 24-byte parameters (page header, group
// and subgroup expressions and headers, page width, lines per page, left
// and right margins, column count, double space, summary, eject after
// group, options: 1 no eject before, 2 eject after, 4 plain).
//
// .lbl (1034 bytes): at 1 a 60-byte remark; at 61 height, width, left
// margin, lines between, spaces between, labels across; at 73 16 lines of
// 60 bytes of contents.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xrt::rdd {

struct FrmColumn {
  std::string contents;  // expression
  std::string header;    // lines separated by ';'
  int width = 0, decimals = 0;
  bool total = false;
};

struct FrmLayout {
  std::string pageHeader;  // lines separated by ';'
  std::string groupExpr, groupHeader, subgroupExpr, subgroupHeader;
  int pageWidth = 80, linesPerPage = 58, leftMargin = 8, rightMargin = 0;
  bool doubleSpace = false, summary = false, ejectAfterGroup = false;
  bool ejectBefore = true, ejectAfter = false, plain = false;
  std::vector<FrmColumn> columns;
};

struct LblLayout {
  std::string remark;
  int height = 0, width = 0, leftMargin = 0, lines = 0, spaces = 0, across = 0;
  std::vector<std::string> contents;  // one expression list per line (height lines)
};

namespace formfile {
constexpr size_t kFrmSize = 1990, kLblSize = 1034;
constexpr size_t kExprCount = 55, kExprArea = 1440, kMaxColumns = 25;
constexpr size_t kLengths = 4, kOffsets = 114, kExprs = 224, kColumns = 1664, kParams = 1964;
constexpr size_t kColumnSize = 12;
constexpr size_t kLblLines = 16, kLblLineSize = 60, kLblContents = 73;
constexpr unsigned kNoExpr = 0xffff;
}  // namespace formfile

// The layout the bytes describe; nullopt with why set when they are not a
// sound file of the kind (size, signatures, numbers out of range).
std::optional<FrmLayout> parseFrm(std::string_view bytes, std::string& why);
std::optional<LblLayout> parseLbl(std::string_view bytes, std::string& why);

}  // namespace xrt::rdd
