// Script functions of the tokenizer and text helpers.
#include <string>

#include "pp/tokenizer.hpp"
#include "xrt/symbol.hpp"

using xrt::Value;

namespace vx {
namespace {

// One buffer serves every NEXTTOKEN call, so its storage is reused; what it holds lasts only until
// the next call.
std::string& scratchToken() {
  static std::string token;
  return token;
}

}  // namespace
}  // namespace vx

XRT_FUNC(NEXTTOKEN) {
  const Value& line = args[0];
  // Anything but a non-empty string gives NIL here, which also keeps nextToken's npos for an empty
  // line from reaching substr below.
  if (!line.isString() || line.str().empty()) return Value();
  const bool keep = args[1].isLogical() && args[1].asLogical();
  std::string& token = vx::scratchToken();
  size_t used = vx::nextToken(line.view(), token, keep);
  Value result = Value::string(token);
  if (args.isRef(0)) args.assignRef(0, Value::string(line.view().substr(used)));
  return result;
}

XRT_FUNC(NEXTIDENTIFIER) {
  const Value& line = args[0];
  if (!line.isString() || line.str().empty()) return Value();
  size_t start = 0, stop = 0;
  std::string_view text = line.view();
  if (!vx::nextIdentifier(text, start, stop)) {
    // With no identifier the prefix argument is emptied, while the line argument keeps its text.
    if (args.isRef(1)) args.assignRef(1, Value::string(""));
    return Value();
  }
  Value result = Value::string(text.substr(start, stop - start));
  // The line argument is written last because text is a view of it. For "  foo+1", start 2 and
  // stop 5 give the prefix "  ", the result "foo" and the rest "+1".
  if (args.isRef(1)) args.assignRef(1, Value::string(text.substr(0, start)));
  if (args.isRef(0)) args.assignRef(0, Value::string(text.substr(stop)));
  return result;
}

XRT_FUNC(SETARRAYPREFIX) {
  // A non-logical argument leaves the flag and its write count as they were.
  if (args[0].isLogical()) vx::setArrayPrefix(args[0].asLogical());
  return Value();
}

XRT_FUNC(NATSKIPSTR) {
  if (!args[0].isString() || !args[1].isString()) return Value::integer(0);
  int64_t start = args[2].isNumber() ? args[2].toInt() : 1;
  // Clamped before the cast to size_t, where a negative start would become a huge position.
  if (start < 1) start = 1;
  return Value::integer(static_cast<int64_t>(vx::natSkipStr(args[0].view(), args[1].view(), static_cast<size_t>(start))));
}

XRT_FUNC(EXTRACTLEADINGWS) {
  if (!args[0].isString()) return Value::string("");
  std::string_view rest = args[0].view();
  Value ws = Value::string(vx::extractLeadingWs(rest));
  // Both values are built from views of argument 0 before it is assigned.
  Value restValue = Value::string(rest);
  if (args.isRef(0)) args.assignRef(0, restValue);
  if (args.isRef(1)) args.assignRef(1, ws);
  return ws;
}

XRT_FUNC(DROPTRAILINGWS) {
  if (!args[0].isString()) return Value::string("");
  std::string line = args[0].str();
  size_t dropped = vx::dropTrailingWs(line);
  Value result = Value::string(std::move(line));
  if (args.isRef(0)) args.assignRef(0, result);
  // The cut blanks are rebuilt as spaces from their number: "ab   " returns "ab" and puts three
  // spaces here.
  if (args.isRef(1)) args.assignRef(1, Value::string(std::string(dropped, ' ')));
  return result;
}

XRT_FUNC(DROPEXTRATRAILINGWS) {
  if (!args[0].isString()) return Value::string("");
  std::string line = args[0].str();
  vx::dropExtraTrailingWs(line);
  Value result = Value::string(std::move(line));
  if (args.isRef(0)) args.assignRef(0, result);
  return result;
}
