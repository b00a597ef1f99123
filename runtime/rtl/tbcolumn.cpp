// The TBColumn class: one column of a TBrowse, its data block, heading,
// footing, picture, width, separators and colours.
#include "tbrowse.hpp"
#include "xrt/symbol.hpp"

namespace xrt::rtl {

ClassDef* columnClass() {
  static ClassDef* cls = [] {
    ClassDef* c = newClass("TBCOLUMN");
    addData(c, "BLOCK");
    addData(c, "CARGO");
    addData(c, "COLORBLOCK");
    addData(c, "COLSEP");
    addData(c, "DEFCOLOR", Value::array(std::vector<Value>{Value::integer(1), Value::integer(2)}));
    addData(c, "FOOTING", Value::string(""));
    addData(c, "FOOTSEP");
    addData(c, "HEADING", Value::string(""));
    addData(c, "HEADSEP");
    addData(c, "PICTURE");
    addData(c, "WIDTH");
    return c;
  }();
  return cls;
}

Value newColumn(const Value& heading, const Value& block) {
  Value c = instantiate(columnClass());
  auto& s = c.obj().slots;
  s[C_HEADING] = heading.isString() ? heading : Value::string("");
  s[C_BLOCK] = block;
  return c;
}

}  // namespace xrt::rtl

namespace xrt {

// TBCOLUMNNEW([heading], [block])
XRT_FUNC(TBCOLUMNNEW) { return rtl::newColumn(args[0], args[1]); }
XRT_FUNC(TBCOLUMN) { return instantiate(rtl::columnClass()); }

}  // namespace xrt
