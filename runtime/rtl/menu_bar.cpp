// Bar menus: the MENUITEM, POPUP and TOPBAR classes and MENUMODAL(), which
// runs a bar with its pop-ups. "&" in a caption marks its accelerator
// letter (Alt+letter on the bar, the letter in a pop-up); an item's
// shortcut key chooses it from anywhere; checked items show a check mark,
// items that open a pop-up an arrow. Choosing an item runs its block and
// gives its id.
#include <cctype>
#include <string>
#include <vector>

#include "picker.hpp"
#include "xrt/console.hpp"
#include "xrt/gt.hpp"
#include "xrt/object.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

using namespace rtl;

// Implements menu objects whose fields sit in a slot array indexed by these two enums, so the enum
// order must match the addData order in itemClass and addMenuData. menuModal loops over the bar:
// it draws, reads a key, and opens the current item's pop-up through runPopup, which calls itself
// for nested pop-ups and passes a result code back up. The loops share M_CURRENT, a 1-based
// position with 0 for none, and the display functions light that item. M_SAVED holds the screen
// under a pop-up and doubles as its open flag, so each openPopup needs its closePopup.
enum ItemSlot : int { I_CAPTION, I_CARGO, I_CHECKED, I_COLUMN, I_DATA, I_ENABLED, I_ID, I_MESSAGE, I_ROW, I_SHORTCUT, I_STYLE };
// POPUP and TOPBAR share their first slots.
enum MenuSlot : int { M_CARGO, M_COLORSPEC, M_CURRENT, M_LEFT, M_RIGHT, M_TOP, M_BOTTOM, M_ITEMS, M_SAVED };

// The drawing code picks pairs by index: 0 plain, 1 current item, 2 accelerator, 3 accelerator of
// the current item, 4 disabled item.
constexpr const char* kMenuColors = "N/W,W/N,W+/W,W+/N,N+/W,W/N";

// Gives a writable reference into the object even through a const Value. The caller must have
// checked that o is an object.
Value& slot(const Value& o, int i) { return o.obj().slots[static_cast<size_t>(i)]; }
std::vector<Value>& items(const Value& menu) { return slot(menu, M_ITEMS).arr().mutableItems(); }
// The fallback covers slots that hold no number, such as a RIGHT or BOTTOM left unset.
int64_t num(const Value& o, int i, int64_t fallback = 0) {
  const Value& v = slot(o, i);
  return v.isNumber() ? v.toInt() : fallback;
}
bool flag(const Value& o, int i) {
  const Value& v = slot(o, i);
  return v.isLogical() && v.asLogical();
}
std::string caption(const Value& item) {
  const Value& c = slot(item, I_CAPTION);
  return c.isString() ? c.str() : std::string();
}
// Used for measuring: "&File" counts as 4 columns, since the mark takes no room on the screen.
std::string plainCaption(const Value& item) {
  std::string out;
  for (char c : caption(item))
    if (c != '&') out += c;
  return out;
}
// Upper-cased, so "E&xit" gives 'X'. A caption with no mark, or with the mark as its last
// character, gives '\0'.
char accelOf(const Value& item) {
  std::string c = caption(item);
  size_t amp = c.find('&');
  return amp != std::string::npos && amp + 1 < c.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(c[amp + 1]))) : '\0';
}
// A caption starting with byte 196, the line-drawing dash, or consisting of just "-" is a
// separator. An empty caption is not.
bool isSeparator(const Value& item) {
  std::string c = caption(item);
  return !c.empty() && (static_cast<unsigned char>(c[0]) == 196 || c == "-");
}
// The object test must come first, because flag() and caption() read slots without checking.
bool selectable(const Value& item) { return item.isObject() && flag(item, I_ENABLED) && !isSeparator(item); }

// Declared ahead because isPopup and the drawing code need the class pointers before the builders
// are defined.
ClassDef* itemClass();
ClassDef* popupClass();
ClassDef* barClass();
bool isPopup(const Value& v) { return v.isObject() && v.obj().cls == popupClass(); }

// The letter of an Alt+letter key, or 0.
char altLetter(int key) {
  // Key codes run on within each keyboard row, so a row and its first code are enough: 274 lies in
  // the row starting at 272, offset 2, and gives 'E'.
  static const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const int firsts[] = {272, 286, 300};
  for (int r = 0; r < 3; ++r) {
    int n = static_cast<int>(std::string_view(rows[r]).size());
    if (key >= firsts[r] && key < firsts[r] + n) return rows[r][key - firsts[r]];
  }
  return 0;
}

// Gives the 1-based position of the first selectable item with this letter in either case, or 0.
// Letter must not be 0: an item without an accelerator also yields '\0' and would match.
int64_t accelIndex(const Value& menu, char letter) {
  auto& list = items(menu);
  for (size_t i = 0; i < list.size(); ++i)
    if (selectable(list[i]) && accelOf(list[i]) == std::toupper(static_cast<unsigned char>(letter))) return static_cast<int64_t>(i) + 1;
  return 0;
}

// A COLORSPEC that is not a string falls back to the default pairs.
std::string menuColors(const Value& menu) {
  const Value& c = slot(menu, M_COLORSPEC);
  return c.isString() ? c.str() : kMenuColors;
}

// One caption with its accelerator letter in the accelerator colour.
void drawCaption(int64_t row, int64_t col, const std::string& text, uint8_t attr, uint8_t accel, size_t width) {
  gt::Screen& s = gt::screen();
  std::string shown;
  // Stays -1 until a mark is found, which also tells the end of the function that there is no
  // letter to recolour.
  int64_t accelCol = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size() && accelCol < 0) {
      accelCol = col + static_cast<int64_t>(shown.size());
      continue;
    }
    shown += text[i];
  }
  // Pads only and never cuts, so the attribute covers the full width. The bar passes width 0
  // because its text brings its own blanks.
  shown.resize(width > shown.size() ? width : shown.size(), ' ');
  s.putText(row, col, shown, attr);
  // Repaints one cell over the finished text. With col 10 and " &File " the shown text is " File
  // ", accelCol is 11 and the F is drawn again.
  if (accelCol >= 0) s.putText(row, accelCol, shown.substr(static_cast<size_t>(accelCol - col), 1), accel);
}

// ---- TOPBAR ----

void layoutBar(const Value& bar) {
  // I_COLUMN is where the caption starts, one past the cell's leading blank, hence the + 1.
  int64_t col = num(bar, M_LEFT) + 1;
  for (Value& item : items(bar)) {
    slot(item, I_ROW) = Value::integer(num(bar, M_TOP));
    slot(item, I_COLUMN) = Value::integer(col);
    // The 3 covers the blanks on both sides and one free column. With left 0, "&File" has column 1
    // and fills 0 to 5; the next caption starts at 1 + 4 + 3 = 8.
    col += static_cast<int64_t>(plainCaption(item).size()) + 3;
  }
}

// Lays the items out again on each call, so changed captions move their neighbours and I_COLUMN is
// up to date for placing pop-ups.
void displayBar(const Value& bar) {
  gt::Screen& s = gt::screen();
  layoutBar(bar);
  const std::string colors = menuColors(bar);
  const int64_t row = num(bar, M_TOP), left = num(bar, M_LEFT), right = num(bar, M_RIGHT, s.maxCol());
  s.dispBegin();
  // Blanks the whole bar before the items go on top. A right edge left of the left one gives
  // length 0 instead of a negative number turned into a huge size.
  s.putText(row, left, std::string(static_cast<size_t>(right >= left ? right - left + 1 : 0), ' '), pairAttr(colors, 0));
  const int64_t cur = num(bar, M_CURRENT);
  auto& list = items(bar);
  for (size_t i = 0; i < list.size(); ++i) {
    bool lit = static_cast<int64_t>(i) + 1 == cur;
    // Disabled wins over current: such an item keeps pair 4 even when the bar stands on it.
    uint8_t attr = !flag(list[i], I_ENABLED) ? pairAttr(colors, 4) : pairAttr(colors, lit ? 1 : 0);
    // Starts one column before I_COLUMN because the text begins with a blank.
    drawCaption(row, num(list[i], I_COLUMN) - 1, " " + caption(list[i]) + " ", attr, pairAttr(colors, lit ? 3 : 2), 0);
  }
  s.dispEnd();
}

// ---- POPUP ----

void sizePopup(const Value& popup) {
  size_t width = 0;
  for (const Value& item : items(popup)) width = std::max(width, plainCaption(item).size());
  // Only edges not yet set are computed, and they are stored, so later calls keep them. Top 1 with
  // three items gives bottom 5: items on rows 2 to 4 between the borders.
  if (!slot(popup, M_BOTTOM).isNumber())
    slot(popup, M_BOTTOM) = Value::integer(num(popup, M_TOP) + static_cast<int64_t>(items(popup).size()) + 1);
  // The 3 makes room for the check mark, the arrow and the right border: left 0 and a widest
  // caption of 4 give right 7, with six columns inside.
  if (!slot(popup, M_RIGHT).isNumber())
    slot(popup, M_RIGHT) = Value::integer(num(popup, M_LEFT) + static_cast<int64_t>(width) + 3);
}

// Also records each drawn item's row and column; runPopup reads the row to place a nested pop-up.
void displayPopup(const Value& popup) {
  gt::Screen& s = gt::screen();
  sizePopup(popup);
  const std::string colors = menuColors(popup);
  const int64_t top = num(popup, M_TOP), left = num(popup, M_LEFT);
  const int64_t bottom = num(popup, M_BOTTOM), right = num(popup, M_RIGHT);
  static const uint8_t frame[8] = {0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3};
  s.dispBegin();
  s.box({top, left, bottom, right}, frame, ' ', pairAttr(colors, 0));
  // Columns between the borders, held at 0 for a frame too narrow to have any.
  const size_t inner = static_cast<size_t>(right - left > 1 ? right - left - 1 : 0);
  const int64_t cur = num(popup, M_CURRENT);
  auto& list = items(popup);
  // Items that would reach the bottom border are not drawn, so a small given BOTTOM cuts the list
  // short.
  for (size_t i = 0; i < list.size() && top + 1 + static_cast<int64_t>(i) < bottom; ++i) {
    const int64_t row = top + 1 + static_cast<int64_t>(i);
    slot(list[i], I_ROW) = Value::integer(row);
    slot(list[i], I_COLUMN) = Value::integer(left + 1);
    if (isSeparator(list[i])) {
      // Starts on the left border and ends on the right one, so the line joins the frame.
      s.putText(row, left, "\xC3" + std::string(inner, '\xC4') + "\xB4", pairAttr(colors, 0));
      continue;
    }
    bool lit = static_cast<int64_t>(i) + 1 == cur;
    uint8_t attr = !flag(list[i], I_ENABLED) ? pairAttr(colors, 4) : pairAttr(colors, lit ? 1 : 0);
    const Value& st = slot(list[i], I_STYLE);
    // The first character is the check mark and the second the arrow. Anything shorter than two
    // falls back to the default, which keeps both indexes below valid.
    std::string style = st.isString() && st.str().size() >= 2 ? st.str() : "\xFB\x10";
    std::string mark(1, flag(list[i], I_CHECKED) ? style[0] : ' ');
    // The mark, or a blank, takes the first inner column, so captions line up whether or not an
    // item is checked.
    drawCaption(row, left + 1, mark + caption(list[i]), attr, pairAttr(colors, lit ? 3 : 2), inner);
    // Put over the last padded column after the caption, so the caption's blanks do not wipe it
    // out.
    if (isPopup(slot(list[i], I_DATA))) s.putText(row, right - 1, std::string(1, style[1]), attr);
  }
  s.dispEnd();
}

void openPopup(const Value& popup) {
  // Already open: saving again would store the pop-up's own picture as the background.
  if (slot(popup, M_SAVED).isString()) return;
  // The edges must be known before the save, which covers exactly that rectangle.
  sizePopup(popup);
  slot(popup, M_SAVED) = Value::string(gt::screen().save({num(popup, M_TOP), num(popup, M_LEFT), num(popup, M_BOTTOM), num(popup, M_RIGHT)}));
  displayPopup(popup);
}

void closePopup(const Value& popup) {
  // Makes a second close harmless: without a saved screen there is nothing to put back.
  if (!slot(popup, M_SAVED).isString()) return;
  // Uses the edges as they are now, so they must not change between open and close.
  gt::screen().restore({num(popup, M_TOP), num(popup, M_LEFT), num(popup, M_BOTTOM), num(popup, M_RIGHT)}, slot(popup, M_SAVED).str());
  // Clearing the slot is what marks the pop-up as closed.
  slot(popup, M_SAVED) = Value();
  gt::screen().changed();
}

// Moves the current item of a menu by dir over the selectable ones (round
// the ends).
void step(const Value& menu, int dir) {
  auto& list = items(menu);
  const int64_t n = static_cast<int64_t>(list.size());
  int64_t cur = num(menu, M_CURRENT);
  for (int64_t k = 0; k < n; ++k) {
    // Works on 1-based positions; adding n keeps the left side of % from going negative. With n 3,
    // dir 1 takes 3 to (3 - 1 + 1 + 3) % 3 + 1 = 1, and dir -1 takes 1 to 3. From 0, dir 1 lands
    // on 1.
    cur = (cur - 1 + dir + n) % n + 1;
    if (selectable(list[static_cast<size_t>(cur - 1)])) break;
  }
  slot(menu, M_CURRENT) = Value::integer(cur);
}

// ---- MENUMODAL ----

struct MessageArea {
  // Row -1 means no message area, and show() then does nothing.
  int64_t row = -1, left = 0, right = 0;
  std::string color;
  void show(const Value& item) const {
    if (row < 0) return;
    gt::Screen& s = gt::screen();
    std::string text = item.isObject() && slot(item, I_MESSAGE).isString() ? slot(item, I_MESSAGE).str() : std::string();
    size_t width = static_cast<size_t>(right >= left ? right - left + 1 : 0);
    // Cuts or pads to the exact width, so a shorter or empty message wipes the one before.
    text.resize(width, ' ');
    s.putText(row, left, text, color.empty() ? s.palette.pairs[0].attr() : gt::parseColor(color, s.palette.pairs[0]).attr());
  }
};

// The item with this shortcut key anywhere in the menu tree.
Value byShortcut(const Value& menu, int key) {
  // Searches depth first and returns the first match. A disabled item is skipped together with the
  // pop-up below it.
  for (const Value& item : items(menu)) {
    if (!selectable(item)) continue;
    // Items without a shortcut hold 0, so key 0 must never match.
    if (num(item, I_SHORTCUT) == key && key != 0) return item;
    if (isPopup(slot(item, I_DATA)))
      if (Value v = byShortcut(slot(item, I_DATA), key); v.isObject()) return v;
  }
  return {};
}

// The block gets the item itself and its result is dropped. The id is read after the block has
// run, so a change made there counts.
int64_t choose(const Value& item) {
  const Value& data = slot(item, I_DATA);
  if (data.isBlock()) evalBlock(data, {item});
  return num(item, I_ID);
}

// Runs an open pop-up: the id chosen, 0 for Esc (back to its parent), -1
// for Left/Right (the bar moves on), -2 when the input ended.
int64_t runPopup(const Value& popup, const MessageArea& msg, int& sideKey) {
  // The zero test comes first because position 0 would index -1. Starting over from 0 lets step()
  // land on the first selectable item.
  if (num(popup, M_CURRENT) == 0 || !selectable(items(popup)[static_cast<size_t>(num(popup, M_CURRENT) - 1)])) {
    slot(popup, M_CURRENT) = Value::integer(0);
    step(popup, 1);
  }
  for (;;) {
    displayPopup(popup);
    auto& list = items(popup);
    // An empty pop-up has no item; show() then blanks the message.
    Value item = list.empty() ? Value() : list[static_cast<size_t>(num(popup, M_CURRENT, 1) - 1)];
    msg.show(item);
    int key = gt::inkey(0, gt::keys::INKEY_KEYBOARD);
    if (key == 0) return -2;
    if (key == 27) return 0;
    // Right and Left. The key goes back through sideKey so that the bar knows which way to move.
    if (key == 4 || key == 19) {
      sideKey = key;
      return -1;
    }
    if (key == 5) { step(popup, -1); continue; }
    if (key == 24) { step(popup, 1); continue; }
    int64_t pick = 0;
    if (key == 13) pick = num(popup, M_CURRENT);
    else if (key >= 32 && key <= 255) pick = accelIndex(popup, static_cast<char>(key));
    // Looked up before the accelerator pick is used, so a shortcut wins over an accelerator on the
    // same key. It also reaches items in nested pop-ups that are not open.
    if (Value sc = byShortcut(popup, key); sc.isObject()) return choose(sc);
    if (pick == 0 || list.empty()) continue;
    slot(popup, M_CURRENT) = Value::integer(pick);
    Value chosen = list[static_cast<size_t>(pick - 1)];
    Value sub = slot(chosen, I_DATA);
    if (isPopup(sub)) {
      // An accelerator may just have moved the current item; drawing again lights it and refreshes
      // the row read next.
      displayPopup(popup);
      slot(sub, M_TOP) = Value::integer(num(chosen, I_ROW));
      // The nested pop-up starts in the column after this one's right border, level with the item.
      // Both edges are set before openPopup, which saves the area they describe.
      slot(sub, M_LEFT) = Value::integer(num(popup, M_RIGHT) + 1);
      openPopup(sub);
      int inner = 0;
      int64_t r = runPopup(sub, msg, inner);
      closePopup(sub);
      // Esc, Left and Right in a nested pop-up close only that one and continue here. An id or -2
      // travels up through all levels.
      if (r == 0 || r == -1) continue;
      return r;
    }
    // The block runs with the pop-ups still on the screen; the callers close them once this
    // returns.
    return choose(chosen);
  }
}

int64_t menuModal(const Value& bar, int64_t selection, const MessageArea& msg) {
  auto& list = items(bar);
  if (list.empty()) return 0;
  // A selection outside 1 to the item count starts on the first item.
  slot(bar, M_CURRENT) = Value::integer(selection >= 1 && selection <= static_cast<int64_t>(list.size()) ? selection : 1);
  // Set after Left or Right in a pop-up: the next pass then goes straight to the neighbour's
  // pop-up without waiting for a key.
  bool open = false;
  for (;;) {
    displayBar(bar);
    Value item = list[static_cast<size_t>(num(bar, M_CURRENT) - 1)];
    msg.show(item);
    int key = 0;
    if (!open) {
      key = gt::inkey(0, gt::keys::INKEY_KEYBOARD);
      if (key == 0 || key == 27) return 0;
      if (Value sc = byShortcut(bar, key); sc.isObject()) return choose(sc);
      // Alt+letter moves the bar and then acts as Enter: key 289 gives 'F', which finds "&File".
      if (char letter = altLetter(key)) {
        if (int64_t i = accelIndex(bar, letter)) {
          slot(bar, M_CURRENT) = Value::integer(i);
          key = 13;
        }
      }
      if (key == 4) { step(bar, 1); continue; }
      if (key == 19) { step(bar, -1); continue; }
      // Only Enter and Down go on to the item.
      if (key != 13 && key != 24) continue;
      // Fetched again because Alt+letter may have changed the current item since the copy above.
      item = list[static_cast<size_t>(num(bar, M_CURRENT) - 1)];
    }
    Value sub = slot(item, I_DATA);
    if (!isPopup(sub)) {
      open = false;
      return choose(item);
    }
    displayBar(bar);
    slot(sub, M_TOP) = Value::integer(num(bar, M_TOP) + 1);
    // Lines the pop-up's left border up with the start of the item's cell, the blank before its
    // caption.
    slot(sub, M_LEFT) = Value::integer(num(item, I_COLUMN) - 1);
    openPopup(sub);
    int side = 0;
    int64_t r = runPopup(sub, msg, side);
    closePopup(sub);
    if (r == -2) return 0;
    if (r == -1) {
      step(bar, side == 4 ? 1 : -1);
      open = true;
      continue;
    }
    open = false;
    // After Esc in the pop-up r is 0 and the loop waits for a key on the bar again.
    if (r != 0) return r;
  }
}

// ---- the classes ----

Value mAddItem(const Value& self, Args& args) {
  // Anything but an object is ignored. Returning self lets calls be chained.
  if (args[0].isObject()) items(self).push_back(args[0]);
  return self;
}
Value mInsItem(const Value& self, Args& args) {
  auto& list = items(self);
  // Without a numeric position the item goes to the front; positions past the end append. With
  // three items, 9 becomes 4.
  int64_t at = args[0].isNumber() ? args[0].toInt() : 1;
  if (at < 1) at = 1;
  if (at > static_cast<int64_t>(list.size()) + 1) at = static_cast<int64_t>(list.size()) + 1;
  if (args[1].isObject()) list.insert(list.begin() + (at - 1), args[1]);
  return self;
}
Value mDelItem(const Value& self, Args& args) {
  auto& list = items(self);
  int64_t at = args[0].isNumber() ? args[0].toInt() : 0;
  // Positions outside the list leave it as it is.
  if (at >= 1 && at <= static_cast<int64_t>(list.size())) list.erase(list.begin() + (at - 1));
  return self;
}
Value mGetItem(const Value& self, Args& args) {
  auto& list = items(self);
  int64_t at = args[0].isNumber() ? args[0].toInt() : 0;
  // Gives NIL for a position outside the list.
  return at >= 1 && at <= static_cast<int64_t>(list.size()) ? list[static_cast<size_t>(at - 1)] : Value();
}
Value mSetItem(const Value& self, Args& args) {
  auto& list = items(self);
  int64_t at = args[0].isNumber() ? args[0].toInt() : 0;
  if (at >= 1 && at <= static_cast<int64_t>(list.size()) && args[1].isObject()) list[static_cast<size_t>(at - 1)] = args[1];
  return self;
}
Value mItemCount(const Value& self, Args&) { return Value::integer(static_cast<int64_t>(items(self).size())); }
Value mSelect(const Value& self, Args& args) {
  if (args[0].isNumber()) slot(self, M_CURRENT) = args[0];
  return self;
}
// Takes either an Alt+letter code or a plain character code, and only reports the position without
// moving the current item.
Value mGetAccel(const Value& self, Args& args) {
  int key = args[0].isNumber() ? static_cast<int>(args[0].toInt()) : 0;
  char letter = altLetter(key);
  if (!letter && key >= 32 && key <= 255) letter = static_cast<char>(key);
  return Value::integer(letter ? accelIndex(self, letter) : 0);
}
Value mGetFirst(const Value& self, Args&) {
  auto& list = items(self);
  for (size_t i = 0; i < list.size(); ++i)
    if (selectable(list[i])) return Value::integer(static_cast<int64_t>(i) + 1);
  return Value::integer(0);
}
Value mGetLast(const Value& self, Args&) {
  auto& list = items(self);
  // The test comes before the decrement, so the unsigned index runs down to 0 without wrapping
  // into the loop body.
  for (size_t i = list.size(); i-- > 0;)
    if (selectable(list[i])) return Value::integer(static_cast<int64_t>(i) + 1);
  return Value::integer(0);
}
Value mGetNext(const Value& self, Args&) {
  auto& list = items(self);
  // The 1-based current position, used as a 0-based index, already names the following item:
  // current 2 starts at list[2], the third. The search does not wrap round the end.
  for (size_t i = static_cast<size_t>(num(self, M_CURRENT)); i < list.size(); ++i)
    if (selectable(list[i])) return Value::integer(static_cast<int64_t>(i) + 1);
  return Value::integer(0);
}
Value mGetPrev(const Value& self, Args&) {
  auto& list = items(self);
  // With current 3 the first pass has i = 2 and tests list[1], the second item. Current 0 or 1
  // never enters the loop and gives 0.
  for (size_t i = static_cast<size_t>(num(self, M_CURRENT)); i-- > 1;)
    if (selectable(list[i - 1])) return Value::integer(static_cast<int64_t>(i));
  return Value::integer(0);
}

// Adds the slots in MenuSlot order; a field put in between shifts the later indexes for both menu
// classes.
void addMenuData(ClassDef* c) {
  addData(c, "CARGO");
  addData(c, "COLORSPEC", Value::string(kMenuColors));
  addData(c, "CURRENT", Value::integer(0));
  addData(c, "LEFT", Value::integer(0));
  // RIGHT and BOTTOM start without a number, which is how sizePopup sees that it has to compute
  // them.
  addData(c, "RIGHT");
  addData(c, "TOP", Value::integer(0));
  addData(c, "BOTTOM");
  addData(c, "AITEMS", Value::newArray(), SCOPE_HIDDEN);
  addData(c, "CSAVED", Value(), SCOPE_HIDDEN);
  addNativeMethod(c, "ADDITEM", mAddItem);
  addNativeMethod(c, "INSITEM", mInsItem);
  addNativeMethod(c, "DELITEM", mDelItem);
  addNativeMethod(c, "GETITEM", mGetItem);
  addNativeMethod(c, "SETITEM", mSetItem);
  addNativeMethod(c, "ITEMCOUNT", mItemCount);
  addNativeMethod(c, "SELECT", mSelect);
  addNativeMethod(c, "GETACCEL", mGetAccel);
  addNativeMethod(c, "GETFIRST", mGetFirst);
  addNativeMethod(c, "GETLAST", mGetLast);
  addNativeMethod(c, "GETNEXT", mGetNext);
  addNativeMethod(c, "GETPREV", mGetPrev);
}

ClassDef* itemClass() {
  // Built once on first use; later calls give the same pointer.
  static ClassDef* cls = [] {
    ClassDef* c = newClass("MENUITEM");
    addData(c, "CAPTION", Value::string(""));
    addData(c, "CARGO");
    addData(c, "CHECKED", Value::logical(false));
    addData(c, "COLUMN", Value::integer(0));
    addData(c, "DATA");
    addData(c, "ENABLED", Value::logical(true));
    addData(c, "ID", Value::integer(0));
    addData(c, "MESSAGE", Value::string(""));
    addData(c, "ROW", Value::integer(0));
    addData(c, "SHORTCUT", Value::integer(0));
    addData(c, "STYLE", Value::string("\xFB\x10"));
    addNativeMethod(c, "ISPOPUP", [](const Value& self, Args&) { return Value::logical(isPopup(slot(self, I_DATA))); });
    return c;
  }();
  return cls;
}

ClassDef* popupClass() {
  // isPopup compares against this pointer, so there must be just one such class.
  static ClassDef* cls = [] {
    ClassDef* c = newClass("POPUPMENU");
    addMenuData(c);
    addNativeMethod(c, "DISPLAY", [](const Value& self, Args&) { displayPopup(self); return self; });
    addNativeMethod(c, "OPEN", [](const Value& self, Args&) { openPopup(self); return self; });
    addNativeMethod(c, "CLOSE", [](const Value& self, Args&) { closePopup(self); return self; });
    addNativeMethod(c, "ISOPEN", [](const Value& self, Args&) { return Value::logical(slot(self, M_SAVED).isString()); });
    return c;
  }();
  return cls;
}

ClassDef* barClass() {
  static ClassDef* cls = [] {
    ClassDef* c = newClass("TOPBARMENU");
    addMenuData(c);
    addNativeMethod(c, "DISPLAY", [](const Value& self, Args&) { displayBar(self); return self; });
    return c;
  }();
  return cls;
}

}  // namespace

// MENUITEM(caption, [data: block or POPUP], [shortcut], [message], [id])
XRT_FUNC(MENUITEM) {
  Value item = instantiate(itemClass());
  auto& s = item.obj().slots;
  s[I_CAPTION] = args[0].isString() ? args[0] : Value::string("");
  // Stored whatever its type; only a block or a pop-up has an effect when the item is chosen.
  s[I_DATA] = args[1];
  if (args[2].isNumber()) s[I_SHORTCUT] = args[2];
  if (args[3].isString()) s[I_MESSAGE] = args[3];
  if (args[4].isNumber()) s[I_ID] = args[4];
  return item;
}

// POPUP([top], [left], [bottom], [right])
XRT_FUNC(POPUP) {
  Value p = instantiate(popupClass());
  auto& s = p.obj().slots;
  // Arguments that are not numbers leave the class defaults in place.
  if (args[0].isNumber()) s[M_TOP] = args[0];
  if (args[1].isNumber()) s[M_LEFT] = args[1];
  if (args[2].isNumber()) s[M_BOTTOM] = args[2];
  if (args[3].isNumber()) s[M_RIGHT] = args[3];
  return p;
}

// TOPBAR([row], [left], [right])
XRT_FUNC(TOPBAR) {
  Value b = instantiate(barClass());
  auto& s = b.obj().slots;
  if (args[0].isNumber()) s[M_TOP] = args[0];
  if (args[1].isNumber()) s[M_LEFT] = args[1];
  // The screen width is taken at creation, so the bar does not follow a later change of it.
  s[M_RIGHT] = args[2].isNumber() ? args[2] : Value::integer(gt::screen().maxCol());
  return b;
}

// MENUMODAL(topBar, [selection], [msgRow], [msgLeft], [msgRight], [msgColor]):
// the id of the item chosen, 0 for none.
XRT_FUNC(MENUMODAL) {
  // Compares the class pointer, so a POPUP or any other object gives 0 without a menu.
  if (!args[0].isObject() || args[0].obj().cls != barClass()) return Value::integer(0);
  MessageArea msg;
  // A missing or negative row leaves msg.row at -1 and so shows no messages.
  if (args[2].isNumber() && args[2].toInt() >= 0) {
    msg.row = args[2].toInt();
    msg.left = args[3].isNumber() ? args[3].toInt() : 0;
    msg.right = args[4].isNumber() ? args[4].toInt() : gt::screen().maxCol();
    if (args[5].isString()) msg.color = args[5].str();
  }
  return Value::integer(menuModal(args[0], args[1].isNumber() ? args[1].toInt() : 1, msg));
}

}  // namespace xrt
