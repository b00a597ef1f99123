// @ ... PROMPT and MENU TO: a light-bar menu of the prompts placed since the
// last MENU TO. Arrows move the bar (round the ends with SET WRAP ON), Enter
// or a prompt's first letter chooses, Esc gives 0; SET MESSAGE shows the
// current prompt's message. On a stream the answer is a line holding the
// number or the first letter of a prompt.
#include <string>
#include <vector>

#include "picker.hpp"
#include "xrt/console.hpp"
#include "xrt/gt.hpp"
#include "xrt/settings.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

using namespace rtl;

struct Prompt {
  int row = 0;
  int col = 0;
  std::string text;
  std::string message;
};

// The prompts waiting for the next MENU TO; a MENU TO run from a SET KEY
// action has prompts of its own.
struct MenuState {
  std::vector<Prompt> prompts;
};

MenuState& menuState() {
  static MenuState s;
  return s;
}

enum Key : int {
  K_HOME = 1, K_PGDN = 3, K_RIGHT = 4, K_UP = 5, K_END = 6, K_ENTER = 13, K_PGUP = 18, K_LEFT = 19,
  K_DOWN = 24, K_ESC = 27,
};

int clampCoord(const Value& v, int fallback) {
  if (!v.isNumber()) return fallback;
  int64_t n = v.toInt();
  return n < -1000000 ? -1000000 : n > 1000000 ? 1000000 : static_cast<int>(n);
}

void drawPrompt(const Prompt& p, uint8_t attr) {
  gt::screen().putText(p.row, p.col, p.text, attr);
}

// The message line of SET MESSAGE: its old contents come back afterwards.
class MessageLine {
 public:
  MessageLine() {
    gt::Screen& s = gt::screen();
    row_ = settings().message;
    if (row_ <= 0 || row_ > s.maxRow()) row_ = -1;
    else saved_ = s.save({row_, 0, row_, s.maxCol()});
  }
  ~MessageLine() {
    if (row_ >= 0) gt::screen().restore({row_, 0, row_, gt::screen().maxCol()}, saved_);
  }
  MessageLine(const MessageLine&) = delete;
  MessageLine& operator=(const MessageLine&) = delete;
  void show(const std::string& text) {
    if (row_ < 0) return;
    gt::Screen& s = gt::screen();
    s.restore({row_, 0, row_, s.maxCol()}, saved_);
    if (text.empty()) return;
    int col = settings().mcenter ? (s.cols() - static_cast<int>(text.size())) / 2 : 0;
    s.putText(row_, col < 0 ? 0 : col, text, s.palette.pairs[0].attr());
  }

 private:
  int row_ = -1;
  std::string saved_;
};

size_t streamChoice(const std::vector<Prompt>& prompts) {
  std::vector<std::string> texts;
  for (const Prompt& p : prompts) texts.push_back(p.text);
  std::string line;
  while (readAnswerLine(line)) {
    if (line.find_first_not_of(' ') == std::string::npos) return 1;
    if (size_t n = answerItem(line, texts)) return n;
  }
  return 0;
}

size_t menuTo(const Value& var, const Value& name, std::vector<Prompt> prompts) {
  const size_t count = prompts.size();
  Value start = var.isBlock() ? evalBlock(var) : Value();
  size_t cur = start.isNumber() && start.toInt() >= 1 && static_cast<size_t>(start.toInt()) <= count
                   ? static_cast<size_t>(start.toInt())
                   : 1;
  if (streamConsole()) return streamChoice(prompts);
  gt::Screen& s = gt::screen();
  const uint8_t plain = s.palette.pairs[0].attr();
  const uint8_t bar = s.palette.pairs.size() > 1 ? s.palette.pairs[1].attr() : plain;
  std::vector<std::string> texts;
  for (const Prompt& p : prompts) texts.push_back(p.text);
  MessageLine message;
  for (;;) {
    s.dispBegin();
    for (size_t i = 0; i < count; ++i) drawPrompt(prompts[i], i + 1 == cur ? bar : plain);
    message.show(prompts[cur - 1].message);
    console::setPos(prompts[cur - 1].row, prompts[cur - 1].col);
    s.dispEnd();
    int key = gt::inkey(0, gt::keys::INKEY_KEYBOARD);
    if (key == 0 || key == K_ESC) return 0;
    Value action = call("SETKEY", {Value::integer(key)});
    if (action.isBlock()) {
      if (var.isBlock()) evalBlock(var, {Value::integer(static_cast<int64_t>(cur))});
      // The action may put up a menu of its own.
      std::vector<Prompt> mine = std::move(menuState().prompts);
      menuState().prompts.clear();
      evalBlock(action, {Value::string(CallStack::instance().procName(1)),
                         Value::integer(CallStack::instance().procLine(1)), name});
      menuState().prompts = std::move(mine);
      continue;
    }
    switch (key) {
      case K_UP: case K_LEFT:
        if (cur > 1) --cur;
        else if (settings().wrap) cur = count;
        break;
      case K_DOWN: case K_RIGHT:
        if (cur < count) ++cur;
        else if (settings().wrap) cur = 1;
        break;
      case K_HOME: cur = 1; break;
      case K_END: cur = count; break;
      case K_ENTER: case K_PGUP: case K_PGDN: return cur;
      default:
        if (size_t n = itemByLetter(key, texts, cur)) {
          cur = n;
          drawPrompt(prompts[cur - 1], bar);
          return cur;
        }
    }
  }
}

}  // namespace

// __ATPROMPT(row, col, prompt, [message]): shows the prompt and keeps it for
// the next MENU TO.
XRT_FUNC(__ATPROMPT) {
  gt::Screen& s = gt::screen();
  Prompt p;
  p.row = clampCoord(args[0], s.row);
  p.col = clampCoord(args[1], s.col);
  p.text = args[2].isString() ? args[2].str() : console::outText(args[2]);
  if (args[3].isString()) p.message = args[3].str();
  // Written at the cursor, so that a stream shows it too.
  console::setPos(p.row, p.col);
  s.write(p.text, s.palette.pairs[0].attr());
  menuState().prompts.push_back(std::move(p));
  return Value::logical(false);
}

// __MENUTO(block of the variable, name): the prompt chosen, 0 for none.
XRT_FUNC(__MENUTO) {
  std::vector<Prompt> prompts = std::move(menuState().prompts);
  menuState().prompts.clear();
  if (prompts.empty()) return Value::integer(0);
  size_t n = menuTo(args[0], args[1], std::move(prompts));
  Value result = Value::integer(static_cast<int64_t>(n));
  if (args[0].isBlock()) evalBlock(args[0], {result});
  return result;
}

}  // namespace xrt
