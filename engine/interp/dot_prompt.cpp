// ZT_DOT, the interactive dot prompt: a line read with a GET at the bottom
// row, preprocessed and executed at once, until QUIT or the end of the
// input. ZT_DOT_ERR reports a typed line that fails.
#include "interp/dot_prompt.hpp"

#include <fstream>
#include <string>

#include "interp/handlers.hpp"
#include "pp/file_preprocessor.hpp"
#include "pp/lineproc.hpp"
#include "pp/messages.hpp"
#include "pp/std_include.hpp"
#include "xrt/console.hpp"
#include "xrt/error.hpp"
#include "xrt/format.hpp"
#include "xrt/gt.hpp"
#include "xrt/object.hpp"
#include "xrt/settings.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

using xrt::Value;

constexpr const char* kRuleFile = "zt_dot.ch";
constexpr const char* kAlertRule =
    "#COMMAND Alert( <x> ) => MessageBox( 0, xToStr( <x> ), \"TInterpreter for Windows\", 0 )";

// The rule file: in the data folders beside the program and installed,
// then in the current folder.
std::string ruleFilePath() {
  for (const std::string& dir : standardIncludeDirs()) {
    std::string path = dir + kRuleFile;
    if (std::ifstream(path).good()) return path;
  }
  return kRuleFile;
}

std::string errorText(const Value& error, const char* message) {
  if (!error.isObject()) return {};
  Value v = xrt::send(error, message);
  return v.isString() ? v.str() : xToStr(v);
}

// One line from the GET at the bottom row; false when the input ended
// before anything was typed.
bool readLine(std::string& line, bool& tooLong) {
  xrt::gt::Screen& s = xrt::gt::screen();
  const bool onScreen = dotOnScreen();
  const int last = s.maxRow();
  if (onScreen) {
    s.putText(last, 0, ".", s.palette.pairs[0].attr());
    xrt::console::setPos(last, 1);
  }
  // One position more than a line may have: a character typed there shows
  // that the line was longer.
  std::string buffer(kDotLineLength + 1, ' ');
  xrt::Value cell = Value::string(buffer);
  Value block = xrt::nativeBlock([&cell](xrt::Args& a) -> Value {
    if (a.count() > 0) cell = a[0];
    return cell;
  });
  Value get = xrt::call("GETNEW", {Value::integer(last), Value::integer(1), block, Value::string("sLine"),
                                   Value::string("@KS79")});
  xrt::send(get, "DISPLAY");
  xrt::settings().cursor = 1;
  xrt::call("READMODAL", {Value::array(std::vector<Value>{get})});
  std::string typed = cell.isString() ? cell.str() : std::string();
  // The line's own row is cleared for the next prompt.
  if (onScreen) s.putText(last, 0, std::string(static_cast<size_t>(s.cols()), ' '), s.palette.pairs[0].attr());
  if (xrt::gt::inputEnded() && typed.find_first_not_of(' ') == std::string::npos) return false;
  tooLong = typed.size() > kDotLineLength && typed[kDotLineLength] != ' ';
  typed.resize(kDotLineLength);
  for (size_t at = typed.find('\t'); at != std::string::npos; at = typed.find('\t', at + 2)) typed.replace(at, 1, "  ");
  size_t end = typed.find_last_not_of(' ');
  line = end == std::string::npos ? std::string() : typed.substr(0, end + 1);
  return true;
}

}  // namespace

void runDotPrompt() {
  filePpState().bShowProgress = false;
  preproFile(ruleFilePath(), std::nullopt, false);
  VX_PREPROLINE(kAlertRule);
  xrt::setErrorBlock(xrt::nativeBlock([](xrt::Args& a) -> Value { return xrt::call("ZT_DOT_ERR", {a[0]}); }));
  xrt::gt::Screen& s = xrt::gt::screen();
  if (dotOnScreen()) {
    s.scroll({0, 0, s.maxRow(), s.maxCol()}, 0, 0, s.palette.attr());
    xrt::console::setPos(0, 0);
  }
  xrt::settings().scoreboard = false;
  showDotStatus("");
  for (;;) {
    std::string line;
    bool tooLong = false;
    if (!readLine(line, tooLong)) return;
    if (tooLong) {
      showMessage("The line is longer than " + std::to_string(kDotLineLength) + " characters: not executed");
      continue;
    }
    std::string pped;
    // The preprocessor abandons a line it cannot take with a break.
    if (xrt::protect([&] { pped = VX_PREPROLINE(line, 1, ""); })) executeLine(pped);
    if (xrt::gt::inputEnded()) return;
  }
}

}  // namespace vx

using xrt::Value;

// ZT_DOT_ERR(error): reports the failed line; the break abandons its rest.
XRT_FUNC(ZT_DOT_ERR) {
  const Value& error = args[0];
  Value errArgs = error.isObject() ? xrt::send(error, "ARGS") : Value();
  std::string text = "Sorry, could not execute: " + vx::errorText(error, "DESCRIPTION") + vx::argumentText(errArgs) +
                     " " + xrt::CallStack::instance().procName(2) + "[" +
                     xrt::fmt::str(Value::integer(xrt::CallStack::instance().procLine(2))) + "]";
  vx::showMessage(text);
  throw xrt::Break{Value()};
}

// ZT_DOT(): the prompt; it returns only when the input has ended.
XRT_FUNC(ZT_DOT) {
  vx::runDotPrompt();
  return Value();
}
