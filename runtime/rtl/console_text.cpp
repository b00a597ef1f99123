// TEXT TO FILE / TEXT TO PRINTER: __TEXTSAVE redirects the ? routes for the
// text block, __TEXTRESTORE puts them back.
#include "xrt/settings.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

// What __TEXTSAVE changed, for __TEXTRESTORE.
struct TextRedirect {
  bool active = false;
  bool toPrinter = false;
  Value oldPrinter;
  Value oldExtra;
  Value oldExtraFile;
};

TextRedirect& textRedirect() {
  static TextRedirect t;
  return t;
}

Value setValue(int id, const Value& v) { return call("SET", {Value::integer(id), v}); }

}  // namespace

// __TEXTSAVE("PRINTER") turns the printer on; __TEXTSAVE(file) copies the
// ? output into file (the extra file).
XRT_FUNC(__TEXTSAVE) {
  TextRedirect& t = textRedirect();
  t = TextRedirect();
  if (args[0].isString() && args[0].str() == "PRINTER") {
    t.toPrinter = true;
    t.oldPrinter = setValue(SET_PRINTER, Value::logical(true));
  } else {
    t.oldExtra = setValue(SET_EXTRA, Value::logical(true));
    t.oldExtraFile = setValue(SET_EXTRAFILE, args[0].isString() ? args[0] : Value::string(""));
  }
  t.active = true;
  return {};
}

XRT_FUNC(__TEXTRESTORE) {
  TextRedirect& t = textRedirect();
  if (!t.active) return {};
  t.active = false;
  if (t.toPrinter) {
    setValue(SET_PRINTER, t.oldPrinter);
  } else {
    setValue(SET_EXTRAFILE, t.oldExtraFile);
    setValue(SET_EXTRA, t.oldExtra);
  }
  return {};
}

}  // namespace xrt
