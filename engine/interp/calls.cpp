#include "interp/calls.hpp"

#include "interp/executor.hpp"
#include "interp/state.hpp"
#include "xrt/error.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

using xrt::Value;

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
  if (!procedures.isArray()) return -1;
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

// The frames a call through the run error block would show: the block's
// and its handler's.
xrt::Symbol* const kRunErrorHandler = xrt::intern("ZT_RUN_ERR");

// A call of sym: the procedure of that name in the table being run, else
// the runtime's function the script's procedure stands in for.
bool callScriptFunction(xrt::Symbol* sym, xrt::Args& args, Value& result) {
  InterpState& st = interpState();
  // Read only before the procedure runs (it may replace the table).
  const Value& procedures = st.aRunningProcs;
  long index = resolveIndex(st, procedures, sym);
  if (index < 0) {
    auto* cache = static_cast<ProcCache*>(sym->cache);
    if (!cache || !cache->shadowed) return false;
    xrt::FrameGuard frame(sym, args);
    result = cache->shadowed(args);
    return true;
  }
  const Value& block = xrt::errorBlock();
  xrt::BlockFrameGuard blockFrame(block.isBlock() ? block.blk().owner : nullptr, xrt::Args());
  xrt::FrameGuard handlerFrame(kRunErrorHandler, xrt::Args());
  st.xProcResult.reset();
  // Held: the procedure may replace the table it came from.
  Value proc = procedures.items()[static_cast<size_t>(index)];
  callProcedure(proc, args);
  result = st.xProcResult;
  return true;
}

bool definesScriptFunction(xrt::Symbol* sym) {
  InterpState& st = interpState();
  return resolveIndex(st, st.aRunningProcs, sym) >= 0;
}

const bool kResolverInstalled = (xrt::setCallResolver({&callScriptFunction, &definesScriptFunction}), true);

// The name a call of the procedure called `name` uses: a module's own
// procedure without its module prefix.
xrt::Symbol* calledName(const std::string& name, const std::string& prefix) {
  xrt::Symbol* sym = xrt::findSymbol(name);
  if (!sym || sym->name != name) return nullptr;  // "Implied_Main", a name no call spells
  if (!prefix.empty() && isModuleProcedure(sym) && name.size() > prefix.size() && name.starts_with(prefix))
    return xrt::intern(name.substr(prefix.size()));
  return sym;
}

}  // namespace

ScriptFunctions::ScriptFunctions(const Value& table) {
  if (!table.isArray()) return;
  const std::string prefix = interpState().runModulePrefix();
  for (const Value& proc : table.items()) {
    if (!proc.isArray() || proc.items().empty() || !proc.items()[0].isString()) continue;
    xrt::Symbol* sym = calledName(proc.items()[0].str(), prefix);
    if (!sym || !sym->fn) continue;
    procCacheOf(sym).shadowed = sym->fn;
    shadowed_.emplace_back(sym, sym->fn);
    sym->fn = nullptr;
  }
}

ScriptFunctions::~ScriptFunctions() {
  for (auto it = shadowed_.rbegin(); it != shadowed_.rend(); ++it) {
    it->first->fn = it->second;
    procCacheOf(it->first).shadowed = nullptr;
  }
}

}  // namespace vx
