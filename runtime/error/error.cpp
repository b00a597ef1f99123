// The error class, the error block and raising.
#include "xrt/error.hpp"

#include <cstdio>

#include "xrt/object.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

// Slots of the ERROR class, in message order.
enum Slot : int {
  // These numbers index an object's slots directly, so they must keep the order of the addData
  // calls in errorClass; a new member goes in the same place in both.
  S_ARGS, S_CANDEFAULT, S_CANRETRY, S_CANSUBSTITUTE, S_CARGO, S_DESCRIPTION, S_FILENAME,
  S_GENCODE, S_OPERATION, S_OSCODE, S_SEVERITY, S_SUBCODE, S_SUBSYSTEM, S_TRIES, S_COUNT
};

ClassDef* errorClass() {
  static ClassDef* cls = [] {
    ClassDef* c = newClass("ERROR");
    addData(c, "ARGS");
    addData(c, "CANDEFAULT", Value::logical(false));
    addData(c, "CANRETRY", Value::logical(false));
    addData(c, "CANSUBSTITUTE", Value::logical(false));
    addData(c, "CARGO");
    addData(c, "DESCRIPTION", Value::string(""));
    addData(c, "FILENAME", Value::string(""));
    addData(c, "GENCODE", Value::integer(0));
    addData(c, "OPERATION", Value::string(""));
    addData(c, "OSCODE", Value::integer(0));
    addData(c, "SEVERITY", Value::integer(ES_ERROR));
    addData(c, "SUBCODE", Value::integer(0));
    addData(c, "SUBSYSTEM", Value::string(""));
    addData(c, "TRIES", Value::integer(0));
    return c;
  }();
  return cls;
}

// Compares the class itself, so an object of another class does not count, even one derived from
// ERROR.
bool isErrorObject(const Value& v) { return v.isObject() && v.obj().cls == errorClass(); }

bool slotTrue(const Value& err, int slot) {
  const Value& v = err.obj().slots[slot];
  // A slot holding anything but a logical counts as false.
  return v.isLogical() && v.asLogical();
}

Value& errorBlockSlot() {
  static Value b;
  return b;
}

std::string lastOrEmpty(const Value& v) { return v.isString() ? v.str() : std::string(); }

// What runs when no error block is installed: the language's default
// handler. Zero divisors give 0; everything else is reported and ends the
// program with errorlevel 1.
Value defaultHandler(const Value& err) {
  auto& s = err.obj().slots;
  // The 0 is not a logical, so raise passes it on as the substitute and the failed operation
  // yields 0.
  if (s[S_GENCODE].toInt() == EG_ZERODIV && slotTrue(err, S_CANSUBSTITUTE)) return Value::integer(0);
  // With a severity above ES_WARNING, subsystem BASE, subcode 1301 and operation FOO give "Error
  // BASE/1301  Stack overflow: FOO".
  std::string msg = s[S_SEVERITY].toInt() > ES_WARNING ? "Error " : "Warning ";
  msg += lastOrEmpty(s[S_SUBSYSTEM]);
  msg += "/" + std::to_string(s[S_SUBCODE].toInt());
  msg += "  " + lastOrEmpty(s[S_DESCRIPTION]);
  std::string op = lastOrEmpty(s[S_OPERATION]);
  if (!op.empty()) msg += ": " + op;
  std::string file = lastOrEmpty(s[S_FILENAME]);
  if (!file.empty()) msg += ": " + file;
  std::fprintf(stderr, "%s\n", msg.c_str());
  std::fflush(stdout);
  throw Quit{1};
}

}  // namespace

const char* genCodeText(int genCode) {
  static const char* const texts[] = {
      "Unknown error", "Argument error", "Bound error", "String overflow", "Numeric overflow",
      "Zero divisor", "Numeric error", "Syntax error", "Operation too complex", "", "",
      "Memory low", "Undefined function", "No exported method", "Variable does not exist",
      "Alias does not exist", "No exported variable", "Illegal characters in alias",
      "Alias already in use", "", "Create error", "Open error", "Close error", "Read error",
      "Write error", "Print error", "", "", "", "", "Operation not supported", "Limit exceeded",
      "Corruption detected", "Data type error", "Data width error", "Workarea not in use",
      "Workarea not indexed", "Exclusive required", "Lock required", "Write not allowed",
      "Append lock failed", "Lock Failure"};
  // Codes outside the table give an empty text, as do the gaps inside it.
  if (genCode < 0 || genCode >= static_cast<int>(sizeof texts / sizeof texts[0])) return "";
  return texts[genCode];
}

namespace {

// Texts every error object carries, made once and shared (strings are
// copied on write, so sharing is safe).
struct ErrorTexts {
  Value empty = Value::string("");
  Value base = Value::string("BASE");
  std::vector<Value> genTexts;
  ErrorTexts() {
    for (int code = 0; code <= EG_LOCK; ++code) genTexts.push_back(Value::string(genCodeText(code)));
  }
};

const ErrorTexts& errorTexts() {
  static const ErrorTexts t;
  return t;
}

Value textValue(const std::string& s, const Value& shared) {
  // Compares contents, so a text equal to the shared one reuses that value instead of making a new
  // string.
  return s == shared.str() ? shared : Value::string(s);
}

}  // namespace

// Turns an ErrorInfo into an ERROR object. An explicit description wins, then the text for
// genCode, then empty; a code above EG_LOCK therefore has no description unless the caller gives
// one.
Value makeErrorObject(const ErrorInfo& info) {
  const ErrorTexts& t = errorTexts();
  Value err = instantiate(errorClass());
  auto& s = err.obj().slots;
  s[S_ARGS] = info.args;
  s[S_CANDEFAULT] = Value::logical(info.canDefault);
  s[S_CANRETRY] = Value::logical(info.canRetry);
  s[S_CANSUBSTITUTE] = Value::logical(info.canSubstitute);
  if (!info.description.empty())
    s[S_DESCRIPTION] = Value::string(info.description);
  else if (info.genCode >= 0 && info.genCode < static_cast<int>(t.genTexts.size()))
    s[S_DESCRIPTION] = t.genTexts[static_cast<size_t>(info.genCode)];
  else
    s[S_DESCRIPTION] = t.empty;
  s[S_FILENAME] = textValue(info.filename, t.empty);
  s[S_GENCODE] = Value::integer(info.genCode);
  // call() hands over the symbol's name as a ready value, which wins over the operation text.
  s[S_OPERATION] = info.operationValue.isString() ? info.operationValue : textValue(info.operation, t.empty);
  s[S_OSCODE] = Value::integer(info.osCode);
  s[S_SEVERITY] = Value::integer(info.severity);
  s[S_SUBCODE] = Value::integer(info.subCode);
  s[S_SUBSYSTEM] = textValue(info.subSystem, t.base);
  s[S_TRIES] = Value::integer(info.tries);
  return err;
}

namespace {
CallResolver& resolverSlot() {
  static CallResolver r;
  return r;
}
}  // namespace

void setCallResolver(CallResolver resolver) { resolverSlot() = resolver; }
const CallResolver& callResolver() { return resolverSlot(); }

const Value& errorBlock() { return errorBlockSlot(); }

Value setErrorBlock(Value block) {
  // The old value is handed back so a caller can restore it; installing a value that is not a
  // block makes raise use defaultHandler.
  Value old = errorBlockSlot();
  errorBlockSlot() = std::move(block);
  return old;
}

// Runs the handler and reads its answer against what the error allows, in fixed order: true with
// canRetry retries, false with canDefault takes the default, and otherwise canSubstitute returns
// the answer as the value. So when canDefault and canSubstitute are both set, an answer of false
// means default, while 5 is substituted. An answer that fits none of these throws.
Recovered raise(const Value& err) {
  const Value& blk = errorBlockSlot();
  // evalBlock keeps its own reference, so the handler may install another block while it runs.
  Value answer = blk.isBlock() ? evalBlock(blk, {err}) : defaultHandler(err);
  // A value that is not an error object carries no flags, so the answer is returned whatever it
  // is.
  if (!isErrorObject(err)) return {Recovery::Substitute, answer};
  if (slotTrue(err, S_CANRETRY) && answer.isLogical() && answer.asLogical()) return {Recovery::Retry, Value()};
  if (slotTrue(err, S_CANDEFAULT) && answer.isLogical() && !answer.asLogical()) return {Recovery::Default, Value()};
  if (slotTrue(err, S_CANSUBSTITUTE)) return {Recovery::Substitute, answer};
  throw Unrecoverable(9001, "Error recovery failure");
}

Recovered raise(const ErrorInfo& info) { return raise(makeErrorObject(info)); }

Value raiseSubstitute(ErrorInfo info) {
  info.canSubstitute = true;
  return raise(info).value;
}

Value argError(int subCode, std::string_view operation, const Value& args) {
  ErrorInfo e;
  e.genCode = EG_ARG;
  e.subCode = subCode;
  e.operation = std::string(operation);
  e.args = args;
  e.canSubstitute = true;
  return raise(e).value;
}

// Never returns: with all three flags off raise has no recovery to accept, and the final throw
// covers a raise that comes back all the same.
void raiseNoRecovery(ErrorInfo info) {
  info.canSubstitute = info.canRetry = info.canDefault = false;
  raise(info);
  throw Unrecoverable(9001, "Error recovery failure");
}

void raiseStackOverflow(std::string_view operation) {
  ErrorInfo e;
  e.genCode = EG_LIMIT;
  e.subCode = 1301;
  e.description = "Stack overflow";
  e.operation = std::string(operation);
  raiseNoRecovery(std::move(e));
}

SequenceMark::SequenceMark() : depth(CallStack::instance().depth()), privates(0) {}

void SequenceMark::restore() const {
  // Frames unwind with their guards; nothing is left above the mark.
  CallStack& cs = CallStack::instance();
  while (cs.depth() > depth) cs.pop();
}

// ---- script-callable functions ----

XRT_FUNC(ERRORNEW) { return instantiate(errorClass()); }

XRT_FUNC(ERRORBLOCK) {
  // Copied before the assignment, so the caller receives the previous handler. An argument that is
  // not a block leaves the installed one in place, unlike setErrorBlock.
  Value old = errorBlockSlot();
  if (args.count() >= 1 && args[0].isBlock()) errorBlockSlot() = args[0];
  return old;
}

// Unwinds as a C++ exception, so guards such as BindNames run their destructors on the way.
XRT_FUNC(BREAK) { throw Break{args[0]}; }

XRT_FUNC(__ERRINHANDLER) {
  std::fprintf(stderr, "Error: error handler failed\n");
  throw Unrecoverable(9002, "Error in error handler");
}

// The first five arguments are genCode, subCode, description, operation and a count; values start
// at index 5. With (1, 1004, NIL, "F", 2, x, y) args becomes {x, y}. The count decides only
// whether an empty array is stored when no values follow.
static ErrorInfo rtInfo(Args& args) {
  ErrorInfo e;
  e.genCode = static_cast<int>(args[0].toInt());
  e.subCode = static_cast<int>(args[1].toInt());
  if (args[2].isString()) e.description = args[2].str();
  if (args[3].isString()) e.operation = args[3].str();
  std::vector<Value> items;
  for (int i = 5; i < args.count(); ++i) items.push_back(args[i]);
  if (args[4].toInt() > 0 || !items.empty()) e.args = Value::array(std::move(items));
  return e;
}

XRT_FUNC(__ERRRT_BASE) {
  ErrorInfo e = rtInfo(args);
  raiseNoRecovery(std::move(e));
}

// The handler's answer becomes the function's result.
XRT_FUNC(__ERRRT_SBASE) { return raiseSubstitute(rtInfo(args)); }

}  // namespace xrt
