/*
 * Turns errors raised while script code is compiled or run into messages, and decides whether
 * execution goes on. The two error blocks add what they know of the script to the error object and
 * call ZT_COMP_ERR or ZT_RUN_ERR by symbol, which lead to compileError() and runError(). A compile
 * error is reported and ends in a break. A run error may instead be answered by a script procedure
 * whose result replaces the failed operation. Counters, the last error's place and the break
 * values are shared through InterpState.
 */
#include "interp/handlers.hpp"

#include "interp/executor.hpp"
#include "interp/state.hpp"
#include "pp/messages.hpp"
#include "xrt/error.hpp"
#include "xrt/format.hpp"
#include "xrt/object.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

using xrt::Value;

struct ErrorMessages {
  xrt::Symbol* args = xrt::intern("ARGS");
  xrt::Symbol* description = xrt::intern("DESCRIPTION");
  xrt::Symbol* subCode = xrt::intern("SUBCODE");
  xrt::Symbol* operation = xrt::intern("OPERATION");
  xrt::Symbol* canSubstitute = xrt::intern("CANSUBSTITUTE");
  xrt::Symbol* canDefault = xrt::intern("CANDEFAULT");
  xrt::Symbol* subSystem = xrt::intern("SUBSYSTEM");
  xrt::Symbol* ztRunErr = xrt::intern("ZT_RUN_ERR");
  xrt::Symbol* ztCompErr = xrt::intern("ZT_COMP_ERR");
  xrt::Symbol* traceLog = xrt::intern("TRACELOG");
};

// Built on first use, so the symbols are interned once and later errors reuse them.
const ErrorMessages& msgs() {
  static const ErrorMessages m;
  return m;
}

// Reads an error object's data: straight from its slot when the message is
// plain data of the object's class (slot found once per class), else by
// sending the message.
Value field(const Value& error, xrt::Symbol* message) {
  // A value that is no object reads as NIL, so the callers need no check of their own.
  if (!error.isObject()) return Value();
  xrt::ClassDef* cls = error.obj().cls;
  const xrt::Method* m = cls->messages.find(message);
  // The cast turns a negative index into a huge one, so this single comparison rejects both ends
  // of the range and falls back to the send.
  if (m && m->kind == xrt::Method::Data && static_cast<size_t>(m->index) < error.obj().slots.size())
    return error.obj().slots[m->index];
  xrt::Args none;
  return xrt::send(error, message, none);
}

std::string fieldText(const Value& error, xrt::Symbol* message) {
  Value v = field(error, message);
  return v.isString() ? v.str() : xToStr(v);
}

// NIL or a non-logical value counts as false, so an error lacking the flag gets no recovery.
bool fieldTrue(const Value& error, xrt::Symbol* message) {
  Value v = field(error, message);
  return v.isLogical() && v.asLogical();
}

// PROCNAME(2)(PROCLINE(2)) seen from the handler: where the error was raised.
std::string runtimeName() { return xrt::CallStack::instance().procName(2); }
int runtimeLine() { return xrt::CallStack::instance().procLine(2); }
std::string runtimeLocation() {
  syncRuntimeLines();
  return runtimeName() + "(" + std::to_string(runtimeLine()) + ")";
}
std::string interpreterLocation() { return procName() + "(" + std::to_string(procLine()) + ")"; }

void trace(const std::string& text) {
  Value argv[1] = {Value::string(text)};
  xrt::Args a(argv, 1);
  xrt::call(msgs().traceLog, a);
}

}  // namespace

namespace {

// Counts a reported run-time error; a run that keeps failing at one place
// (a loop around a line that cannot work) is ended.
void noteRunError() {
  // Only consecutive errors at the same name and line add up. With a limit of 3, the first sets
  // the count to 1, the second makes it 2 and the third throws RunAborted; an error elsewhere in
  // between starts again at 1.
  InterpState& st = interpState();
  ++st.nErrorsReported;
  std::string at = interpreterLocation();
  if (at == st.cLastErrorAt) {
    if (++st.nSameErrors >= kMaxSameErrors) {
      // Cleared before the throw, so that the next run starts counting afresh.
      st.nSameErrors = 0;
      st.cLastErrorAt.clear();
      showMessage("Run ended: " + std::to_string(kMaxSameErrors) + " run-time errors in a row at " + at);
      throw RunAborted{};
    }
    return;
  }
  st.cLastErrorAt = std::move(at);
  st.nSameErrors = 1;
}

// The break that abandons the line of a reported error.
[[noreturn]] void abandonLine(Value value) {
  // The state gets its copy first, because the throw moves value away.
  InterpState& st = interpState();
  st.xReportedBreak = value;
  st.bReportedBreak = true;
  throw xrt::Break{std::move(value)};
}

}  // namespace

unsigned errorsReported() { return interpState().nErrorsReported; }

// A non-array gives an empty text. An array holding NIL and "a" gives ` - Arguments: NIL; "a"`,
// nested arrays and blocks showing only as placeholders.
std::string argumentText(const Value& args) {
  if (!args.isArray()) return {};
  std::string out = " - Arguments: ";
  for (const Value& item : args.items()) {
    const Value& v = item.deref();
    switch (v.type()) {
      case xrt::Type::Nil: out += "NIL; "; break;
      case xrt::Type::Array: out += "{}; "; break;
      case xrt::Type::Block: out += "{|| }; "; break;
      case xrt::Type::String: out += "\"" + v.str() + "\"; "; break;
      case xrt::Type::Date: out += xrt::fmt::dateToText(v.asDate()) + "; "; break;
      case xrt::Type::Logical: out += v.asLogical() ? ".T.; " : ".F.; "; break;
      case xrt::Type::Integer:
      case xrt::Type::Double: out += xrt::fmt::str(v) + "; "; break;
      case xrt::Type::Object: out += "{o}; "; break;
      default: out += std::string("[") + v.typeLetter() + "]; "; break;
    }
  }
  // Drops the last "; ". For an empty array it takes the ": " of the heading instead, leaving " -
  // Arguments".
  out.resize(out.size() - 2);
  return out;
}

void compileError(const Value& error, const Value& line, int lineNo) {
  // Has to precede runtimeLine() below, which reads the line from the runtime's frames.
  syncRuntimeLines();
  std::string number = std::to_string(lineNo);
  // Pads to four columns: 7 becomes "   7", while 12345 stays as it is.
  if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
  std::string text = "Line: " + number + " could not compile: '" + xToStr(line) + ";" +
                     fieldText(error, msgs().description) + argumentText(field(error, msgs().args)) + " " +
                     runtimeName() + "[" + xrt::fmt::str(Value::integer(runtimeLine())) + "]";
  trace(text);
  ++interpState().nErrorsReported;
  showMessage(text);
  throw xrt::Break{Value()};
}

namespace {
long procedureIndex(const Value& procedures, const Value& prefix, std::string_view name);
}  // namespace

Value runError(const Value& error, const Value& procedures, const Value& prefix) {
  const ErrorMessages& m = msgs();
  Value subCode = field(error, m.subCode);
  if (subCode.isNumber() && subCode.toInt() == 1001) {
    Value op = field(error, m.operation);
    std::string_view name = op.isString() ? op.view() : std::string_view();
    long index = procedureIndex(procedures, prefix, name);
    if (index >= 0) {
      // Empties the slot, so that a result left by an earlier call cannot pass for this
      // procedure's.
      setProcResult(Value());
      // This local keeps the array alive during execProcedure(), whose Args point straight into
      // its items.
      Value callArgs = field(error, m.args);
      if (!callArgs.isArray()) callArgs = Value::newArray();
      setPendingArgs(callArgs);
      Value proc = procedures.items()[index];
      execProcedure(proc, xrt::Args(const_cast<Value*>(callArgs.items().data()), static_cast<int>(callArgs.items().size())));
      // The procedure's result stands in for the failed operation; nothing is reported or counted.
      if (fieldTrue(error, m.canSubstitute)) return procResult();
      std::string detail = std::string(name) + "' " + fieldText(error, m.description) +
                           argumentText(field(error, m.args)) + " " + interpreterLocation() + " " + runtimeLocation();
      // The procedure has run, but its result is dropped for .F.; noteRunError() may still end the
      // run before that is returned.
      if (fieldTrue(error, m.canDefault)) {
        showMessage("Must Default: '" + detail);
        noteRunError();
        return Value::logical(false);
      }
      showMessage("No Recovery for: '" + detail);
      noteRunError();
      // The break carries the procedure's 1-based position, so index 0 gives 1.
      abandonLine(Value::integer(index + 1));
    }
  }
  std::string rest = "] '" + fieldText(error, m.operation) + "' " + fieldText(error, m.description) +
                     argumentText(field(error, m.args)) + " " + interpreterLocation() + " " + runtimeLocation();
  std::string subSystem = fieldText(error, m.subSystem);
  trace("Sorry, R/T Error: [" + subSystem + rest);
  showMessage("Sorry, R/T Error: [" + subSystem + "/" + std::to_string(subCode.toInt()) + rest);
  noteRunError();
  // A stack overflow ends the runaway recursion as a whole: every level
  // gives up the line it is in, up to the outermost procedure.
  if (subCode.isNumber() && subCode.toInt() == 1301 && subSystem == "BASE") interpState().xOverflowBreak = error;
  abandonLine(error);
}

Value compileErrorBlock(Value lines) {
  return xrt::nativeBlock([lines](xrt::Args& a) -> Value {
    // Read when the error occurs, not when the block is made, so one block serves all the lines.
    // The number is 1-based; outside the array, line stays NIL.
    int i = interpState().nCompileLine;
    Value line;
    if (lines.isArray() && i >= 1 && static_cast<size_t>(i) <= lines.items().size()) line = lines.items()[i - 1];
    Value argv[3] = {a[0], line, Value::integer(i)};
    xrt::Args args(argv, 3);
    return xrt::call(msgs().ztCompErr, args);
  });
}

namespace {

// The run error block: ZT_RUN_ERR with the table being run.
struct RunErrorBlock final : xrt::BlockData {
  Value procedures;
  explicit RunErrorBlock(Value p) : procedures(std::move(p)) {}
  Value eval(xrt::Args& a) override {
    // The order must match what ZT_RUN_ERR unpacks: error, table, prefix. The prefix is taken at
    // the time of the error, so it follows the module then running.
    Value argv[3] = {a[0], procedures, interpState().cRunModule};
    xrt::Args args(argv, 3);
    return xrt::call(msgs().ztRunErr, args);
  }
};

// The prefixed name is tried first, so a module's own procedure wins over a plain one: prefix "M_"
// and name "FOO" look up "M_FOO", then "FOO". Gives -1 if neither exists.
long procedureIndex(const Value& procedures, const Value& prefix, std::string_view name) {
  long index = -1;
  if (prefix.isString() && !prefix.str().empty()) index = findProcedure(procedures, prefix.str() + std::string(name));
  if (index < 0) index = findProcedure(procedures, name);
  return index;
}

}  // namespace

Value runErrorBlock(Value procedures) { return Value::block(xrt::make<RunErrorBlock>(std::move(procedures))); }

}  // namespace vx

using xrt::Value;

// Returns no value because compileError() leaves by throwing.
XRT_FUNC(ZT_COMP_ERR) { vx::compileError(args[0], args[1], static_cast<int>(args[2].toInt())); }

XRT_FUNC(ZT_RUN_ERR) { return vx::runError(args[0], args[1], args[2]); }
