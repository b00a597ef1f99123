// ALERT(): a message box in the middle of the screen with a row of buttons.
// ";" breaks the message into lines; arrows move between the buttons,
// Enter or a button's first letter chooses, Esc gives 0. The screen under
// the box comes back afterwards. On a stream the message and the buttons
// are written as lines and the answer is a line (a number or a first
// letter; an empty line or the end of the input chooses the first button).
#include <chrono>
#include <string>
#include <vector>

#include "picker.hpp"
#include "xrt/console.hpp"
#include "xrt/gt.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

using namespace rtl;

constexpr const char* kDefaultColor = "W+/R,W+/B";

// The //NOALERT start option switches alerts off; __NONOALERT() on again.
struct AlertState {
  bool checked = false;
  bool suppressed = false;
};

AlertState& alertState() {
  static AlertState s;
  if (!s.checked) {
    s.checked = true;
    s.suppressed = call("HB_ARGCHECK", {Value::string("NOALERT")}).asLogical();
  }
  return s;
}

std::vector<std::string> splitLines(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t semi = text.find(';', start);
    std::string line = text.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    // A line wider than the screen is broken at its width.
    while (line.size() > width) {
      lines.push_back(line.substr(0, width));
      line.erase(0, width);
    }
    lines.push_back(line);
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return lines;
}

int streamAlert(const std::vector<std::string>& lines, const std::vector<std::string>& buttons) {
  for (const std::string& l : lines) {
    console::newLine();
    console::outAlt(l);
  }
  std::string row;
  for (size_t i = 0; i < buttons.size(); ++i) row += (i ? "  " : "") + std::string("[") + buttons[i] + "]";
  console::newLine();
  console::outAlt(row);
  console::newLine();
  std::string line;
  while (readAnswerLine(line)) {
    if (line.find_first_not_of(' ') == std::string::npos) return 1;
    if (size_t n = answerItem(line, buttons)) return static_cast<int>(n);
  }
  return 1;
}

int alert(const std::string& message, std::vector<std::string> buttons, const std::string& colors, double delay) {
  gt::Screen& s = gt::screen();
  const size_t maxWidth = static_cast<size_t>(s.cols() > 6 ? s.cols() - 6 : 1);
  std::vector<std::string> lines = splitLines(message, maxWidth);
  if (buttons.empty()) buttons.push_back("Ok");
  for (std::string& b : buttons)
    if (b.size() > maxWidth) b.resize(maxWidth);
  if (streamConsole()) return streamAlert(lines, buttons);
  // The box: the lines, a blank line, the buttons, inside a frame.
  const int maxRows = s.rows() > 4 ? s.rows() - 4 : 1;
  if (static_cast<int>(lines.size()) > maxRows) lines.resize(static_cast<size_t>(maxRows));
  size_t buttonsWidth = 0;
  for (const std::string& b : buttons) buttonsWidth += b.size() + 4;
  size_t inner = buttonsWidth;
  for (const std::string& l : lines) inner = l.size() > inner ? l.size() : inner;
  if (inner > static_cast<size_t>(s.cols() - 4)) inner = static_cast<size_t>(s.cols() > 4 ? s.cols() - 4 : 1);
  const int width = static_cast<int>(inner) + 4;
  const int height = static_cast<int>(lines.size()) + 4;
  const int top = (s.rows() - height) / 2 < 0 ? 0 : (s.rows() - height) / 2;
  const int left = (s.cols() - width) / 2 < 0 ? 0 : (s.cols() - width) / 2;
  const gt::Rect area{top, left, top + height - 1, left + width - 1};
  const std::string saved = s.save(area);
  const int savedRow = s.row, savedCol = s.col;
  const uint8_t boxAttr = pairAttr(colors, 0);
  const uint8_t barAttr = pairAttr(colors, 1);
  static const uint8_t frame[8] = {0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3};
  size_t cur = 0;
  const int buttonRow = top + height - 2;
  auto draw = [&] {
    s.dispBegin();
    s.box(area, frame, ' ', boxAttr);
    for (size_t i = 0; i < lines.size(); ++i) {
      int col = left + (width - static_cast<int>(lines[i].size())) / 2;
      s.putText(top + 1 + static_cast<int>(i), col, lines[i], boxAttr);
    }
    int col = left + (width - static_cast<int>(buttonsWidth)) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
      std::string b = " " + buttons[i] + " ";
      s.putText(buttonRow, col + 1, b, i == cur ? barAttr : boxAttr);
      if (i == cur) console::setPos(buttonRow, col + 2);
      col += static_cast<int>(b.size()) + 2;
    }
    s.dispEnd();
  };
  int choice = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(delay > 0 ? delay : 0);
  for (;;) {
    draw();
    double wait = 0;
    if (delay > 0) {
      wait = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
      if (wait <= 0) break;
    }
    int key = gt::inkey(wait, gt::keys::INKEY_KEYBOARD);
    if (key == 0) break;  // the time is up or the input ended: 0
    if (key == gt::keys::K_ESC) break;
    if (key == gt::keys::K_ENTER) {
      choice = static_cast<int>(cur) + 1;
      break;
    }
    if (key == 4 || key == 24 || key == 9) cur = (cur + 1) % buttons.size();                        // Right, Down, Tab
    else if (key == 19 || key == 5 || key == 271) cur = (cur + buttons.size() - 1) % buttons.size();  // Left, Up, Shift+Tab
    else if (size_t n = itemByLetter(key, buttons, 0)) {
      choice = static_cast<int>(n);
      break;
    }
  }
  s.restore(area, saved);
  console::setPos(savedRow, savedCol);
  return choice;
}

}  // namespace

// ALERT(message, [buttons], [colors], [delaySeconds])
XRT_FUNC(ALERT) {
  if (alertState().suppressed) return {};
  std::string message = args[0].isString() ? args[0].str() : console::outText(args[0]);
  std::vector<std::string> buttons;
  if (args[1].isArray())
    for (const Value& b : args[1].items())
      if (b.isString() && !b.str().empty()) buttons.push_back(b.str());
  std::string colors = args[2].isString() ? args[2].str() : kDefaultColor;
  double delay = args[3].isNumber() ? args[3].asDouble() : 0;
  return Value::integer(alert(message, std::move(buttons), colors, delay));
}

// __NONOALERT(): alerts show even when the start options switched them off.
XRT_FUNC(__NONOALERT) {
  alertState().suppressed = false;
  return {};
}

}  // namespace xrt
