// ACHOICE(): a scrolling pick list of an array's strings in a window.
// Items may be made unselectable; a user function (a name or a block)
// takes over the keys the list does not handle and is told when the list
// is idle or hits its top or bottom. On a stream the answer is a line
// holding the number or the first letter of an item.
#include <string>
#include <vector>

#include "picker.hpp"
#include "xrt/console.hpp"
#include "xrt/gt.hpp"
#include "xrt/macro.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

using namespace rtl;

// Modes passed to the user function, and what it answers (achoice.ch).
enum Mode : int { AC_IDLE = 0, AC_HITTOP, AC_HITBOTTOM, AC_EXCEPT, AC_NOITEM };
enum Answer : int { AC_ABORT = 0, AC_SELECT, AC_CONT, AC_GOTO };

enum Key : int {
  K_HOME = 1, K_PGDN = 3, K_RIGHT = 4, K_UP = 5, K_END = 6, K_ENTER = 13, K_PGUP = 18, K_LEFT = 19,
  K_DOWN = 24, K_ESC = 27, K_CTRL_PGDN = 30, K_CTRL_PGUP = 31,
};

int coord(const Value& v, int fallback) {
  if (!v.isNumber()) return fallback;
  int64_t n = v.toInt();
  return n < -1000000 ? -1000000 : n > 1000000 ? 1000000 : static_cast<int>(n);
}

class Picker {
 public:
  Picker(Args& args) {
    gt::Screen& s = gt::screen();
    top_ = coord(args[0], 0);
    left_ = coord(args[1], 0);
    bottom_ = coord(args[2], s.maxRow());
    right_ = coord(args[3], s.maxCol());
    if (bottom_ < top_) bottom_ = top_;
    if (right_ < left_) right_ = left_;
    if (args[4].isArray())
      for (const Value& v : args[4].items()) {
        if (!v.isString()) break;  // the list ends at the first item that is no string
        items_.push_back(v.str());
      }
    selectable_.assign(items_.size(), true);
    const Value& sel = args[5];
    if (sel.isLogical()) {
      selectable_.assign(items_.size(), sel.asLogical());
    } else if (sel.isArray()) {
      const auto& flags = sel.items();
      for (size_t i = 0; i < items_.size() && i < flags.size(); ++i) selectable_[i] = isTrue(flags[i]);
    }
    udf_ = args[6];
    if (udf_.isString() && udf_.str().empty()) udf_ = Value();
    int64_t init = args[7].isNumber() ? args[7].toInt() : 1;
    cur_ = init >= 1 && static_cast<size_t>(init) <= items_.size() ? static_cast<size_t>(init) - 1 : 0;
    int rowPos = coord(args[8], 0);
    rows_ = static_cast<size_t>(bottom_ - top_ + 1);
    first_ = cur_ >= static_cast<size_t>(rowPos < 0 ? 0 : rowPos) ? cur_ - static_cast<size_t>(rowPos < 0 ? 0 : rowPos) : 0;
  }

  int run() {
    if (items_.empty() || !anySelectable()) {
      if (hasUdf()) callUdf(AC_NOITEM);
      return 0;
    }
    if (!selectable_[cur_] && !step(1)) step(-1);
    if (streamConsole()) return streamAnswer();
    int mode = AC_IDLE;
    for (;;) {
      draw();
      if (hasUdf() && mode != AC_IDLE) {
        int answer = callUdf(mode);
        mode = AC_IDLE;
        if (int r = applyAnswer(answer); r >= 0) return r;
        continue;
      }
      if (hasUdf() && gt::nextKey(gt::keys::INKEY_KEYBOARD) == 0) {
        int answer = callUdf(AC_IDLE);
        if (int r = applyAnswer(answer); r >= 0) return r;
        draw();
      }
      int key = gt::inkey(0, gt::keys::INKEY_KEYBOARD);
      if (key == 0) return 0;  // the input ended
      lastKey_ = key;
      switch (key) {
        case K_UP: if (!step(-1)) mode = AC_HITTOP; break;
        case K_DOWN: if (!step(1)) mode = AC_HITBOTTOM; break;
        case K_PGUP:
          if (!move(-static_cast<long>(rows_))) mode = AC_HITTOP;
          break;
        case K_PGDN:
          if (!move(static_cast<long>(rows_))) mode = AC_HITBOTTOM;
          break;
        case K_CTRL_PGUP: case K_HOME:
          if (!move(-static_cast<long>(items_.size()))) mode = AC_HITTOP;
          break;
        case K_CTRL_PGDN: case K_END:
          if (!move(static_cast<long>(items_.size()))) mode = AC_HITBOTTOM;
          break;
        default:
          if (hasUdf()) {
            mode = AC_EXCEPT;
            break;
          }
          if (key == K_ENTER) return static_cast<int>(cur_) + 1;
          if (key == K_ESC || key == K_LEFT || key == K_RIGHT) return 0;
          gotoLetter(key);
      }
      if (!hasUdf()) mode = AC_IDLE;
    }
  }

 private:
  static bool isTrue(const Value& v) {
    if (v.isLogical()) return v.asLogical();
    if (v.isString()) {
      Value r = macro::evaluate(v.str());
      return r.isLogical() && r.asLogical();
    }
    return true;
  }
  bool hasUdf() const { return udf_.isBlock() || udf_.isString(); }
  bool anySelectable() const {
    for (bool b : selectable_)
      if (b) return true;
    return false;
  }

  // Moves the bar one selectable item in direction dir; false at the end.
  bool step(int dir) {
    size_t i = cur_;
    for (;;) {
      if (dir < 0 ? i == 0 : i + 1 >= items_.size()) return false;
      i = dir < 0 ? i - 1 : i + 1;
      if (selectable_[i]) {
        cur_ = i;
        return true;
      }
    }
  }

  // Moves by n items (to the nearest selectable one); false when the bar
  // was at that end already.
  bool move(long n) {
    size_t before = cur_;
    long target = static_cast<long>(cur_) + n;
    if (target < 0) target = 0;
    if (target >= static_cast<long>(items_.size())) target = static_cast<long>(items_.size()) - 1;
    cur_ = static_cast<size_t>(target);
    if (!selectable_[cur_] && !step(n < 0 ? 1 : -1)) step(n < 0 ? -1 : 1);
    if (n < 0 && first_ > cur_) first_ = first_ >= rows_ ? first_ - rows_ : 0;
    return cur_ != before;
  }

  bool gotoLetter(int key) {
    size_t from = cur_ + 1;
    for (size_t k = 0; k < items_.size(); ++k) {
      size_t i = (from + k) % items_.size();
      size_t hit = itemByLetter(key, {items_[i]}, 0);
      if (hit && selectable_[i]) {
        cur_ = i;
        return true;
      }
    }
    return false;
  }

  void draw() {
    gt::Screen& s = gt::screen();
    if (cur_ < first_) first_ = cur_;
    if (cur_ >= first_ + rows_) first_ = cur_ - rows_ + 1;
    const std::string colors = console::color();
    const uint8_t plain = pairAttr(colors, 0), bar = pairAttr(colors, 1), off = pairAttr(colors, 4);
    const size_t width = static_cast<size_t>(right_ - left_ + 1);
    s.dispBegin();
    for (size_t r = 0; r < rows_; ++r) {
      size_t i = first_ + r;
      std::string text = i < items_.size() ? items_[i] : std::string();
      text.resize(width, ' ');
      uint8_t attr = i == cur_ ? bar : (i < items_.size() && !selectable_[i]) ? off : plain;
      s.putText(top_ + static_cast<int64_t>(r), left_, text, attr);
    }
    console::setPos(top_ + static_cast<int>(cur_ - first_), left_);
    s.dispEnd();
  }

  int callUdf(int mode) {
    Value args[3] = {Value::integer(mode), Value::integer(static_cast<int64_t>(cur_) + 1),
                     Value::integer(static_cast<int64_t>(cur_ - first_))};
    Value r;
    if (udf_.isBlock()) {
      Args a(args, 3);
      r = evalBlock(udf_, a);
    } else {
      r = call(upper(udf_.str()), {args[0], args[1], args[2]});
    }
    return r.isNumber() ? static_cast<int>(r.toInt()) : AC_CONT;
  }

  // What the user function's answer does: the result of ACHOICE(), or -1
  // to go on.
  int applyAnswer(int answer) {
    switch (answer) {
      case AC_ABORT: return 0;
      case AC_SELECT: return static_cast<int>(cur_) + 1;
      case AC_GOTO: gotoLetter(lastKey_); return -1;
      default: return -1;
    }
  }

  int streamAnswer() {
    std::vector<std::string> choices;
    for (size_t i = 0; i < items_.size(); ++i) choices.push_back(selectable_[i] ? items_[i] : std::string());
    std::string line;
    while (readAnswerLine(line)) {
      if (line.find_first_not_of(' ') == std::string::npos) return static_cast<int>(cur_) + 1;
      size_t n = answerItem(line, choices);
      if (n && selectable_[n - 1]) return static_cast<int>(n);
    }
    return 0;
  }

  int top_ = 0, left_ = 0, bottom_ = 0, right_ = 0;
  std::vector<std::string> items_;
  std::vector<bool> selectable_;
  Value udf_;
  size_t cur_ = 0;
  size_t first_ = 0;  // the item on the window's first row
  size_t rows_ = 1;
  int lastKey_ = 0;
};

}  // namespace

// ACHOICE(top, left, bottom, right, items, [selectable], [userFunction],
//         [initialItem], [windowRow])
XRT_FUNC(ACHOICE) {
  Picker picker(args);
  return Value::integer(picker.run());
}

}  // namespace xrt
