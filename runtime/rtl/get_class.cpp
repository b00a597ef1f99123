// The GET class: a variable edited at a screen position through a picture.
// Its data are the exported variables scripts read and assign; its methods
// move the cursor and edit the buffer (get_edit.cpp) and show the field.
// GETNEW(), __GET() and __GETA() make one.
#include "get_class.hpp"

#include <string>

#include "get_edit.hpp"
#include "xrt/console.hpp"
#include "xrt/gt.hpp"
#include "xrt/macro.hpp"
#include "xrt/settings.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt::rtl {
namespace {

// Returns a live reference into the object, so assigning to the result changes the GET itself. The
// index is one of the G_ constants.
Value& slot(const Value& self, int i) { return self.obj().slots[static_cast<size_t>(i)]; }
// Scripts can assign anything to these variables, so a value that is not logical counts as false.
bool flag(const Value& self, int i) {
  const Value& v = slot(self, i);
  return v.isLogical() && v.asLogical();
}
// The view points into the slot's own string and must not be kept across an assignment to the
// picture.
std::string_view pictureOf(const Value& self) {
  const Value& p = slot(self, G_PICTURE);
  return p.isString() ? p.view() : std::string_view();
}

// Pair n (0-based) of a colour string, "" when it has none.
std::string colorPart(std::string_view spec, int n) {
  // In "W/N, N/W ,,,R/W" pair 1 is "N/W" without its blanks, pair 2 is "" and pair 4 is "R/W".
  // Pair 5 runs out of commas and is "" too.
  size_t start = 0;
  for (int i = 0; i < n; ++i) {
    size_t comma = spec.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  // With no further comma the length becomes huge, and substr() cuts it to the end of the string.
  std::string_view part = spec.substr(start, spec.find(',', start) - start);
  size_t b = part.find_first_not_of(' '), e = part.find_last_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(part.substr(b, e - b + 1));
}

// The colours of a new GET: unselected and enhanced of SETCOLOR(), or the
// standard colour twice with SET INTENSITY OFF.
std::string defaultColors() {
  std::string c = console::color();
  if (!settings().intensity) {
    std::string s = colorPart(c, 0);
    return s + "," + s;
  }
  // "W/N,N/W,N,N,B/W" gives "B/W,N/W". A shorter setting without pair 4 uses pair 1 for both
  // states.
  std::string unselected = colorPart(c, 4);
  if (unselected.empty()) unselected = colorPart(c, 1);
  return unselected + "," + colorPart(c, 1);
}

// The element of an array that a subscript list reaches; nullptr when an
// index is out of range or a level is no array.
Value* element(Value& root, const Value& subscript) {
  // Subscripts count from 1 and go one level deeper each: {2, 3} reaches the third item of the
  // root's second item. The pointer leads into the array's storage, so it must be used before that
  // array can be resized.
  Value* v = &root;
  for (const Value& i : subscript.items()) {
    if (!v->isArray() || !i.isNumber()) return nullptr;
    int64_t k = i.toInt();
    auto& items = v->arr().mutableItems();
    if (k < 1 || static_cast<size_t>(k) > items.size()) return nullptr;
    v = &items[static_cast<size_t>(k - 1)];
  }
  return v;
}

// Evaluates the block without arguments, which reads the variable. Gives NIL without a block or
// when the subscripts reach nothing.
Value varGet(const Value& self) {
  const Value& block = slot(self, G_BLOCK);
  if (!block.isBlock()) return {};
  Value v = evalBlock(block);
  const Value& sub = slot(self, G_SUBSCRIPT);
  if (sub.isArray() && sub.arr().items().size() > 0) {
    Value* e = element(v, sub);
    return e ? *e : Value();
  }
  return v;
}

// The counterpart of varGet(): passing an argument to the block makes it assign. The result is x
// even when the subscripts reach nothing and no store takes place; without a block it is NIL.
Value varPut(const Value& self, const Value& x) {
  const Value& block = slot(self, G_BLOCK);
  if (!block.isBlock()) return {};
  const Value& sub = slot(self, G_SUBSCRIPT);
  if (sub.isArray() && sub.arr().items().size() > 0) {
    Value root = evalBlock(block);
    // The block is called only to fetch the array. The element is then changed in place, so
    // nothing is passed back through the block.
    if (Value* e = element(root, sub)) *e = x;
    return x;
  }
  evalBlock(block, {x});
  return x;
}

// The edit buffer as the slots hold it.
GetBuffer loadBuffer(const Value& self) {
  GetBuffer b;
  // The picture's flags have no slots of their own, so they are parsed again for each operation. A
  // picture changed by a script thus takes effect at the next one.
  Picture pic = parsePicture(pictureOf(self));
  b.upper = pic.upper;
  b.alpha = pic.alpha;
  b.british = pic.british;
  b.insertLiterals = pic.insert;
  const Value& text = slot(self, G_BUFFER);
  const Value& tmpl = slot(self, G_TEMPLATE);
  if (text.isString()) b.text = text.str();
  if (tmpl.isString()) b.tmpl = tmpl.str();
  // Text and template are indexed by the same position, so they must be equally long even after a
  // script has assigned a new buffer.
  b.tmpl.resize(b.text.size(), ' ');
  const Value& type = slot(self, G_TYPE);
  b.type = type.isString() && !type.str().empty() ? type.str()[0] : 'U';
  const Value& pos = slot(self, G_POS);
  int64_t p = pos.isNumber() ? pos.toInt() : 1;
  // The slot counts from 1 and the buffer from 0: position 3 becomes 2. A missing or too small
  // position becomes the first.
  b.pos = p < 1 ? 0 : static_cast<size_t>(p - 1);
  if (b.pos > b.text.size()) b.pos = b.text.size();  // one past the end: the field is full
  b.changed = flag(self, G_CHANGED);
  b.clear = flag(self, G_CLEAR);
  b.minus = flag(self, G_MINUS);
  return b;
}

// Writes an edited buffer back to the slots, the only place where state lives between calls.
// loadBuffer() does not read REJECTED and TYPEOUT back, so they tell about the latest operation
// only.
void storeBuffer(const Value& self, const GetBuffer& b) {
  slot(self, G_BUFFER) = Value::string(b.text);
  slot(self, G_TEMPLATE) = Value::string(b.tmpl);
  slot(self, G_TYPE) = Value::string(std::string(1, b.type));
  slot(self, G_POS) = Value::integer(static_cast<int64_t>(b.pos) + 1);
  slot(self, G_CHANGED) = Value::logical(b.changed);
  slot(self, G_REJECTED) = Value::logical(b.rejected);
  slot(self, G_TYPEOUT) = Value::logical(b.typeOut);
  slot(self, G_CLEAR) = Value::logical(b.clear);
  slot(self, G_MINUS) = Value::logical(b.minus);
  size_t dp = b.decPos();
  // decPos() gives 0 when there is no decimal point position, and scripts see that as NIL.
  slot(self, G_DECPOS) = dp ? Value::integer(static_cast<int64_t>(dp)) : Value();
}

// Scripts may set any number here. The limits keep the cast to int and the column sums in
// display() from overflowing; a value that is no number counts as 0.
int coordOf(const Value& self, int i) {
  const Value& v = slot(self, i);
  int64_t n = v.isNumber() ? v.toInt() : 0;
  return n < -1000000 ? -1000000 : n > 1000000 ? 1000000 : static_cast<int>(n);
}

// A stream has no place to show a field at: GETs show nothing there.
void display(const Value& self) {
  if (!gt::screen().driver->fullScreen()) return;
  const bool focus = flag(self, G_HASFOCUS);
  std::string text;
  size_t pos = 0;
  // With the focus the edit buffer is shown, including edits not yet assigned. Without it the
  // variable is read and formatted anew, and the slots stay as they are.
  if (focus) {
    GetBuffer b = loadBuffer(self);
    text = b.text;
    pos = b.pos;
  } else {
    GetBuffer b;
    b.load(varGet(self), pictureOf(self));
    text = b.text;
  }
  // @S<n>: a window of n columns that follows the cursor.
  Picture pic = parsePicture(pictureOf(self));
  size_t offset = 0;
  if (pic.scroll > 0 && text.size() > static_cast<size_t>(pic.scroll)) {
    size_t width = static_cast<size_t>(pic.scroll);
    // With a window of 10 and the cursor at index 12 the offset is 3, so indexes 3 to 12 show and
    // the cursor stands in the last column.
    if (focus && pos >= width) offset = pos - width + 1;
    text = text.substr(offset, width);
  }
  gt::Screen& s = gt::screen();
  const Value& spec = slot(self, G_COLORSPEC);
  std::string colors = spec.isString() ? spec.str() : defaultColors();
  std::string pair = colorPart(colors, focus ? 1 : 0);
  // A colour string with a single pair serves for both states.
  if (pair.empty()) pair = colorPart(colors, 0);
  uint8_t attr = gt::parseColor(pair, s.palette.pairs[0]).attr();
  const int row = coordOf(self, G_ROW), col = coordOf(self, G_COL);
  s.putText(row, col, text, attr);
  if (settings().delimiters) {
    const std::string& d = settings().delimChars;
    uint8_t plain = s.palette.pairs[0].attr();
    // Delimiters go just outside the field in the standard colour. A setting of one character
    // draws only the left one.
    if (!d.empty()) s.putText(row, static_cast<int64_t>(col) - 1, d.substr(0, 1), plain);
    if (d.size() > 1) s.putText(row, static_cast<int64_t>(col) + static_cast<int64_t>(text.size()), d.substr(1, 1), plain);
  }
  // Subtracting the offset turns the buffer position into a column of the visible window. A GET
  // without the focus leaves the cursor where it is.
  if (focus) console::setPos(row, col + static_cast<int>(pos - offset));
  s.changed();
}

// A method that edits the buffer when the GET has the focus, then shows it.
template <void (GetBuffer::*Op)()>
Value editOp(const Value& self, Args&) {
  // There is no edit buffer to work on without the focus, so the call does nothing. Returning self
  // lets scripts chain calls.
  if (!flag(self, G_HASFOCUS)) return self;
  GetBuffer b = loadBuffer(self);
  (b.*Op)();
  storeBuffer(self, b);
  display(self);
  return self;
}

template <void (GetBuffer::*Op)(char)>
Value typeOp(const Value& self, Args& args) {
  // Only the first byte of the string is typed; an empty string or another type is ignored.
  if (!flag(self, G_HASFOCUS) || !args[0].isString() || args[0].str().empty()) return self;
  GetBuffer b = loadBuffer(self);
  (b.*Op)(args[0].str()[0]);
  storeBuffer(self, b);
  display(self);
  return self;
}

// Loads the buffer from the variable (focus taken, reset, updateBuffer).
void reload(const Value& self) {
  GetBuffer b;
  b.load(varGet(self), pictureOf(self));
  // load() fills a fresh buffer, so the clear flag is carried over from the slot. The changed flag
  // and the position are not, and callers that want them must save them first.
  b.clear = flag(self, G_CLEAR);
  storeBuffer(self, b);
}

// Works from the slots, so it gives the value as edited even if it has not been assigned yet.
Value untransform(const Value& self) {
  GetBuffer b = loadBuffer(self);
  return b.value(slot(self, G_ORIGINAL));
}

void assign(const Value& self) {
  if (!flag(self, G_HASFOCUS)) return;
  const Value& type = slot(self, G_TYPE);
  // Values of other types, such as an array or NIL, are left alone rather than replaced by what
  // the edit text yields.
  if (type.isString() && type.str() != "C" && type.str() != "N" && type.str() != "D" && type.str() != "L") return;
  varPut(self, untransform(self));
}

Value mSetFocus(const Value& self, Args&) {
  // A second call must not run on: it would replace ORIGINAL, and mUndo() could no longer bring
  // back the value from before the edit.
  if (flag(self, G_HASFOCUS)) return self;
  // Read once, so that ORIGINAL and the buffer come from the same evaluation of the block.
  Value v = varGet(self);
  slot(self, G_ORIGINAL) = v;
  slot(self, G_HASFOCUS) = Value::logical(true);
  slot(self, G_REJECTED) = Value::logical(false);
  GetBuffer b;
  b.load(v, pictureOf(self));
  Picture pic = parsePicture(pictureOf(self));
  b.clear = pic.clearFirst || b.type == 'N';
  // Must come before display(), which takes the text and the cursor from the slots once the focus
  // flag is set.
  storeBuffer(self, b);
  display(self);
  return self;
}

// Does not assign: edits that ASSIGN has not stored vanish from the screen, because display()
// reads the variable again once the flag is off.
Value mKillFocus(const Value& self, Args&) {
  slot(self, G_HASFOCUS) = Value::logical(false);
  slot(self, G_POS) = Value();
  display(self);
  return self;
}

Value mDisplay(const Value& self, Args&) {
  display(self);
  return self;
}

Value mColorDisp(const Value& self, Args& args) {
  // Without a string the colours stay as they are and the field is only redrawn.
  if (args[0].isString()) slot(self, G_COLORSPEC) = args[0];
  display(self);
  return self;
}

Value mAssign(const Value& self, Args&) {
  assign(self);
  return self;
}

Value mReset(const Value& self, Args&) {
  if (!flag(self, G_HASFOCUS)) return self;
  // reload() overwrites the changed flag, so it is saved here and put back afterwards.
  bool changed = flag(self, G_CHANGED);
  reload(self);
  slot(self, G_CHANGED) = Value::logical(changed);
  // Typing starts afresh, as when the GET took the focus.
  const Value& type = slot(self, G_TYPE);
  slot(self, G_CLEAR) = Value::logical(parsePicture(pictureOf(self)).clearFirst || (type.isString() && type.str() == "N"));
  display(self);
  return self;
}

Value mUndo(const Value& self, Args&) {
  if (!flag(self, G_HASFOCUS)) return self;
  // The variable must be restored first, since reload() then builds the buffer from it.
  varPut(self, slot(self, G_ORIGINAL));
  reload(self);
  slot(self, G_CHANGED) = Value::logical(false);
  display(self);
  return self;
}

Value mUpdateBuffer(const Value& self, Args&) {
  if (flag(self, G_HASFOCUS)) {
    // Kept as the slot's 1-based number, because reload() sets a new position. A negative one
    // turns into a huge number and fails the range test below.
    size_t keepPos = static_cast<size_t>(slot(self, G_POS).isNumber() ? slot(self, G_POS).toInt() : 1);
    reload(self);
    GetBuffer b = loadBuffer(self);
    // The cursor returns to its old place only if the new text still has an editable character
    // there; otherwise it stays where load() put it.
    if (keepPos >= 1 && keepPos <= b.text.size() && b.editable(keepPos - 1)) {
      b.pos = keepPos - 1;
      storeBuffer(self, b);
    }
  }
  display(self);
  return self;
}

Value mUntransform(const Value& self, Args&) { return untransform(self); }
Value mVarGet(const Value& self, Args&) { return varGet(self); }
Value mVarPut(const Value& self, Args& args) { return varPut(self, args[0]); }
Value mBadDate(const Value& self, Args&) {
  return Value::logical(flag(self, G_HASFOCUS) && loadBuffer(self).badDate());
}

// Assigning the position moves the cursor there when that position takes a
// character.
Value mSetPos(const Value& self, Args& args) {
  if (!args[0].isNumber()) return slot(self, G_POS);
  // Without the focus the number is stored unchecked; mSetFocus() replaces it when editing starts.
  if (!flag(self, G_HASFOCUS)) return slot(self, G_POS) = args[0];
  GetBuffer b = loadBuffer(self);
  int64_t p = args[0].toInt();
  // Accepts 1 to the text length. The place one past the end, which loadBuffer() allows for a full
  // field, cannot be assigned.
  if (p >= 1 && static_cast<size_t>(p) <= b.text.size() && b.editable(static_cast<size_t>(p - 1))) {
    b.pos = static_cast<size_t>(p - 1);
    storeBuffer(self, b);
    display(self);
  }
  // Returns the position actually in force, so a refused assignment yields the old one.
  return slot(self, G_POS);
}

Value mNew(const Value& self, Args& args) {
  gt::Screen& s = gt::screen();
  // Without a row or column the GET is placed at the current screen cursor.
  slot(self, G_ROW) = args[0].isNumber() ? args[0] : Value::integer(s.row);
  slot(self, G_COL) = args[1].isNumber() ? args[1] : Value::integer(s.col);
  slot(self, G_BLOCK) = args[2];
  slot(self, G_NAME) = args[3].isString() ? args[3] : Value::string("");
  slot(self, G_PICTURE) = args[4].isString() ? args[4] : Value();
  slot(self, G_COLORSPEC) = Value::string(args[5].isString() ? args[5].str() : defaultColors());
  // This evaluates the block, so making a GET already runs script code.
  if (args[2].isBlock()) noteType(self);
  return self;
}

}  // namespace

// Loads a throwaway buffer just to learn the type letter; the GET's own buffer and position are
// not touched.
void noteType(const Value& get) {
  GetBuffer b;
  b.load(varGet(get), pictureOf(get));
  slot(get, G_TYPE) = Value::string(std::string(1, b.type));
}

ClassDef* getClass() {
  // Built on the first call and shared from then on. The G_ indexes must fit the slots these
  // addData() calls create.
  static ClassDef* cls = [] {
    ClassDef* c = newClass("GET");
    addData(c, "BLOCK");
    addData(c, "BUFFER");
    addData(c, "CARGO");
    addData(c, "CHANGED", Value::logical(false));
    addData(c, "CLEAR", Value::logical(false));
    addData(c, "COL", Value::integer(0));
    addData(c, "COLORSPEC");
    addData(c, "DECPOS");
    addData(c, "EXITSTATE", Value::integer(GE_NOEXIT));
    addData(c, "HASFOCUS", Value::logical(false));
    addData(c, "MINUS", Value::logical(false));
    addData(c, "NAME", Value::string(""));
    addData(c, "ORIGINAL");
    addData(c, "PICTURE");
    addData(c, "POS");
    addData(c, "POSTBLOCK");
    addData(c, "PREBLOCK");
    addData(c, "READER");
    addData(c, "REJECTED", Value::logical(false));
    addData(c, "ROW", Value::integer(0));
    addData(c, "SUBSCRIPT");
    addData(c, "TYPE", Value::string("U"));
    addData(c, "TYPEOUT", Value::logical(false));
    // Hidden from scripts, yet kept in the object because the edit template has to last from one
    // method call to the next.
    addData(c, "EDITTEMPLATE", Value::string(""), SCOPE_HIDDEN);
    addNativeMethod(c, "NEW", mNew);
    // Takes over assignment to POS, so a script cannot put the cursor on a character that is not
    // editable during an edit.
    addNativeMethod(c, "_POS", mSetPos);
    addNativeMethod(c, "ASSIGN", mAssign);
    addNativeMethod(c, "BADDATE", mBadDate);
    addNativeMethod(c, "COLORDISP", mColorDisp);
    addNativeMethod(c, "DISPLAY", mDisplay);
    addNativeMethod(c, "KILLFOCUS", mKillFocus);
    addNativeMethod(c, "RESET", mReset);
    addNativeMethod(c, "SETFOCUS", mSetFocus);
    addNativeMethod(c, "UNDO", mUndo);
    addNativeMethod(c, "UNTRANSFORM", mUntransform);
    addNativeMethod(c, "UPDATEBUFFER", mUpdateBuffer);
    addNativeMethod(c, "VARGET", mVarGet);
    addNativeMethod(c, "VARPUT", mVarPut);
    addNativeMethod(c, "HOME", editOp<&GetBuffer::home>);
    addNativeMethod(c, "END", editOp<&GetBuffer::end>);
    addNativeMethod(c, "LEFT", editOp<&GetBuffer::left>);
    addNativeMethod(c, "RIGHT", editOp<&GetBuffer::right>);
    addNativeMethod(c, "WORDLEFT", editOp<&GetBuffer::wordLeft>);
    addNativeMethod(c, "WORDRIGHT", editOp<&GetBuffer::wordRight>);
    addNativeMethod(c, "TODECPOS", editOp<&GetBuffer::toDecPos>);
    addNativeMethod(c, "BACKSPACE", editOp<&GetBuffer::backSpace>);
    addNativeMethod(c, "DELETE", editOp<&GetBuffer::deleteChar>);
    addNativeMethod(c, "DELEND", editOp<&GetBuffer::delEnd>);
    addNativeMethod(c, "DELLEFT", editOp<&GetBuffer::delLeft>);
    addNativeMethod(c, "DELRIGHT", editOp<&GetBuffer::delRight>);
    addNativeMethod(c, "DELWORDLEFT", editOp<&GetBuffer::delWordLeft>);
    addNativeMethod(c, "DELWORDRIGHT", editOp<&GetBuffer::delWordRight>);
    addNativeMethod(c, "INSERT", typeOp<&GetBuffer::insert>);
    addNativeMethod(c, "OVERSTRIKE", typeOp<&GetBuffer::overStrike>);
    return c;
  }();
  return cls;
}

// Objects of classes derived from GET count as well.
bool isGet(const Value& v) { return v.isObject() && derivesFrom(v.obj().cls, getClass()); }

Value newGet(const Value& row, const Value& col, const Value& block, const Value& name, const Value& picture,
             const Value& colorSpec) {
  Value g = instantiate(getClass());
  // The order must match the argument positions mNew() reads. It is called directly, not looked up
  // by name.
  Value a[6] = {row, col, block, name, picture, colorSpec};
  Args args(a, 6);
  return mNew(g, args);
}

}  // namespace xrt::rtl

namespace xrt {
namespace {

// The block of a GET named by text: the memory variable of that name, else
// the expression itself through the macro compiler ("a[2]", "obj:name").
Value blockForName(const Value& block, const Value& name) {
  // A given block wins. With neither a block nor a usable name the value passes through, and
  // varGet() later gives NIL if it is no block.
  if (block.isBlock() || !name.isString() || name.str().empty()) return block;
  Value mb = call("MEMVARBLOCK", {name});
  if (mb.isBlock()) return mb;
  // For "a[2]" this builds {|_1| iif(PCount() == 0, a[2], a[2] := _1)}: called without arguments
  // it reads, with one it assigns, just as varGet() and varPut() expect. The name must therefore
  // be something that can be assigned to.
  return macro::evaluate("{|_1| iif(PCount() == 0, " + name.str() + ", " + name.str() + " := _1)}");
}

}  // namespace

// GETNEW([row], [col], [block], [name], [picture], [colorSpec])
XRT_FUNC(GETNEW) { return rtl::newGet(args[0], args[1], args[2], args[3], args[4], args[5]); }

// GET(): the class function.
XRT_FUNC(GET) { return instantiate(rtl::getClass()); }

// __GET(block, name, [picture], [valid], [when]): a GET at the cursor.
XRT_FUNC(__GET) {
  Value block = blockForName(args[0], args[1]);
  // NIL for row and column makes mNew() take the cursor position, and NIL for the colours the
  // current defaults.
  Value g = rtl::newGet(Value(), Value(), block, args[1], args[2], Value());
  g.obj().slots[rtl::G_POSTBLOCK] = args[3];
  g.obj().slots[rtl::G_PREBLOCK] = args[4];
  return g;
}

// __GETA(block of the array, name, [picture], [valid], [when], subscripts)
XRT_FUNC(__GETA) {
  Value g = rtl::newGet(Value(), Value(), args[0], args[1], args[2], Value());
  auto& s = g.obj().slots;
  s[rtl::G_POSTBLOCK] = args[3];
  s[rtl::G_PREBLOCK] = args[4];
  if (args[5].isArray()) {
    s[rtl::G_SUBSCRIPT] = args[5];
    // mNew() ran before the subscripts were set and noted the type of the whole array. This second
    // call notes that of the element.
    rtl::noteType(g);
  }
  return g;
}

}  // namespace xrt
