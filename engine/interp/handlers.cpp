#include "interp/handlers.hpp"

#include <typeinfo>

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

const ErrorMessages& msgs() {
  static const ErrorMessages m;
  return m;
}

// Reads an error object's data: straight from its slot when the message is
// plain data of the object's class (slot found once per class), else by
// sending the message.
Value field(const Value& error, xrt::Symbol* message) {
  if (!error.isObject()) return Value();
  xrt::ClassDef* cls = error.obj().cls;
  const xrt::Method* m = cls->messages.find(message);
  if (m && m->kind == xrt::Method::Data && static_cast<size_t>(m->index) < error.obj().slots.size())
    return error.obj().slots[m->index];
  xrt::Args none;
  return xrt::send(error, message, none);
}

std::string fieldText(const Value& error, xrt::Symbol* message) {
  Value v = field(error, message);
  return v.isString() ? v.str() : xToStr(v);
}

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
  out.resize(out.size() - 2);
  return out;
}

void compileError(const Value& error, const Value& line, int lineNo) {
  syncRuntimeLines();
  std::string number = std::to_string(lineNo);
  if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
  std::string text = "Line: " + number + " could not compile: '" + xToStr(line) + ";" +
                     fieldText(error, msgs().description) + argumentText(field(error, msgs().args)) + " " +
                     runtimeName() + "[" + xrt::fmt::str(Value::integer(runtimeLine())) + "]";
  trace(text);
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
      setProcResult(Value());
      Value callArgs = field(error, m.args);
      if (!callArgs.isArray()) callArgs = Value::newArray();
      setPendingArgs(callArgs);
      Value proc = procedures.items()[index];
      execProcedure(proc, xrt::Args(const_cast<Value*>(callArgs.items().data()), static_cast<int>(callArgs.items().size())));
      if (fieldTrue(error, m.canSubstitute)) return procResult();
      std::string detail = std::string(name) + "' " + fieldText(error, m.description) +
                           argumentText(field(error, m.args)) + " " + interpreterLocation() + " " + runtimeLocation();
      if (fieldTrue(error, m.canDefault)) {
        showMessage("Must Default: '" + detail);
        return Value::logical(false);
      }
      showMessage("No Recovery for: '" + detail);
      throw xrt::Break{Value::integer(index + 1)};
    }
  }
  std::string rest = "] '" + fieldText(error, m.operation) + "' " + fieldText(error, m.description) +
                     argumentText(field(error, m.args)) + " " + interpreterLocation() + " " + runtimeLocation();
  std::string subSystem = fieldText(error, m.subSystem);
  trace("Sorry, R/T Error: [" + subSystem + rest);
  showMessage("Sorry, R/T Error: [" + subSystem + "/" + std::to_string(subCode.toInt()) + rest);
  throw xrt::Break{error};
}

Value compileErrorBlock(Value lines) {
  return xrt::nativeBlock([lines](xrt::Args& a) -> Value {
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
    Value argv[3] = {a[0], procedures, interpState().cRunModule};
    xrt::Args args(argv, 3);
    return xrt::call(msgs().ztRunErr, args);
  }
};

long procedureIndex(const Value& procedures, const Value& prefix, std::string_view name) {
  long index = -1;
  if (prefix.isString() && !prefix.str().empty()) index = findProcedure(procedures, prefix.str() + std::string(name));
  if (index < 0) index = findProcedure(procedures, name);
  return index;
}

// The module's own procedure of a called name, found without building its
// name again on every call.
long prefixedIndex(const Value& procedures, const std::string& prefix, xrt::Symbol* sym) {
  InterpState& st = interpState();
  PrefixedName& slot = st.aPrefixedNames[(reinterpret_cast<uintptr_t>(sym) >> 4) % st.aPrefixedNames.size()];
  if (slot.sym != sym || slot.prefix != prefix) {
    slot.sym = sym;
    slot.prefix = prefix;
    slot.name = prefix + sym->name;
    slot.prefixed = xrt::intern(slot.name);
  }
  // A name the compiler never gave a module's procedure is in no table.
  if (!isModuleProcedure(slot.prefixed)) return -1;
  return findProcedure(procedures, slot.prefixed, slot.name);
}

long procedureIndex(const Value& procedures, const Value& prefix, xrt::Symbol* sym) {
  long index = -1;
  if (prefix.isString() && !prefix.str().empty()) index = prefixedIndex(procedures, prefix.str(), sym);
  if (index < 0) index = findProcedure(procedures, sym);
  return index;
}

// The index procedureIndex() gave for sym last time, while nothing it
// depends on changed: the same table of the same size, the same module
// name, no new module names, and the entry found still there by the same
// name string. -1 otherwise.
long resolvedIndex(InterpState& st, const Value& procedures, xrt::Symbol* sym) {
  auto* cache = static_cast<ProcCache*>(sym->cache);
  if (!cache) return -1;
  const ProcCache::Resolution& r = cache->call;
  const std::vector<Value>& procs = procedures.items();
  if (r.table != &procedures.arr() || r.size != procs.size() || r.module.heap() != st.cRunModule.heap() ||
      r.module.type() != st.cRunModule.type() || r.moduleNames != st.nModuleNames)
    return -1;
  const Value& entry = procs[r.index];
  if (!entry.isArray() || entry.heap() != r.entry || entry.items().empty() ||
      entry.items()[0].heap() != r.name.heap() || !r.name.isString())
    return -1;
  return static_cast<long>(r.index);
}

long resolveIndex(InterpState& st, const Value& procedures, xrt::Symbol* sym) {
  long index = resolvedIndex(st, procedures, sym);
  if (index >= 0) return index;
  index = procedureIndex(procedures, st.cRunModule, sym);
  if (index < 0) return index;
  const Value& entry = procedures.items()[static_cast<size_t>(index)];
  ProcCache::Resolution& r = procCacheOf(sym).call;
  r.table = &procedures.arr();
  r.size = procedures.items().size();
  r.module = st.cRunModule;
  r.moduleNames = st.nModuleNames;
  r.entry = entry.heap();
  r.name = entry.items()[0];
  r.index = static_cast<size_t>(index);
  return index;
}

bool anyByReference(const xrt::Args& args) {
  for (int i = 0; i < args.count(); ++i)
    if (args.isRef(i)) return true;
  return false;
}

// A call of a script procedure while the run error block is installed: what
// ZT_RUN_ERR does for it, without building the error object first. The
// frames of the error block and of its handler stand as they would.
xrt::Symbol* const kRunErrorHandler = xrt::intern("ZT_RUN_ERR");

bool resolveScriptCall(xrt::BlockData& block, xrt::Symbol* sym, xrt::Args& args, Value& result) {
  if (typeid(block) != typeid(RunErrorBlock)) return false;
  auto* runBlock = static_cast<RunErrorBlock*>(&block);
  InterpState& st = interpState();
  // Read only before the procedure runs (it may replace the error block).
  const Value& procedures = runBlock->procedures;
  if (!procedures.isArray()) return false;
  long index = resolveIndex(st, procedures, sym);
  if (index < 0) return false;
  xrt::FrameGuard blockFrame(block.owner, xrt::Args(), true);
  xrt::FrameGuard handlerFrame(kRunErrorHandler, xrt::Args());
  st.xProcResult.reset();
  // Held: the procedure may replace the table it came from.
  Value proc = procedures.items()[static_cast<size_t>(index)];
  if (anyByReference(args)) {
    // By-reference arguments stay references, so that the parameters they
    // become share the caller's variables.
    setPendingArgs(Value::array(std::vector<Value>(args.span().begin(), args.span().end())));
    runProcedure(proc, args);
  } else {
    // The arguments stay where the caller put them while the call runs.
    const Value* lent = args.span().data();
    lendPendingArgs(st, lent, args.span().size());
    struct Withdraw {
      InterpState& st;
      const Value* lent;
      ~Withdraw() { withdrawPendingArgs(st, lent); }
    } withdraw{st, lent};
    runProcedure(proc, args);
  }
  result = st.xProcResult;
  return true;
}

const bool kResolverInstalled = (xrt::setCallResolver(&resolveScriptCall), true);

}  // namespace

Value runErrorBlock(Value procedures) { return Value::block(xrt::make<RunErrorBlock>(std::move(procedures))); }

}  // namespace vx

using xrt::Value;

XRT_FUNC(ZT_COMP_ERR) { vx::compileError(args[0], args[1], static_cast<int>(args[2].toInt())); }

XRT_FUNC(ZT_RUN_ERR) { return vx::runError(args[0], args[1], args[2]); }
