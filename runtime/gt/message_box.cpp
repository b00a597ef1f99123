// A message box on a full-screen driver: a framed box in the middle of the
// screen that waits for a key and then gives back what it covered.
#include <algorithm>
#include <string>
#include <vector>

#include "xrt/gt.hpp"
#include "xrt/settings.hpp"

namespace xrt::gt {
namespace {

constexpr uint8_t kDouble[8] = {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA};
constexpr uint8_t kBoxAttr = 0x4F;  // W+/R
constexpr std::string_view kHint = "Press any key";

// The text in lines of at most width characters, broken at blanks where
// possible.
std::vector<std::string> wrapped(std::string_view text, size_t width) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    do {
      size_t take = para.size() <= width ? para.size() : width;
      if (take < para.size()) {
        size_t blank = para.substr(0, take + 1).find_last_of(' ');
        if (blank != std::string_view::npos && blank > 0) take = blank;
      }
      out.emplace_back(para.substr(0, take));
      para.remove_prefix(take);
      while (!para.empty() && para.front() == ' ') para.remove_prefix(1);
    } while (!para.empty());
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

}  // namespace

int messageBox(std::string_view title, std::string_view text) {
  Screen& s = screen();
  const int innerMax = std::max(1, std::min(s.cols() - 4, 70));
  std::vector<std::string> lines = wrapped(text, static_cast<size_t>(innerMax));
  const int textRows = std::max(1, std::min<int>(static_cast<int>(lines.size()), s.rows() - 4));
  size_t widest = std::max(title.size() + 2, kHint.size());
  for (const std::string& l : lines) widest = std::max(widest, l.size());
  const int inner = std::min<int>(static_cast<int>(widest), innerMax);
  const int height = textRows + 4, width = inner + 4;
  const int top = std::max(0, (s.rows() - height) / 2), left = std::max(0, (s.cols() - width) / 2);
  const Rect area{top, left, top + height - 1, left + width - 1};

  const std::string under = s.save(area);
  const int oldRow = s.row, oldCol = s.col, oldCursor = settings().cursor;
  // Shown even inside the program's DISPBEGIN().
  const int oldDispCount = s.dispCount;
  s.dispCount = 0;
  s.dispBegin();
  s.box(area, kDouble, ' ', kBoxAttr);
  if (!title.empty()) {
    std::string head = " " + std::string(title.substr(0, static_cast<size_t>(inner))) + " ";
    s.putText(top, left + (width - static_cast<int>(head.size())) / 2, head, kBoxAttr);
  }
  for (int i = 0; i < textRows; ++i) s.putText(top + 1 + i, left + 2, lines[static_cast<size_t>(i)], kBoxAttr);
  s.putText(top + height - 2, left + (width - static_cast<int>(kHint.size())) / 2, kHint, kBoxAttr);
  settings().cursor = SC_NONE;
  s.dispEnd();

  // Waits on the driver itself: keys typed ahead stay for the program.
  InputEvent e;
  for (;;) {
    console::Driver::Input got = s.driver->poll(-1, e);
    if (got == console::Driver::Input::Ended) break;
    if (got == console::Driver::Input::Event && eventMaskOf(e.key) == keys::INKEY_KEYBOARD) break;
  }
  settings().cursor = oldCursor;
  s.row = oldRow;
  s.col = oldCol;
  s.restore(area, under);
  s.dispCount = oldDispCount;
  return 1;
}

}  // namespace xrt::gt
