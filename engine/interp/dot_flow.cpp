// The dot prompt's line executor and its flow control: every statement of
// a typed line is read, and the flag of the innermost open IF / DO CASE
// says whether it executes. Besides the flag, each level keeps whether one
// of its branches has run already, so that an ELSEIF, CASE, ELSE or
// OTHERWISE after that branch stays skipped however many follow.
#include <cctype>
#include <string>

#include "interp/dot_prompt.hpp"
#include "pp/lineproc.hpp"
#include "pp/messages.hpp"
#include "xrt/console.hpp"
#include "xrt/error.hpp"
#include "xrt/gt.hpp"
#include "xrt/macro.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

using xrt::Value;

constexpr std::string_view kStatusColor = "N/R";
constexpr size_t kStatusWidth = 76;

std::string_view trim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

bool isIdentifier(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// Each name assigned with ":=" that is not yet a variable becomes a public
// one (false until the assignment runs).
void declareTargets(std::string_view stmt) {
  size_t from = 0;
  for (;;) {
    size_t at = stmt.find(":=", from);
    if (at == std::string_view::npos) return;
    std::string_view before = stmt.substr(from, at - from);
    size_t end = before.find_last_not_of(' ');
    before = end == std::string_view::npos ? std::string_view() : before.substr(0, end + 1);
    size_t cut = before.find_last_of(" (,=><*+-\\^&@[");
    std::string_view name = cut == std::string_view::npos ? before : before.substr(cut + 1);
    // Only a plain name can be declared ("a[1] :=" and "o:x :=" assign
    // into something that exists).
    if (isIdentifier(name)) {
      Value type = xrt::call("TYPE", {Value::string(name)});
      if (type.isString() && !type.str().empty() && type.str()[0] == 'U')
        xrt::call("__MVPUBLIC", {Value::string(name)});
    }
    from = at + 2;
  }
}

bool isFlowCall(std::string_view stmt) {
  if (stmt.size() < 2 || stmt[0] != '_' || stmt[1] != '_') return false;
  std::string flow = xrt::upper(stmt.substr(2, 12));
  for (const char* name : {"SETIF", "SETELSE", "SETELSEIF", "SETEND", "SETDOCASE", "SETCASE", "SETOTHERWISE",
                           "SETENDCASE"})
    if (flow.rfind(name, 0) == 0) return true;
  return false;
}

void storeCursor() {
  DotState& d = dotState();
  d.nOutRow = xrt::console::row();
  d.nOutCol = xrt::console::col();
}

// A level's parent runs its current branch (always true at the top level).
bool parentActive(const DotState& d) { return d.nDotDepth <= 1 || d.aDotActive[static_cast<size_t>(d.nDotDepth - 2)]; }

void open(bool flag) {
  DotState& d = dotState();
  bool parentRuns = d.nDotDepth == 0 || d.aDotActive[static_cast<size_t>(d.nDotDepth - 1)];
  ++d.nDotDepth;
  d.aDotActive.resize(static_cast<size_t>(d.nDotDepth));
  d.aDotDone.resize(static_cast<size_t>(d.nDotDepth));
  d.aDotActive.back() = parentRuns && flag;
  d.aDotDone.back() = !parentRuns || flag;
}

// ELSEIF / CASE: the branch runs when none before it ran and cond holds.
bool nextBranch(bool cond) {
  DotState& d = dotState();
  if (d.nDotDepth == 0 || !parentActive(d)) return false;
  size_t k = static_cast<size_t>(d.nDotDepth - 1);
  bool runs = !d.aDotDone[k] && cond;
  d.aDotActive[k] = runs;
  if (runs) d.aDotDone[k] = true;
  return runs;
}

Value close(const char* complaint) {
  DotState& d = dotState();
  if (d.nDotDepth > 0) {
    --d.nDotDepth;
    d.aDotActive.resize(static_cast<size_t>(d.nDotDepth));
    d.aDotDone.resize(static_cast<size_t>(d.nDotDepth));
  } else {
    showMessage(std::string(complaint));
  }
  return Value::integer(d.nDotDepth);
}

bool truth(const Value& v) { return v.isLogical() && v.asLogical(); }

}  // namespace

DotState& dotState() {
  static DotState s;
  return s;
}

bool dotOnScreen() { return xrt::gt::screen().driver->fullScreen(); }

void showDotStatus(std::string_view text) {
  xrt::gt::Screen& s = xrt::gt::screen();
  if (!s.driver->fullScreen()) return;
  std::string shown(text.substr(0, kStatusWidth));
  shown.resize(kStatusWidth, ' ');
  s.putText(0, 0, "VX: ", s.palette.pairs[0].attr());
  s.putText(0, 4, shown, xrt::gt::parseColor(kStatusColor, s.palette.pairs[0]).attr());
  s.changed();
}

void executeLine(std::string_view input) {
  DotState& d = dotState();
  std::string_view line = trim(input);
  showDotStatus(line);
  // On a stream the output simply follows on.
  const bool onScreen = dotOnScreen();
  if (onScreen) xrt::console::setPos(d.nOutRow, d.nOutCol);
  bool finished = xrt::protect([&] {
    for (const std::string& piece : splitStatements(line, true)) {
      std::string_view stmt = trim(piece);
      if (stmt.empty()) continue;
      declareTargets(stmt);
      bool runs = d.nDotDepth == 0 || isFlowCall(stmt) || d.aDotActive[static_cast<size_t>(d.nDotDepth - 1)];
      if (!runs) continue;
      showDotStatus(stmt);
      if (onScreen) xrt::console::setPos(d.nOutRow, d.nOutCol);
      Value block = xrt::macro::evaluate("{|| " + std::string(stmt) + " }");
      xrt::evalBlock(block);
      storeCursor();
    }
  });
  if (!finished) return;
  storeCursor();
  showDotStatus(line);
}

}  // namespace vx

using xrt::Value;

// __SETIF(cond): opens a level; it runs when cond holds and its parent runs.
XRT_FUNC(__SETIF) {
  vx::open(vx::truth(args[0]));
  return Value::logical(vx::dotState().aDotActive.back());
}

XRT_FUNC(__SETELSEIF) { return Value::logical(vx::nextBranch(vx::truth(args[0]))); }
XRT_FUNC(__SETCASE) { return Value::logical(vx::nextBranch(vx::truth(args[0]))); }
XRT_FUNC(__SETELSE) { return Value::logical(vx::nextBranch(true)); }
XRT_FUNC(__SETOTHERWISE) { return Value::logical(vx::nextBranch(true)); }

// __SETDOCASE(): opens a level whose statements before the first CASE are
// skipped.
XRT_FUNC(__SETDOCASE) {
  vx::open(false);
  vx::DotState& d = vx::dotState();
  // open() marks a skipped parent as done; a running one waits for its CASE.
  if (d.nDotDepth <= 1 || d.aDotActive[static_cast<size_t>(d.nDotDepth - 2)]) d.aDotDone.back() = false;
  return Value::logical(false);
}

XRT_FUNC(__SETEND) { return vx::close("END with no IF in sight!"); }
XRT_FUNC(__SETENDCASE) { return vx::close("ENDCASE with no DO CASE in sight!"); }
