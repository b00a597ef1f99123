// Script functions of the core: parameters, blocks, types, the call stack.
#include "xrt/error.hpp"
#include "xrt/macro.hpp"
#include "xrt/memvar.hpp"
#include "xrt/ops.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

// The frame of the function that called the running native function.
Frame* callerFrame() { return CallStack::instance().at(1); }

size_t levelArg(const Args& args) {
  int64_t n = args[0].isNumber() ? args[0].toInt() : 0;
  return n < 0 ? 0 : static_cast<size_t>(n);
}

Value choose(Args& args) {
  const Value& c = args[0];
  if (!c.isLogical()) {
    ErrorInfo e;
    e.genCode = EG_ARG;
    e.subCode = 1066;
    e.operation = "conditional";
    e.args = Value::array(std::vector<Value>{c});
    raiseNoRecovery(std::move(e));
  }
  return c.asLogical() ? args[1] : args[2];
}

}  // namespace

XRT_FUNC(PCOUNT) {
  Frame* f = callerFrame();
  return Value::integer(f ? f->args.count() : 0);
}

XRT_FUNC(HB_APARAMS) {
  Frame* f = callerFrame();
  return f ? f->args.toArray() : Value::newArray();
}

XRT_FUNC(EVAL) {
  if (args.count() == 0) {
    Args none;
    return evalBlock(Value(), none);
  }
  Args rest(&args.raw(0) + 1, args.count() - 1);
  // A function reference (@name()) is called with the arguments.
  if (args[0].isSymbol()) return call(args[0].sym(), rest);
  // The arguments are this call's own, on the evaluation stack.
  return evalBlockDisposable(args.raw(0), rest);
}

XRT_FUNC(VALTYPE) { return Value::string(std::string(1, args[0].typeLetter())); }

XRT_FUNC(EMPTY) { return Value::logical(ops::isEmpty(args[0])); }

XRT_FUNC(IIF) { return choose(args); }
XRT_FUNC(IF) { return choose(args); }

XRT_FUNC(PROCNAME) { return Value::string(CallStack::instance().procName(levelArg(args) + 1)); }

XRT_FUNC(PROCLINE) { return Value::integer(CallStack::instance().procLine(levelArg(args) + 1)); }

XRT_FUNC(TYPE) {
  if (!args[0].isString()) return argError(1121, "TYPE", args.toArray());
  std::string t = macro::typeOf(args[0].view());
  // An assignment inside the text leaves its new privates to the caller.
  memvar::keepPrivatesForCaller();
  return Value::string(std::move(t));
}

}  // namespace xrt
