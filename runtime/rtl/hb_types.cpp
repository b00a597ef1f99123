// Type tests and defaults of the extension library: HB_ISNIL .. HB_ISOBJECT,
// HB_DEFAULT, HB_SYMBOL_UNUSED.
#include "xrt/symbol.hpp"
#include "xrt/value.hpp"

namespace xrt {

XRT_FUNC(HB_ISNIL) { return Value::logical(args[0].isNil()); }
XRT_FUNC(HB_ISNUMERIC) { return Value::logical(args[0].isNumber()); }
XRT_FUNC(HB_ISSTRING) { return Value::logical(args[0].isString()); }  // memos too
XRT_FUNC(HB_ISCHAR) { return Value::logical(args[0].isString()); }
XRT_FUNC(HB_ISMEMO) { return Value::logical(args[0].isMemo()); }
XRT_FUNC(HB_ISARRAY) { return Value::logical(args[0].isArray()); }
XRT_FUNC(HB_ISLOGICAL) { return Value::logical(args[0].isLogical()); }
XRT_FUNC(HB_ISDATE) { return Value::logical(args[0].isDate()); }
XRT_FUNC(HB_ISBLOCK) { return Value::logical(args[0].isBlock()); }
XRT_FUNC(HB_ISOBJECT) { return Value::logical(args[0].isObject()); }

namespace {
// Numbers are one type whether integer or not; so are strings and memos.
int typeClass(const Value& v) {
  if (v.isNumber()) return static_cast<int>(Type::Double);
  return static_cast<int>(v.type());
}
}  // namespace

// HB_DEFAULT(@var, default): var takes default unless it already holds a
// value of default's type. A NIL default changes nothing.
XRT_FUNC(HB_DEFAULT) {
  const Value& fallback = args[1];
  if (fallback.isNil()) return {};
  if (typeClass(args[0]) != typeClass(fallback)) args.assignRef(0, fallback);
  return {};
}

// The macro compiler drops HB_SYMBOL_UNUSED(...) calls without evaluating
// them; this is what a call by name (DO, &) reaches.
XRT_FUNC(HB_SYMBOL_UNUSED) { return {}; }

}  // namespace xrt
