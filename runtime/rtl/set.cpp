// SET(): every _SET_ setting with its type check; the value it had is
// returned. Also SETCANCEL, __SETCENTURY, DEFPATH, __DEFPATH, __SETHELPK.
#include <cerrno>
#include <cctype>
#include <string>

#include "xrt/console.hpp"
#include "xrt/error.hpp"
#include "xrt/settings.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

// A logical setting's new value: .T./.F., or a string starting "ON"/"OFF"
// in any case. Anything else leaves the setting as it is.
void setLogical(bool& target, const Value& v) {
  if (v.isLogical()) {
    target = v.asLogical();
  } else if (v.isString()) {
    const std::string& s = v.str();
    // toupper() is undefined for negative values other than EOF, hence the unsigned char cast.
    auto up = [&](size_t i) { return static_cast<char>(std::toupper(static_cast<unsigned char>(s[i]))); };
    // Only the start is compared: "only" switches the setting on, while "OF" is too short and
    // changes nothing.
    if (s.size() >= 2 && up(0) == 'O' && up(1) == 'N') target = true;
    else if (s.size() >= 3 && up(0) == 'O' && up(1) == 'F' && up(2) == 'F') target = false;
  }
}

// A numeric setting's new value: numbers are truncated; a negative one is an
// argument error; other types leave the setting as it is.
void setNumber(int& target, const Value& v, int limit, Args& args) {
  if (!v.isNumber()) return;
  int64_t n = v.toInt();
  // Tested before target is written, so a negative number is never stored.
  if (n < 0) {
    ErrorInfo e;
    e.genCode = EG_ARG;
    e.subCode = 2020;
    e.operation = "SET";
    e.args = args.toArray();
    raiseNoRecovery(std::move(e));
  }
  // A value above the limit is clamped without an error: SET_DECIMALS with 300 stores 255. As
  // limit is an int, the cast always fits.
  target = static_cast<int>(n > limit ? limit : n);
}

// Values of other types leave the setting as it is.
void setString(std::string& target, const Value& v) {
  if (v.isString()) target = v.str();
}

// Counts every Y of either case, wherever it stands: "mm/dd/yyyy" gives 4.
int yearDigits(const std::string& format) {
  int n = 0;
  for (char c : format)
    if (c == 'y' || c == 'Y') ++n;
  return n;
}

using Opener = bool (*)(std::string&, bool);

// Opens (or closes) an output file; a failure raises TERM/2013 "Create
// error", which the error block may retry or pass over.
void setFile(std::string& target, const Value& v, const Value& additive, Opener open) {
  if (!v.isString()) return;
  std::string name = v.str();
  size_t end = name.find_last_not_of(' ');
  // Trailing blanks are dropped. When the name is all blanks find_last_not_of() gives npos and the
  // whole name is erased; open() is still called with the empty name.
  name.erase(end == std::string::npos ? 0 : end + 1);
  // Only a logical .T. sets add; a third argument of another type counts as .F.
  bool add = additive.isLogical() && additive.asLogical();
  for (;;) {
    // The opener takes the path by non-const reference and may alter it, so each retry starts
    // again from the trimmed name. On success the setting keeps the path as the opener left it.
    std::string path = name;
    if (open(path, add)) {
      target = path;
      return;
    }
    ErrorInfo e;
    e.subSystem = "TERM";
    e.genCode = EG_CREATE;
    e.subCode = 2013;
    e.operation = path;
    e.filename = path;
    e.osCode = errno;
    e.canRetry = true;
    e.canDefault = true;
    // Retry goes round the loop again. Any other answer that comes back stores the trimmed name,
    // even though open() reported failure.
    if (raise(e).how != Recovery::Retry) {
      target = name;
      return;
    }
  }
}

Value text(const std::string& s) { return Value::string(s); }

}  // namespace

// Picks the setting by number and hands it to the helper for its type. Each helper builds the old
// value before it applies the new one, so the result is what held before the call. A first
// argument that is not a number returns an empty Value and changes nothing.
XRT_FUNC(SET) {
  if (!args[0].isNumber()) return {};
  Settings& s = settings();
  // Passing a second argument, even NIL, counts as a change; the setters then ignore types that do
  // not suit the setting.
  const bool change = args.count() >= 2;
  const Value& v = args[1];
  auto logical = [&](bool& field) {
    Value old = Value::logical(field);
    if (change) setLogical(field, v);
    return old;
  };
  // Without its own limit a setting is capped at the largest 32-bit int.
  auto number = [&](int& field, int limit = 0x7fffffff) {
    Value old = Value::integer(field);
    if (change) setNumber(field, v, limit, args);
    return old;
  };
  auto string = [&](std::string& field) {
    Value old = text(field);
    if (change) setString(field, v);
    return old;
  };
  // The third argument of SET() matters only here, as the additive flag; the opener tells the
  // three output files apart.
  auto file = [&](std::string& field, Opener open) {
    Value old = text(field);
    if (change) setFile(field, v, args[2], open);
    return old;
  };
  switch (args[0].toInt()) {
    case SET_EXACT: return logical(s.exact);
    case SET_FIXED: return logical(s.fixed);
    case SET_DECIMALS: return number(s.decimals, 255);
    case SET_DATEFORMAT: {
      Value old = string(s.dateFormat);
      // The century flag follows the new format: "dd/mm/yyyy" turns it on, "dd/mm/yy" turns it
      // off. A value that is not a string leaves both the format and the flag alone, so they stay
      // in step.
      if (change && v.isString()) s.century = yearDigits(s.dateFormat) >= 4;
      return old;
    }
    case SET_EPOCH: return number(s.epoch);
    case SET_PATH: return string(s.path);
    case SET_DEFAULT: return string(s.defaultPath);
    case SET_EXCLUSIVE: return logical(s.exclusive);
    case SET_SOFTSEEK: return logical(s.softSeek);
    case SET_UNIQUE: return logical(s.unique);
    case SET_DELETED: return logical(s.deleted);
    case SET_CANCEL: return logical(s.cancel);
    case SET_DEBUG: return logical(s.debug);
    case SET_TYPEAHEAD: return number(s.typeAhead, 4096);
    // The colour is read and set through the console functions rather than a field of Settings, so
    // the string helper cannot serve here.
    case SET_COLOR: {
      Value old = text(console::color());
      if (change && v.isString()) console::setColor(v.str());
      return old;
    }
    case SET_CURSOR: return number(s.cursor, 4);
    case SET_CONSOLE: return logical(s.console);
    case SET_ALTERNATE: return logical(s.alternate);
    case SET_ALTFILE: return file(s.altFile, console::openAltFile);
    case SET_DEVICE: return string(s.device);
    case SET_EXTRA: return logical(s.extra);
    case SET_EXTRAFILE: return file(s.extraFile, console::openExtraFile);
    case SET_PRINTER: return logical(s.printer);
    case SET_PRINTFILE: return file(s.printFile, console::openPrintFile);
    case SET_MARGIN: return number(s.margin);
    case SET_BELL: return logical(s.bell);
    case SET_CONFIRM: return logical(s.confirm);
    case SET_ESCAPE: return logical(s.escape);
    case SET_INSERT: return logical(s.insert);
    case SET_EXIT: return logical(s.exitKeys);
    case SET_INTENSITY: return logical(s.intensity);
    case SET_SCOREBOARD: return logical(s.scoreboard);
    case SET_DELIMITERS: return logical(s.delimiters);
    case SET_DELIMCHARS: return string(s.delimChars);
    case SET_WRAP: return logical(s.wrap);
    case SET_MESSAGE: return number(s.message);
    case SET_MCENTER: return logical(s.mcenter);
    case SET_SCROLLBREAK: return logical(s.scrollBreak);
    case SET_EVENTMASK: return number(s.eventMask);
    case SET_VIDEOMODE: return number(s.videoMode);
    case SET_MBLOCKSIZE: return number(s.memoBlockSize);
    case SET_MFILEEXT: return string(s.memoFileExt);
    case SET_STRICTREAD: return logical(s.strictRead);
    case SET_OPTIMIZE: return logical(s.optimize);
    case SET_AUTOPEN: return logical(s.autoOpen);
    case SET_AUTORDER: return number(s.autoOrder);
    case SET_AUTOSHARE: return number(s.autoShare);
    // An unknown number returns an empty Value without touching a setting.
    default: return {};
  }
}

// Takes a logical only. Unlike SET() with SET_CANCEL, the strings "ON" and "OFF" have no effect
// here.
XRT_FUNC(SETCANCEL) {
  Settings& s = settings();
  Value old = Value::logical(s.cancel);
  if (args[0].isLogical()) s.cancel = args[0].asLogical();
  return old;
}

// __SETCENTURY([lOn | "ON" | "OFF"]): the century setting; changing it
// rewrites the year of SET DATE with two or four digits (in upper case).
XRT_FUNC(__SETCENTURY) {
  Settings& s = settings();
  const bool old = s.century;
  if (args.count() >= 1) {
    bool now = old;
    const Value& v = args[0];
    if (v.isLogical()) {
      now = v.asLogical();
    } else if (v.isString()) {
      std::string t = upper(v.str());
      // The whole string must match, where SET() looks only at its beginning: "ONLY" changes
      // nothing here.
      if (t == "ON") now = true;
      else if (t == "OFF") now = false;
    }
    // When the flag already has the wanted value the date format is left untouched, its letter
    // case included.
    if (now != old) {
      s.century = now;
      std::string format = upper(s.dateFormat);
      // Finds the first run of Y as start..stop. For "mm/dd/yy" switched on, start is 6 and stop
      // is npos, which becomes 8, giving "MM/DD/YYYY". A later, separate run of Y would stay.
      size_t start = format.find('Y');
      size_t stop = start == std::string::npos ? 0 : format.find_first_not_of('Y', start);
      // A format with no Y gets the year put in front, as start and stop are both 0: "MM/DD"
      // becomes "YYYYMM/DD".
      if (start == std::string::npos) start = stop = 0;
      else if (stop == std::string::npos) stop = format.size();
      s.dateFormat = format.substr(0, start) + (now ? "YYYY" : "YY") + format.substr(stop);
    }
  }
  return Value::logical(old);
}

namespace {
// Works on a copy, so the stored setting keeps its own form. A slash is added unless the path is
// empty or already ends in '/' or ':': "data" gives "data/", "C:" stays as it is.
Value defaultPathText() {
  std::string p = settings().defaultPath;
  if (!p.empty() && p.back() != '/' && p.back() != ':') p += '/';
  return Value::string(std::move(p));
}
}  // namespace

XRT_FUNC(DEFPATH) { return defaultPathText(); }
XRT_FUNC(__DEFPATH) { return defaultPathText(); }

// F1 calls __XHELP, as Clipper programs start.
XRT_FUNC(__SETHELPK) {
  // The block passes its first three arguments on to __XHELP. That call happens when the block is
  // evaluated, not while the key is being set up.
  Value help = nativeBlock([](Args& a) -> Value {
    return call("__XHELP", {a[0], a[1], a[2]});
  });
  // 28 is the key code under which F1 is registered with SETKEY.
  call("SETKEY", {Value::integer(28), help});
  return {};
}

}  // namespace xrt
