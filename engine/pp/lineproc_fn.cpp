// Script functions of the line and text preprocessor and the rule-set
// loaders.
#include "pp/lineproc.hpp"
#include "rules/tables.hpp"
#include "xrt/symbol.hpp"

using xrt::Value;

XRT_FUNC(VX_PREPROLINE) {
  if (!args[0].isString()) return Value::string("");
  std::optional<long> number;
  if (args[1].isNumber()) number = static_cast<long>(args[1].toInt());
  std::string_view source = args[2].isString() ? args[2].view() : std::string_view();
  return Value::string(vx::VX_PREPROLINE(args[0].view(), number, source));
}

XRT_FUNC(VX_PREPROTEXT) {
  if (!args[0].isString()) return Value::string("");
  std::vector<std::string> lines;
  std::string out = vx::VX_PREPROTEXT(args[0].view(), &lines);
  // The caller's array is rewritten in place, so its earlier items are dropped even when the text
  // yields no lines. With any other second argument the per-line results are discarded and just
  // the joined text is returned.
  if (args[1].isArray()) {
    auto& items = args[1].mutableItems();
    items.clear();
    items.reserve(lines.size());
    // Moving the strings out is harmless here, as out is a separate string.
    for (auto& l : lines) items.push_back(Value::string(std::move(l)));
  }
  return Value::string(std::move(out));
}

XRT_FUNC(VX_RESETRULES) {
  vx::VX_RESETRULES();
  return Value();
}

XRT_FUNC(VX_INITSTD) {
  vx::VX_INITSTD();
  return Value();
}

XRT_FUNC(VX_LOADRUN) {
  vx::VX_LOADRUN();
  return Value();
}

XRT_FUNC(VX_LOADCLASS) {
  vx::VX_LOADCLASS();
  return Value();
}

XRT_FUNC(VX_LOADFW) {
  vx::VX_LOADFW();
  return Value();
}
