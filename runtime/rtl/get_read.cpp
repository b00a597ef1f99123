// READ: READMODAL() moves between the GETs of a list, GETREADER() edits one
// with the keys GETAPPLYKEY() applies, WHEN and VALID decide whether a GET
// may be entered and left, and the READ* functions report on the READ.
//
// Keys come through INKEY(). On the stream driver (a pipe) each GET takes
// one line: the first character typed replaces the value, Enter ends it;
// at the end of the input the READ ends with what was typed.
#include <string>

#include "get_class.hpp"
#include "xrt/console.hpp"
#include "xrt/error.hpp"
#include "xrt/gt.hpp"
#include "xrt/settings.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

using namespace rtl;

constexpr int kScoreRow = 0;
constexpr int kScoreCol = 60;

// Keys the READ knows.
enum Key : int {
  K_CTRL_RIGHT = 2, K_PGDN = 3, K_RIGHT = 4, K_UP = 5, K_END = 6, K_DEL = 7, K_BS = 8, K_TAB = 9,
  K_ENTER = 13, K_PGUP = 18, K_LEFT = 19, K_CTRL_T = 20, K_CTRL_U = 21, K_INS = 22, K_CTRL_W = 23,
  K_DOWN = 24, K_CTRL_Y = 25, K_CTRL_LEFT = 26, K_ESC = 27, K_CTRL_HOME = 29, K_CTRL_PGDN = 30,
  K_CTRL_PGUP = 31, K_CTRL_BS = 127, K_HOME = 1, K_SH_TAB = 271,
};

// The state of the READ in progress; READMODAL() saves and restores it
// around a nested READ.
struct ReadState {
  Value activeGet;
  Value format;         // SET FORMAT TO: run before every READ
  bool killRead = false;
  bool updated = false;
  bool inputEnded = false;  // the keyboard has no more keys: the READ ends
  int lastExit = GE_DOWN;
  int lastPos = 0;
  bool bumpTop = false;
  bool bumpBottom = false;
  int readKey = 0;       // READKEY() of the last READ
  std::string procName;  // the READ's caller, as SET KEY blocks receive it
  int procLine = 0;
};

ReadState& readState() {
  static ReadState s;
  return s;
}

bool stream() { return !gt::screen().driver->fullScreen(); }

Value sendTo(const Value& get, std::string_view message, std::initializer_list<Value> args = {}) {
  return send(get, message, args);
}

int exitState(const Value& get) { return static_cast<int>(sendTo(get, "EXITSTATE").toInt()); }
void setExitState(const Value& get, int state) { sendTo(get, "_EXITSTATE", {Value::integer(state)}); }
bool logicalOf(const Value& v) { return v.isLogical() && v.asLogical(); }

void showScoreboard() {
  if (!settings().scoreboard || stream() || readState().inputEnded) return;
  gt::Screen& s = gt::screen();
  s.putText(kScoreRow, kScoreCol, settings().insert ? "Ins" : "   ", s.palette.attr());
  s.changed();
}

// Waits for a key without taking it; false when the input has ended.
bool awaitKey() {
  if (gt::nextKey(gt::keys::INKEY_KEYBOARD) != 0) return true;
  int last = gt::lastKey();
  int key = gt::inkey(0, gt::keys::INKEY_KEYBOARD);
  if (key == 0) return false;
  gt::putKey(key);
  gt::setLastKey(last);
  return true;
}

// A message on the scoreboard line until a key comes (for good when none
// will).
void scoreMessage(const std::string& text) {
  if (!settings().scoreboard || stream()) return;
  gt::Screen& s = gt::screen();
  std::string msg = text.substr(0, static_cast<size_t>(s.maxCol()));
  int col = kScoreCol < s.maxCol() - static_cast<int>(msg.size()) ? kScoreCol : s.maxCol() - static_cast<int>(msg.size());
  int row = s.row, c = s.col;
  s.putText(kScoreRow, col < 0 ? 0 : col, msg, s.palette.attr());
  s.changed();
  if (!awaitKey()) {
    readState().inputEnded = true;
    return;
  }
  s.putText(kScoreRow, col < 0 ? 0 : col, std::string(msg.size(), ' '), s.palette.attr());
  console::setPos(row, c);
  s.changed();
}

// A WHEN or VALID answer: logical, or the substitute of an argument error.
bool answer(Value v, std::string_view clause) {
  if (v.isBlock()) return true;
  if (v.isLogical()) return v.asLogical();
  Value sub = argError(1066, clause, Value::array(std::vector<Value>{v}));
  return !sub.isLogical() || sub.asLogical();
}

bool preValidate(const Value& get) {
  ReadState& r = readState();
  bool when = true;
  Value pre = sendTo(get, "PREBLOCK");
  if (pre.isBlock()) {
    bool updated = r.updated;
    when = answer(evalBlock(pre, {get}), "WHEN");
    sendTo(get, "DISPLAY");
    showScoreboard();
    r.updated = updated;
  }
  if (r.killRead) {
    when = false;
    setExitState(get, GE_ESCAPE);
  } else if (!when) {
    setExitState(get, GE_WHEN);
  } else {
    setExitState(get, GE_NOEXIT);
  }
  return when;
}

bool postValidate(const Value& get) {
  ReadState& r = readState();
  if (exitState(get) == GE_ESCAPE) return true;
  if (logicalOf(sendTo(get, "BADDATE"))) {
    sendTo(get, "HOME");
    scoreMessage("Invalid date");
    showScoreboard();
    return false;
  }
  if (logicalOf(sendTo(get, "CHANGED"))) {
    sendTo(get, "ASSIGN");
    r.updated = true;
  }
  sendTo(get, "RESET");
  bool valid = true;
  Value post = sendTo(get, "POSTBLOCK");
  if (post.isBlock()) {
    Value v = evalBlock(post, {get});
    // RANGE builds a VALID clause that gives the range test as a block.
    if (v.isBlock()) v = evalBlock(v, {get});
    valid = answer(v, "VALID");
    console::setPos(static_cast<int>(sendTo(get, "ROW").toInt()), static_cast<int>(sendTo(get, "COL").toInt()));
    showScoreboard();
    sendTo(get, "UPDATEBUFFER");
    if (r.killRead) {
      setExitState(get, GE_ESCAPE);
      valid = true;
    }
  }
  return valid;
}

void doSetKey(const Value& block, const Value& get) {
  ReadState& r = readState();
  if (logicalOf(sendTo(get, "CHANGED"))) {
    sendTo(get, "ASSIGN");
    r.updated = true;
  }
  Value name = sendTo(get, "NAME");
  evalBlock(block, {Value::string(r.procName), Value::integer(r.procLine), name.isString() ? Value::string(upper(name.str())) : Value::string("")});
  showScoreboard();
  sendTo(get, "UPDATEBUFFER");
  if (r.killRead) setExitState(get, GE_ESCAPE);
}

void applyKey(const Value& get, int key) {
  Value action = call("SETKEY", {Value::integer(key)});
  if (action.isBlock()) {
    doSetKey(action, get);
    return;
  }
  switch (key) {
    case K_UP: case K_SH_TAB: setExitState(get, GE_UP); break;
    case K_DOWN: case K_TAB: setExitState(get, GE_DOWN); break;
    case K_ENTER: setExitState(get, GE_ENTER); break;
    case K_ESC:
      if (settings().escape) {
        sendTo(get, "UNDO");
        setExitState(get, GE_ESCAPE);
      }
      break;
    case K_PGUP: case K_PGDN: case K_CTRL_W: setExitState(get, GE_WRITE); break;
    case K_CTRL_HOME: setExitState(get, GE_TOP); break;
    case K_INS:
      settings().insert = !settings().insert;
      showScoreboard();
      break;
    case K_CTRL_U: sendTo(get, "UNDO"); break;
    case K_HOME: sendTo(get, "HOME"); break;
    case K_END: sendTo(get, "END"); break;
    case K_RIGHT: sendTo(get, "RIGHT"); break;
    case K_LEFT: sendTo(get, "LEFT"); break;
    case K_CTRL_RIGHT: sendTo(get, "WORDRIGHT"); break;
    case K_CTRL_LEFT: sendTo(get, "WORDLEFT"); break;
    case K_BS: sendTo(get, "BACKSPACE"); break;
    case K_DEL: sendTo(get, "DELETE"); break;
    case K_CTRL_T: sendTo(get, "DELWORDRIGHT"); break;
    case K_CTRL_Y: sendTo(get, "DELEND"); break;
    case K_CTRL_BS: sendTo(get, "DELWORDLEFT"); break;
    default: {
      if (key < 32 || key > 255) break;
      std::string ch(1, static_cast<char>(key));
      Value type = sendTo(get, "TYPE");
      if (type.isString() && type.str() == "N" && (ch == "." || ch == ",")) {
        sendTo(get, "TODECPOS");
        break;
      }
      sendTo(get, settings().insert ? "INSERT" : "OVERSTRIKE", {Value::string(ch)});
      if (logicalOf(sendTo(get, "TYPEOUT"))) {
        if (settings().bell) gt::screen().driver->beep();
        // A line of a pipe ends with its Enter, not when the field is full.
        if (!settings().confirm && !stream()) setExitState(get, GE_ENTER);
      }
    }
  }
}

void reader(const Value& get) {
  ReadState& r = readState();
  if (!preValidate(get)) return;
  sendTo(get, "SETFOCUS");
  if (stream()) sendTo(get, "_CLEAR", {Value::logical(true)});
  while (exitState(get) == GE_NOEXIT) {
    if (logicalOf(sendTo(get, "TYPEOUT"))) setExitState(get, GE_ENTER);
    while (exitState(get) == GE_NOEXIT) {
      int key = gt::inkey(0, gt::keys::INKEY_KEYBOARD);
      if (key == 0) {  // no more input: keep what was typed and end the READ
        r.inputEnded = true;
        if (logicalOf(sendTo(get, "CHANGED")) && !logicalOf(sendTo(get, "BADDATE"))) {
          sendTo(get, "ASSIGN");
          r.updated = true;
        }
        setExitState(get, GE_WRITE);
        break;
      }
      applyKey(get, key);
    }
    if (r.inputEnded) break;
    if (!postValidate(get)) {
      setExitState(get, GE_NOEXIT);
      if (stream()) sendTo(get, "_CLEAR", {Value::logical(true)});  // the next line replaces the value
    }
  }
  sendTo(get, "KILLFOCUS");
}

// The next GET to visit after the one at pos (0: the READ ends).
int settle(const Value& list, int pos) {
  ReadState& r = readState();
  const auto& items = list.items();
  const int count = static_cast<int>(items.size());
  int state = pos == 0 ? GE_DOWN : exitState(items[static_cast<size_t>(pos - 1)]);
  if (state == GE_ESCAPE || state == GE_WRITE || r.inputEnded) return 0;
  if (state != GE_WHEN) {
    r.lastPos = pos;
    r.bumpTop = r.bumpBottom = false;
  } else {
    state = r.lastExit;
  }
  switch (state) {
    case GE_UP: --pos; break;
    case GE_DOWN: ++pos; break;
    case GE_TOP: pos = 1; r.bumpTop = true; state = GE_DOWN; break;
    case GE_BOTTOM: pos = count; r.bumpBottom = true; state = GE_UP; break;
    case GE_ENTER: ++pos; break;
    default: break;
  }
  if (pos == 0) {
    if (!settings().exitKeys && !r.bumpBottom) {
      r.bumpTop = true;
      pos = r.lastPos;
      state = GE_DOWN;
    }
  } else if (pos == count + 1) {
    if (!settings().exitKeys && state != GE_ENTER && !r.bumpTop) {
      r.bumpBottom = true;
      pos = r.lastPos;
      state = GE_UP;
    } else {
      pos = 0;
    }
  }
  // Every GET refused its WHEN: the READ ends rather than circle for ever.
  if (pos != 0 && r.bumpTop && r.bumpBottom) pos = 0;
  r.lastExit = state;
  if (pos < 0 || pos > count) pos = 0;
  if (pos != 0) setExitState(items[static_cast<size_t>(pos - 1)], state);
  return pos;
}

// READKEY(): the key that ended the READ, + 256 when it changed a value.
int readKeyCode(int key, bool updated) {
  int code;
  switch (key) {
    case K_UP: code = 4; break;
    case K_DOWN: code = 5; break;
    case K_PGUP: code = 6; break;
    case K_PGDN: code = 7; break;
    case K_CTRL_PGUP: code = 34; break;
    case K_CTRL_PGDN: code = 35; break;
    case K_ESC: code = 12; break;
    case K_CTRL_W: code = 14; break;
    case K_ENTER: code = 15; break;
    default: code = 0; break;
  }
  return code + (updated ? 256 : 0);
}

Value readModal(const Value& list, int startPos) {
  ReadState& r = readState();
  if (r.format.isBlock()) evalBlock(r.format);
  gt::Screen& s = gt::screen();
  if (!list.isArray() || list.items().empty()) {
    console::setPos(s.maxRow() - 1, 0);
    return Value::logical(false);
  }
  // A READ inside a READ (from a SET KEY or VALID) keeps the outer one's state.
  ReadState saved = r;
  struct Restore {
    ReadState& r;
    ReadState& saved;
    ~Restore() {
      Value format = r.format;
      bool updated = r.updated;
      int key = r.readKey;
      r = saved;
      r.format = format;
      r.updated = updated;
      r.readKey = key;
    }
  } restore{r, saved};
  r.killRead = false;
  r.updated = false;
  r.inputEnded = false;
  r.lastExit = GE_DOWN;
  r.lastPos = 0;
  r.bumpTop = r.bumpBottom = false;
  r.procName = CallStack::instance().procName(1);
  r.procLine = CallStack::instance().procLine(1);
  const int count = static_cast<int>(list.items().size());
  // The whole form shows before the first GET takes the focus.
  s.dispBegin();
  for (const Value& g : list.items())
    if (isGet(g)) sendTo(g, "DISPLAY");
  s.dispEnd();
  int pos = settle(list, 0);
  if (startPos > 0 && startPos <= count) pos = startPos;
  while (pos != 0) {
    Value get = list.items()[static_cast<size_t>(pos - 1)];
    if (!get.isObject()) {
      argError(1066, "READMODAL", Value::array(std::vector<Value>{get}));
      break;
    }
    r.activeGet = get;
    Value custom = sendTo(get, "READER");
    if (custom.isBlock()) evalBlock(custom, {get});
    else reader(get);
    if (!list.isArray() || static_cast<int>(list.items().size()) < pos) break;  // the list was emptied
    pos = settle(list, pos);
  }
  r.readKey = readKeyCode(gt::lastKey(), r.updated);
  console::setPos(s.maxRow() - 1, 0);
  return Value::logical(r.updated);
}

// A logical setting read and optionally replaced: the value before.
Value toggle(bool& setting, Args& args) {
  bool old = setting;
  if (args[0].isLogical()) setting = args[0].asLogical();
  return Value::logical(old);
}

}  // namespace

// READMODAL(getList, [startPos])
XRT_FUNC(READMODAL) { return readModal(args[0], args[1].isNumber() ? static_cast<int>(args[1].toInt()) : 0); }

XRT_FUNC(GETREADER) {
  if (args[0].isObject()) reader(args[0]);
  return {};
}

XRT_FUNC(GETAPPLYKEY) {
  if (args[0].isObject() && args[1].isNumber()) applyKey(args[0], static_cast<int>(args[1].toInt()));
  return {};
}

XRT_FUNC(GETPREVALIDATE) { return Value::logical(args[0].isObject() ? preValidate(args[0]) : false); }
XRT_FUNC(GETPOSTVALIDATE) { return Value::logical(args[0].isObject() ? postValidate(args[0]) : false); }

XRT_FUNC(GETDOSETKEY) {
  if (args[0].isBlock() && args[1].isObject()) doSetKey(args[0], args[1]);
  return {};
}

// RANGECHECK(get, junk, low, high): the value lies in the range, or the
// range shows on the scoreboard and the GET is not left.
XRT_FUNC(RANGECHECK) {
  const Value& get = args[0];
  if (!get.isObject() || !logicalOf(sendTo(get, "CHANGED"))) return Value::logical(true);
  Value v = sendTo(get, "VARGET");
  const Value& lo = args[2];
  const Value& hi = args[3];
  bool inside = false;
  if (v.isNumber() && lo.isNumber() && hi.isNumber()) inside = v.asDouble() >= lo.asDouble() && v.asDouble() <= hi.asDouble();
  else if (v.isDate() && lo.isDate() && hi.isDate()) inside = v.asDate() >= lo.asDate() && v.asDate() <= hi.asDate();
  else if (v.isString() && lo.isString() && hi.isString()) inside = v.str() >= lo.str() && v.str() <= hi.str();
  if (inside) return Value::logical(true);
  auto text = [](const Value& x) {
    std::string s = console::outText(x);
    size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
  };
  scoreMessage("Range: " + text(lo) + " - " + text(hi));
  return Value::logical(false);
}

XRT_FUNC(READKILL) { return toggle(readState().killRead, args); }
XRT_FUNC(__KILLREAD) {
  readState().killRead = true;
  return {};
}
XRT_FUNC(READEXIT) { return toggle(settings().exitKeys, args); }
XRT_FUNC(READINSERT) { return toggle(settings().insert, args); }
XRT_FUNC(READUPDATED) { return toggle(readState().updated, args); }
XRT_FUNC(UPDATED) { return Value::logical(readState().updated); }
XRT_FUNC(READKEY) { return Value::integer(readState().readKey); }

XRT_FUNC(READVAR) {
  const Value& get = readState().activeGet;
  if (!get.isObject()) return Value::string("");
  Value name = sendTo(get, "NAME");
  std::string out = name.isString() ? upper(name.str()) : std::string();
  Value sub = sendTo(get, "SUBSCRIPT");
  if (sub.isArray())
    for (const Value& i : sub.items()) out += "[" + std::to_string(i.toInt()) + "]";
  return Value::string(out);
}

XRT_FUNC(GETACTIVE) {
  Value old = readState().activeGet;
  if (args.count() > 0 && (args[0].isObject() || args[0].isNil())) readState().activeGet = args[0];
  return old;
}

XRT_FUNC(READFORMAT) {
  Value old = readState().format;
  if (args.count() > 0 && (args[0].isBlock() || args[0].isNil())) readState().format = args[0];
  return old;
}

XRT_FUNC(__SETFORMAT) {
  readState().format = args[0].isBlock() ? args[0] : Value();
  return {};
}

}  // namespace xrt
