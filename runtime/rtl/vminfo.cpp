// Introspection of the running program: the symbol table (__DYNSCOUNT,
// __DYNSGETNAME, __DYNSGETINDEX), the call stack's items (__VMSTKGCOUNT,
// __VMSTKGLIST, __VMSTKLCOUNT, __VMSTKLLIST, __VMPARLLIST, __VMVARLGET),
// statics (__VMVARSLIST, __VMVARSGET), __PVALUE and PROCFILE.
#include "xrt/vminfo.hpp"

#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {

IntrospectHooks& introspectHooks() {
  static IntrospectHooks h;
  return h;
}

namespace {

// Frame `level` calls above the native function being run (0 = its caller).
Frame* callerFrame(int64_t level) {
  if (level < 0) return nullptr;
  return CallStack::instance().at(static_cast<size_t>(level) + 1);
}

Value paramsOf(const Frame& f) {
  std::vector<Value> items;
  items.reserve(static_cast<size_t>(f.args.count()));
  for (int i = 0; i < f.args.count(); ++i) items.push_back(f.args[i]);
  return Value::array(std::move(items));
}

// Parameters and locals of the frame at absolute stack level (0 = top).
Value itemsAt(size_t absLevel) {
  Frame* f = CallStack::instance().at(absLevel);
  if (!f) return Value::newArray();
  if (auto hook = introspectHooks().locals) {
    Value v = hook(absLevel);
    if (v.isArray()) return v;
  }
  return paramsOf(*f);
}

int64_t levelArg(const Value& v) { return v.isNumber() ? v.toInt() : 0; }

Value staticsArray() {
  if (auto hook = introspectHooks().statics) {
    Value v = hook();
    if (v.isArray()) return v;
  }
  return Value::newArray();
}

}  // namespace

XRT_FUNC(__DYNSCOUNT) { return Value::integer(static_cast<int64_t>(symbolCount())); }

// __DYNSGETNAME(n): the name of symbol n (1-based), "" out of range.
XRT_FUNC(__DYNSGETNAME) {
  int64_t n = levelArg(args[0]);
  Symbol* s = n >= 1 ? symbolAt(static_cast<size_t>(n - 1)) : nullptr;
  return Value::string(s ? s->name : std::string());
}

// __DYNSGETINDEX(name): the symbol's position (1-based), 0 when unknown.
XRT_FUNC(__DYNSGETINDEX) {
  if (!args[0].isString()) return Value::integer(0);
  Symbol* s = findSymbol(args[0].view());
  return Value::integer(s ? static_cast<int64_t>(s->index) + 1 : 0);
}

// The whole stack from the oldest frame up, without this function's own.
XRT_FUNC(__VMSTKGLIST) {
  CallStack& cs = CallStack::instance();
  std::vector<Value> all;
  for (size_t level = cs.depth(); level-- > 1;) {
    // Held while its items are read.
    const Value items = itemsAt(level);
    for (const Value& v : items.items()) all.push_back(v);
  }
  return Value::array(std::move(all));
}

XRT_FUNC(__VMSTKGCOUNT) {
  CallStack& cs = CallStack::instance();
  size_t n = 0;
  for (size_t level = cs.depth(); level-- > 1;) n += itemsAt(level).items().size();
  return Value::integer(static_cast<int64_t>(n));
}

// The caller's parameters and locals.
XRT_FUNC(__VMSTKLLIST) { return itemsAt(1); }
XRT_FUNC(__VMSTKLCOUNT) { return Value::integer(static_cast<int64_t>(itemsAt(1).items().size())); }

// The caller's parameters.
XRT_FUNC(__VMPARLLIST) {
  Frame* f = callerFrame(0);
  return f ? paramsOf(*f) : Value::newArray();
}

// __VMVARLGET(level, n): local n (parameters first, 1-based) of the
// function at PROCNAME() level `level`.
XRT_FUNC(__VMVARLGET) {
  int64_t level = levelArg(args[0]);
  int64_t n = levelArg(args[1]);
  if (level < 0 || !callerFrame(level) || n < 1) return Value();
  Value items = itemsAt(static_cast<size_t>(level) + 1);
  auto& v = items.items();
  return static_cast<size_t>(n) <= v.size() ? v[static_cast<size_t>(n - 1)] : Value();
}

XRT_FUNC(__VMVARSLIST) { return staticsArray(); }

XRT_FUNC(__VMVARSGET) {
  int64_t n = levelArg(args[0]);
  Value all = staticsArray();
  auto& v = all.items();
  return (n >= 1 && static_cast<size_t>(n) <= v.size()) ? v[static_cast<size_t>(n - 1)] : Value();
}

// __PVALUE(n): parameter n of the caller, NIL when it was not passed.
XRT_FUNC(__PVALUE) {
  Frame* f = callerFrame(0);
  int64_t n = levelArg(args[0]);
  if (!f || n < 1 || n > f->args.count()) return Value();
  return f->args[static_cast<int>(n - 1)];
}

// PROCFILE(level): the source file of the procedure at that level.
XRT_FUNC(PROCFILE) {
  int64_t level = levelArg(args[0]);
  if (!callerFrame(level)) return Value::string("");
  if (auto hook = introspectHooks().procFile) return Value::string(hook(static_cast<size_t>(level) + 1));
  return Value::string("");
}

}  // namespace xrt
