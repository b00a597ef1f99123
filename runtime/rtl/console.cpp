// Console functions in stream mode: ?, ??, OUTSTD, @ ... SAY and the cursor
// and print-head positions.
#include "xrt/console.hpp"
#include "xrt/error.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

// Arguments are separated by one space, and no line end is added. Arrays, blocks and objects give
// empty text but keep their separators, so "a", an array and "b" come out as a, two spaces, b.
std::string joined(Args& args) {
  std::string out;
  for (int i = 0; i < args.count(); ++i) {
    if (i) out += ' ';
    out += console::outText(args[i]);
  }
  return out;
}

// The arguments as values (by-reference ones read through).
bool hasRefs(Args& args) {
  for (int i = 0; i < args.count(); ++i)
    if (args.isRef(i)) return true;
  return false;
}

// Only a call with by-reference arguments needs the copied vector; otherwise the argument span
// goes to the console as it is.
void outValues(Args& args, bool lineEnd) {
  if (!hasRefs(args)) {
    std::span<Value> v = args.span();
    if (lineEnd) console::qout(v);
    else console::qqout(v);
    return;
  }
  std::vector<Value> v;
  v.reserve(static_cast<size_t>(args.count()));
  for (int i = 0; i < args.count(); ++i) v.push_back(args[i]);
  if (lineEnd) console::qout(v);
  else console::qqout(v);
}

// A position argument as an int (huge values saturate).
int position(const Value& v) {
  // The clamp works on 64 bits before the cast, so 3000000000 becomes 1000000000 instead of
  // wrapping to some other int.
  int64_t n = v.toInt();
  constexpr int64_t kLimit = 1000000000;
  return static_cast<int>(n < -kLimit ? -kLimit : (n > kLimit ? kLimit : n));
}

// DEVOUT with an optional colour for this output only.
void devOut(const Value& v, const Value& colorSpec) {
  std::string converted;  // strings go out in place
  // converted is declared outside this expression because text may view it until outDev() returns;
  // a temporary string would be gone by then.
  std::string_view text = v.isString() ? v.view() : std::string_view(converted = console::outText(v));
  if (colorSpec.isString()) console::outDev(text, colorSpec.view());
  else console::outDev(text);
}

}  // namespace

XRT_FUNC(QOUT) {
  outValues(args, true);
  return {};
}

XRT_FUNC(QQOUT) {
  outValues(args, false);
  return {};
}

XRT_FUNC(OUTSTD) {
  console::outStd(joined(args));
  return {};
}

XRT_FUNC(OUTERR) {
  console::outErr(joined(args));
  return {};
}

XRT_FUNC(DEVPOS) {
  if (args[0].isNumber() && args[1].isNumber())
    console::devPos(position(args[0]), position(args[1]));
  return {};
}

// Moves the screen cursor whatever SET DEVICE says, while DEVPOS moves the print head when the
// device is the printer.
XRT_FUNC(SETPOS) {
  if (args[0].isNumber() && args[1].isNumber())
    console::setPos(position(args[0]), position(args[1]));
  return {};
}

XRT_FUNC(DEVOUT) {
  devOut(args[0], args[1]);
  return {};
}

// Without a picture string nothing is written, not even the unformatted value.
XRT_FUNC(DEVOUTPICT) {
  if (args[1].isString()) devOut(call("TRANSFORM", {args[0], args[1]}), args[2]);
  return {};
}

XRT_FUNC(ROW) { return Value::integer(console::row()); }
XRT_FUNC(COL) { return Value::integer(console::col()); }
XRT_FUNC(MAXROW) { return Value::integer(console::maxRow()); }
XRT_FUNC(MAXCOL) { return Value::integer(console::maxCol()); }
XRT_FUNC(PROW) { return Value::integer(console::pRow()); }
XRT_FUNC(PCOL) { return Value::integer(console::pCol()); }

XRT_FUNC(__EJECT) {
  console::eject();
  return {};
}

// Sets the head counters only; nothing is sent to the printer.
XRT_FUNC(SETPRC) {
  if (args[0].isNumber() && args[1].isNumber())
    console::setPrc(position(args[0]), position(args[1]));
  return {};
}

XRT_FUNC(SETCOLOR) {
  // Read before setColor(), or the caller would get the new colour back.
  Value old = Value::string(console::color());
  if (args[0].isString()) console::setColor(args[0].str());
  return old;
}

}  // namespace xrt
