// FPT memo blocks, and the report and label file readers' refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../../../runtime/rdd/form_files.hpp"
#include "../../../runtime/rdd/form_support.hpp"
#include "../../../runtime/rdd/fpt_memo.hpp"

namespace {

namespace fs = std::filesystem;
using namespace xrt::rdd;
namespace ff = xrt::rdd::formfile;

// The directory has its own prefix, and the unnamed namespace keeps this function apart from
// others of the same name.
fs::path scratch(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("vx_rdd_forms_" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir / name;
}

// Each text is stored with 8 bytes in front and rounded up to whole blocks. The block numbers
// follow from the order of the writes: 512 / 32 = 16 is the first, the 100 characters take 17 to
// 20, and the next free block is 21.
TEST(FptMemo, BlocksOfTheHeaderSizeReusedWhenTheTextFits) {
  fs::path p = scratch("memo.fpt");
  ASSERT_TRUE(FptMemo::create(p.string(), 32));
  FptMemo m;
  ASSERT_TRUE(m.open(p.string(), false, false));
  // open is not told the size; it must come from the header that create wrote.
  EXPECT_EQ(m.blockSize(), 32u);
  int64_t a = m.write(0, "short");                 // 8 + 5 bytes: one block
  EXPECT_EQ(a, 16);                                // the first block after the 512-byte header
  int64_t b = m.write(0, std::string(100, 'x'));   // 108 bytes: four blocks
  EXPECT_EQ(b, 17);
  // 24 + 8 is exactly 32, the most that one block can take; the next write, one character longer,
  // crosses that limit.
  EXPECT_EQ(m.write(static_cast<uint32_t>(a), std::string(24, 'o')), a);  // still one block
  int64_t c = m.write(static_cast<uint32_t>(a), std::string(25, 'y'));    // two: moves to the end
  EXPECT_EQ(c, 21);
  EXPECT_EQ(m.read(static_cast<uint32_t>(c)), std::string(25, 'y'));
  EXPECT_EQ(m.read(static_cast<uint32_t>(b)), std::string(100, 'x'));
  // Block 3 would start at byte 96, still within the 512 bytes of the header.
  EXPECT_EQ(m.read(3), "");      // inside the header
  EXPECT_EQ(m.read(5000), "");   // beyond the file
  EXPECT_EQ(m.write(0, ""), 0);
  // A length running past the end of the file reads what is there.
  std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
  // Block 21 starts at byte 672, and the length of the text is in the four bytes from 676, high
  // byte first. The new value is 2147483647.
  f.seekp(static_cast<std::streamoff>(c) * 32 + 4);
  const char huge[4] = {'\x7f', '\xff', '\xff', '\xff'};
  f.write(huge, 4);
  // Closing brings the four bytes into the file before m, which has stayed open, reads it again.
  f.close();
  // Compares only the 25 characters that were written and leaves open what may follow them.
  EXPECT_EQ(m.read(static_cast<uint32_t>(c)).substr(0, 25), std::string(25, 'y'));
  fs::remove(p);
}

// Writes the low byte first: 1439, or 0x059F, becomes 9F 05. The string must already reach to at +
// 1, as nothing is appended.
void put16(std::string& b, size_t at, unsigned v) {
  b[at] = static_cast<char>(v & 0xff);
  b[at + 1] = static_cast<char>(v >> 8);
}

// A report of one column "QTY", header "Qty", width 5.
std::string sampleFrm() {
  // The zero filling counts as content: whatever is not set below is read as 0.
  std::string b(ff::kFrmSize, '\0');
  // The same mark stands in the first and the last word of the form.
  put16(b, 0, 2);
  put16(b, ff::kFrmSize - 2, 2);
  // An array and not a pointer, so that sizeof gives 8: two texts of three letters, each with its
  // closing zero. They start at 0 and 4 with a length of 4, as entered in the two tables below.
  const char exprs[] = "QTY\0Qty";
  std::memcpy(&b[ff::kExprs], exprs, sizeof exprs);
  put16(b, ff::kLengths, 4);
  put16(b, ff::kOffsets, 0);
  put16(b, ff::kLengths + 2, 4);
  put16(b, ff::kOffsets + 2, 4);
  put16(b, ff::kColumns, 5);
  // Columns refer to texts by their number: contents is text 0, "QTY", and header is text 1,
  // "Qty".
  put16(b, ff::kColumns + 8, 0);
  put16(b, ff::kColumns + 10, 1);
  // Five words that name no text. Left at 0 they would refer to text 0, "QTY".
  for (size_t at = ff::kParams; at < ff::kParams + 10; at += 2) put16(b, at, ff::kNoExpr);
  put16(b, ff::kParams + 10, 80);
  put16(b, ff::kParams + 12, 58);
  put16(b, ff::kParams + 14, 8);
  put16(b, ff::kParams + 18, 1);
  return b;
}

// Parses the valid form first, so that each later refusal is due to the one value changed. The
// margin case sets 80 against the page width of 80, which leaves no room for text; the column
// count case claims 26 where one is described.
TEST(FormFiles, ReportFormAndItsFaults) {
  std::string why;
  auto good = parseFrm(sampleFrm(), why);
  ASSERT_TRUE(good) << why;
  ASSERT_EQ(good->columns.size(), 1u);
  EXPECT_EQ(good->columns[0].contents, "QTY");
  EXPECT_EQ(good->columns[0].header, "Qty");
  EXPECT_TRUE(good->ejectBefore);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"truncated", [](std::string& b) { b.resize(1000); }},
      {"signature", [](std::string& b) { put16(b, 0, 3); }},
      {"expression number", [](std::string& b) { put16(b, ff::kColumns + 8, 60); }},
      {"expression offset", [](std::string& b) { put16(b, ff::kOffsets, 1439); }},
      {"no contents", [](std::string& b) { put16(b, ff::kColumns + 8, ff::kNoExpr); }},
      {"zero width", [](std::string& b) { put16(b, ff::kColumns, 0); }},
      {"column count", [](std::string& b) { put16(b, ff::kParams + 18, 26); }},
      {"margins", [](std::string& b) { put16(b, ff::kParams + 14, 80); }},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that damage does not add up.
    std::string b = sampleFrm();
    c.damage(b);
    EXPECT_FALSE(parseFrm(b, why)) << c.what;
  }
}

// The settings are 16-bit words at odd offsets from 61 on. The word at 61 gives the number of
// contents lines: 2 here, so two strings come back. 0 and 17 are refused for it.
TEST(FormFiles, LabelFormAndItsFaults) {
  // Filled with blanks, not zeros: the second contents line is never written and must come back as
  // an empty string, its blanks dropped.
  std::string b(ff::kLblSize, ' ');
  b[0] = b[ff::kLblSize - 1] = 2;
  put16(b, 61, 2);
  put16(b, 63, 20);
  put16(b, 65, 0);
  put16(b, 67, 1);
  put16(b, 69, 2);
  put16(b, 71, 3);
  // Copies the ten characters without the closing zero, so the blanks go on right after the text.
  std::memcpy(&b[ff::kLblContents], "NAME, CITY", 10);
  std::string why;
  auto good = parseLbl(b, why);
  ASSERT_TRUE(good) << why;
  EXPECT_EQ(good->contents, (std::vector<std::string>{"NAME, CITY", ""}));
  // The split is at the comma alone; the blank after it stays with " CITY".
  EXPECT_EQ(splitList(good->contents[0]), (std::vector<std::string>{"NAME", " CITY"}));
  // Commas inside parentheses, quotes or brackets do not separate, so five commas give just three
  // parts.
  EXPECT_EQ(splitList("f(a, b), \"x,y\", c[1, 2]").size(), 3u);
  for (auto [at, value] : {std::pair{61, 0}, {61, 17}, {63, 0}, {71, 6}}) {
    std::string d = b;
    put16(d, static_cast<size_t>(at), static_cast<unsigned>(value));
    EXPECT_FALSE(parseLbl(d, why)) << at << "=" << value;
  }
  // 60 bytes end before the first setting at 61.
  EXPECT_FALSE(parseLbl(b.substr(0, 60), why));
}

TEST(FormSupport, WrapBreaksAfterBlanks) {
  // "blue ink, one " is exactly 14 characters; the break comes after its last blank, which is then
  // dropped.
  EXPECT_EQ(wrapText("blue ink, one litre", 14), (std::vector<std::string>{"blue ink, one", "litre"}));
  // Without a blank to break at, the word is cut at the full width: 4, 4 and 2 letters.
  EXPECT_EQ(wrapText("abcdefghij", 4), (std::vector<std::string>{"abcd", "efgh", "ij"}));
  // An empty text still gives one line.
  EXPECT_EQ(wrapText("", 4), (std::vector<std::string>{""}));
}

}  // namespace
