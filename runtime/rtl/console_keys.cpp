// Keyboard functions: INKEY, NEXTKEY, LASTKEY, KEYBOARD (__KEYBOARD,
// HB_KEYPUT) and the size of the type-ahead buffer.
#include <climits>

#include "xrt/gt.hpp"
#include "xrt/settings.hpp"
#include "xrt/symbol.hpp"

namespace xrt {
namespace {

// The event mask argument (INKEY_KEYBOARD when there is none).
int maskArg(const Value& v) {
  if (!v.isNumber()) return gt::keys::INKEY_KEYBOARD;
  int m = static_cast<int>(v.toInt() & gt::keys::INKEY_ALL);
  return m ? m : gt::keys::INKEY_KEYBOARD;
}

// Puts the keys of a string (one per byte), a key code or an array of
// those into the type-ahead buffer. Codes outside the key range are
// dropped.
void putKeys(const Value& v) {
  if (v.isString()) {
    for (char ch : v.view()) gt::putKey(static_cast<unsigned char>(ch));
  } else if (v.isNumber()) {
    int64_t k = v.toInt();
    if (k > INT_MIN && k < INT_MAX) gt::putKey(static_cast<int>(k));
  } else if (v.isArray()) {
    for (const Value& item : v.items())
      if (!item.isArray()) putKeys(item);
  }
}

}  // namespace

// INKEY([nSeconds], [nMask]): no argument does not wait, 0 waits until a
// key comes (or the input ends), n waits at most n seconds.
XRT_FUNC(INKEY) {
  double seconds = -1;
  if (args[0].isNumber()) {
    seconds = args[0].asDouble();
    if (!(seconds >= 0)) seconds = -1;  // negative or NaN: no wait
  }
  return Value::integer(gt::inkey(seconds, maskArg(args[1])));
}

XRT_FUNC(NEXTKEY) { return Value::integer(gt::nextKey(maskArg(args[0]))); }

XRT_FUNC(LASTKEY) { return Value::integer(gt::lastKey()); }

// __KEYBOARD([keys]): empties the buffer, then types the keys.
XRT_FUNC(__KEYBOARD) {
  gt::clearKeys();
  putKeys(args[0]);
  return {};
}

// HB_KEYPUT(keys): types the keys after those already waiting.
XRT_FUNC(HB_KEYPUT) {
  putKeys(args[0]);
  return {};
}

// SETTYPEAHEAD([n]): the buffer size before; a new size empties it.
XRT_FUNC(SETTYPEAHEAD) {
  Settings& s = settings();
  Value old = Value::integer(s.typeAhead);
  if (args[0].isNumber()) {
    int64_t n = args[0].toInt();
    s.typeAhead = static_cast<int>(n < 0 ? 0 : n > 4096 ? 4096 : n);
    gt::clearKeys();
  }
  return old;
}

}  // namespace xrt
