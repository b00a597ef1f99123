// MEMOEDIT(): a text editor in a window, with word wrap, tab stops, a
// read-only mode and a user function that is told of the start, of idle
// moments and of the keys the editor leaves to it. Ctrl+W keeps the edit,
// Esc abandons it; when the input ends, what was typed is kept.
#include <string>

#include "memo_text.hpp"
#include "xrt/console.hpp"
#include "xrt/gt.hpp"
#include "xrt/settings.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

using rtl::MemoText;

enum Mode : int { ME_IDLE = 0, ME_UNKEY, ME_UNKEYX, ME_INIT };
// Answers from 1 to 31 are free for key codes, which run() carries out as if the key had been
// pressed.
enum Answer : int {
  ME_DEFAULT = 0, ME_IGNORE = 32, ME_DATA = 33, ME_TOGGLEWRAP = 34, ME_TOGGLESCROLL = 35, ME_WORDRIGHT = 100,
  ME_BOTTOMRIGHT = 101,
};
enum Key : int {
  K_HOME = 1, K_CTRL_RIGHT = 2, K_PGDN = 3, K_RIGHT = 4, K_UP = 5, K_END = 6, K_DEL = 7, K_BS = 8, K_TAB = 9,
  K_ENTER = 13, K_PGUP = 18, K_LEFT = 19, K_CTRL_T = 20, K_INS = 22, K_CTRL_W = 23, K_DOWN = 24, K_CTRL_Y = 25,
  K_CTRL_LEFT = 26, K_ESC = 27, K_CTRL_HOME = 29, K_CTRL_PGDN = 30, K_CTRL_PGUP = 31,
};

// Limits a number to 0 through 1000000, so sums of coordinates stay well inside an int; anything
// but a number gives the fallback.
int coord(const Value& v, int fallback) {
  if (!v.isNumber()) return fallback;
  int64_t n = v.toInt();
  return n < 0 ? 0 : n > 1000000 ? 1000000 : static_cast<int>(n);
}

// Holds one editing session. The cursor is a paragraph and an offset, not a screen position, so it
// stays valid when rows are wrapped anew; row and column are worked out from text_ when needed.
// run() takes the keys, the two handlers change cursor and text, and draw() scrolls the window
// after the cursor.
class Editor {
 public:
  // text_ first gets a makeshift width of 1, because the real one may depend on the window, which
  // is only known in the body. It is then built again from original_.
  explicit Editor(Args& args)
      : original_(args[0].isString() ? args[0].str() : std::string()),
        text_(original_, 1, 4, true) {
    gt::Screen& s = gt::screen();
    top_ = coord(args[1], 0);
    left_ = coord(args[2], 0);
    bottom_ = coord(args[3], s.maxRow());
    right_ = coord(args[4], s.maxCol());
    if (bottom_ < top_) bottom_ = top_;
    if (right_ < left_) right_ = left_;
    editable_ = !args[5].isLogical() || args[5].asLogical();
    udf_ = args[6];
    // Must be read before the next statement, which turns every value but a block or a non-empty
    // name into NIL and so would lose the .F.
    displayOnly_ = udf_.isLogical() && !udf_.asLogical();
    if (!(udf_.isString() && !udf_.str().empty()) && !udf_.isBlock()) udf_ = Value();
    const int64_t width = args[7].isNumber() && args[7].toInt() > 0 ? args[7].toInt() : right_ - left_ + 1;
    const int64_t tab = args[8].isNumber() && args[8].toInt() > 0 ? args[8].toInt() : 4;
    text_ = MemoText(original_, static_cast<size_t>(width > 65535 ? 65535 : width),
                     static_cast<size_t>(tab > 64 ? 64 : tab), true);
    // The row argument counts from 1 and the column from 0: row 3 becomes index 2, while column 3
    // stays 3.
    size_t row = args[9].isNumber() && args[9].toInt() > 1 ? static_cast<size_t>(args[9].toInt() - 1) : 0;
    size_t col = args[10].isNumber() && args[10].toInt() > 0 ? static_cast<size_t>(args[10].toInt()) : 0;
    cur_ = text_.at(row, col);
    winRow_ = args[11].isNumber() ? static_cast<size_t>(coord(args[11], 0)) : 0;
    winCol_ = args[12].isNumber() ? static_cast<size_t>(coord(args[12], 0)) : 0;
    // Puts the cursor winRow_ lines below the top of the window: row 10 with winRow_ 3 starts at
    // row 7. Near the start of the text it stays at 0, and draw() corrects a start that leaves the
    // cursor outside.
    first_ = text_.rowOf(cur_) >= winRow_ ? text_.rowOf(cur_) - winRow_ : 0;
    firstCol_ = col >= winCol_ ? col - winCol_ : 0;
  }

  Value run() {
    draw();
    if (displayOnly_) return Value::string(original_);
    // The start call is repeated until it answers ME_DEFAULT, with a limit of 1000 so that a
    // function that never does cannot hold the editor here.
    if (!udf_.isNil())
      for (int i = 0; i < 1000 && callUdf(ME_INIT) != ME_DEFAULT; ++i) draw();
    for (;;) {
      draw();
      // The idle call is made at most once for each key read, and only when no key is waiting.
      if (!udf_.isNil() && gt::nextKey(gt::keys::INKEY_KEYBOARD) == 0) {
        callUdf(ME_IDLE);
        draw();
      }
      int key = gt::inkey(0, gt::keys::INKEY_KEYBOARD);
      if (key == 0) return result();  // the input ended: keep what was typed
      // Keys taken by the handlers never reach the user function. In read-only mode the editing
      // keys do, as handleEditing() is not asked.
      if (handleNavigation(key)) continue;
      if (editable_ && handleEditing(key)) continue;
      // Ctrl+W, Esc and the keys the editor does not know.
      int action = key;
      if (!udf_.isNil()) {
        int answer = callUdf(changed_ ? ME_UNKEYX : ME_UNKEY);
        if (answer == ME_IGNORE) continue;
        if (answer == ME_DATA) {
          // Only codes 32 to 255 can be inserted as text; for a control key this answer does
          // nothing.
          if (editable_ && key >= 32 && key <= 255) type(static_cast<char>(key));
          continue;
        }
        if (answer == ME_TOGGLEWRAP) {
          text_.setWrap(!text_.wrap());
          continue;
        }
        if (answer == ME_TOGGLESCROLL) continue;
        if (answer == ME_WORDRIGHT) {
          cur_ = text_.wordRight(cur_);
          continue;
        }
        if (answer == ME_BOTTOMRIGHT) {
          cur_ = {text_.paraCount() - 1, text_.para(text_.paraCount() - 1).size()};
          continue;
        }
        // The answer replaces the key: 25 deletes a row if editing is allowed. Neither handler
        // takes 23 or 27, so these go on to the exit tests below.
        if (answer >= 1 && answer <= 31) {
          action = answer;
          if (handleNavigation(action) || (editable_ && handleEditing(action))) continue;
        }
      }
      // Other keys match neither test and the loop goes on.
      if (action == K_CTRL_W) return editable_ ? result() : Value::string(original_);
      if (action == K_ESC) return Value::string(original_);
    }
  }

 private:
  // An untouched text comes back exactly as given, while text() would expand its tabs and move its
  // soft returns.
  Value result() const { return Value::string(changed_ ? text_.text() : original_); }

  // Returns true even when the cursor cannot move, so that the key is not offered to the user
  // function. The column is taken from the current row each time, so passing a shorter row loses
  // the old one.
  bool handleNavigation(int key) {
    const size_t row = text_.rowOf(cur_);
    const size_t col = cur_.off - text_.rows()[row].start;
    const size_t page = static_cast<size_t>(bottom_ - top_ + 1);
    const size_t last = text_.rows().size() - 1;
    switch (key) {
      case K_UP: if (row > 0) cur_ = text_.at(row - 1, col); return true;
      case K_DOWN: if (row < last) cur_ = text_.at(row + 1, col); return true;
      case K_LEFT:
        if (cur_.off > 0) --cur_.off;
        else if (cur_.para > 0) cur_ = {cur_.para - 1, text_.para(cur_.para - 1).size()};
        return true;
      case K_RIGHT:
        if (cur_.off < text_.para(cur_.para).size()) ++cur_.off;
        else if (cur_.para + 1 < text_.paraCount()) cur_ = {cur_.para + 1, 0};
        return true;
      case K_HOME: cur_ = text_.at(row, 0); return true;
      // The length is one too far on a wrapped row; at() brings it back to the last character.
      case K_END: cur_ = text_.at(row, text_.rows()[row].len); return true;
      // A window from 0 to 24 has a page of 25: row 30 goes to 5, and row 10 to 0.
      case K_PGUP: cur_ = text_.at(row > page ? row - page : 0, col); return true;
      case K_PGDN: cur_ = text_.at(row + page < last ? row + page : last, col); return true;
      case K_CTRL_PGUP: cur_ = {0, 0}; return true;
      case K_CTRL_PGDN: cur_ = {text_.paraCount() - 1, text_.para(text_.paraCount() - 1).size()}; return true;
      case K_CTRL_HOME: cur_ = text_.at(first_, 0); return true;
      case K_CTRL_LEFT: cur_ = text_.wordLeft(cur_); return true;
      case K_CTRL_RIGHT: cur_ = text_.wordRight(cur_); return true;
      case K_INS:
        // The flag lives in settings(), not in the editor; type() and the Enter key read it there.
        settings().insert = !settings().insert;
        return true;
      default: return false;
    }
  }

  // changed_ is set by the editing key itself, even if the text stays the same, as with Del at the
  // very end. False means the key is left to run().
  bool handleEditing(int key) {
    switch (key) {
      case K_ENTER:
        // When overwriting, Enter only moves to the next paragraph; in the last one there is none,
        // so it splits.
        if (settings().insert || cur_.para + 1 >= text_.paraCount()) cur_ = text_.split(cur_);
        else cur_ = {cur_.para + 1, 0};
        changed_ = true;
        return true;
      case K_BS: cur_ = text_.backSpace(cur_); changed_ = true; return true;
      case K_DEL: cur_ = text_.del(cur_); changed_ = true; return true;
      case K_CTRL_T: cur_ = text_.delWordRight(cur_); changed_ = true; return true;
      case K_CTRL_Y: cur_ = text_.delRow(cur_); changed_ = true; return true;
      case K_TAB: {
        // Blanks up to the next stop, counted from the start of the paragraph: offset 6 with tab
        // size 4 gives 2. They are inserted even in overwrite mode.
        size_t n = text_.tabSize() - cur_.off % text_.tabSize();
        for (size_t i = 0; i < n; ++i) cur_ = text_.put(cur_, ' ', true);
        changed_ = true;
        return true;
      }
      default:
        if (key < 32 || key > 255) return false;
        type(static_cast<char>(key));
        return true;
    }
  }

  void type(char c) {
    cur_ = text_.put(cur_, c, settings().insert);
    changed_ = true;
  }

  // Passes the mode, the row counted from 1 and the column from 0. An answer that is not a number
  // counts as ME_DEFAULT.
  int callUdf(int mode) {
    const size_t row = text_.rowOf(cur_);
    Value line = Value::integer(static_cast<int64_t>(row) + 1);
    Value col = Value::integer(static_cast<int64_t>(cur_.off - text_.rows()[row].start));
    Value r = udf_.isBlock() ? evalBlock(udf_, {Value::integer(mode), line, col})
                             : call(upper(udf_.str()), {Value::integer(mode), line, col});
    return r.isNumber() ? static_cast<int>(r.toInt()) : ME_DEFAULT;
  }

  void draw() {
    gt::Screen& s = gt::screen();
    if (!s.driver->fullScreen()) return;  // a stream has no window to show
    const size_t height = static_cast<size_t>(bottom_ - top_ + 1);
    const size_t width = static_cast<size_t>(right_ - left_ + 1);
    const size_t row = text_.rowOf(cur_);
    const size_t col = cur_.off - text_.rows()[row].start;
    // Scrolls just far enough to show the cursor: with height 25 and first_ 0, row 30 makes first_
    // 6.
    if (row < first_) first_ = row;
    if (row >= first_ + height) first_ = row - height + 1;
    if (col < firstCol_) firstCol_ = col;
    if (col >= firstCol_ + width) firstCol_ = col - width + 1;
    const auto& rows = text_.rows();
    const uint8_t attr = s.palette.pairs[0].attr();
    s.dispBegin();
    for (size_t r = 0; r < height; ++r) {
      std::string line;
      if (first_ + r < rows.size()) {
        const auto& x = rows[first_ + r];
        std::string_view all(text_.para(x.para));
        std::string_view part = all.substr(x.start, x.len);
        if (firstCol_ < part.size()) line = part.substr(firstCol_, width);
      }
      // Padding wipes what stood there before, also on window lines below the end of the text.
      line.resize(width, ' ');
      s.putText(top_ + static_cast<int64_t>(r), left_, line, attr);
    }
    console::setPos(top_ + static_cast<int>(row - first_), left_ + static_cast<int>(col - firstCol_));
    s.dispEnd();
  }

  // Must stay declared before text_, whose initializer reads it.
  std::string original_;
  MemoText text_;
  int top_ = 0, left_ = 0, bottom_ = 0, right_ = 0;
  bool editable_ = true;
  bool displayOnly_ = false;
  bool changed_ = false;
  Value udf_;
  MemoText::Cursor cur_;
  // first_ and firstCol_ are the text row and column at the top left of the window; winRow_ and
  // winCol_ only serve the constructor to set them.
  size_t first_ = 0, firstCol_ = 0, winRow_ = 0, winCol_ = 0;
};

}  // namespace

// MEMOEDIT([text], [top], [left], [bottom], [right], [editMode], [userFunction],
//          [lineLength], [tabSize], [bufferRow], [bufferColumn], [windowRow],
//          [windowColumn])
XRT_FUNC(MEMOEDIT) {
  Editor editor(args);
  return editor.run();
}

}  // namespace xrt
