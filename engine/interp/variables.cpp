// Variable declarations: LOCAL, PRIVATE, PUBLIC, STATIC and parameters.
#include "interp/variables.hpp"

#include <string>
#include <utility>

#include "interp/executor.hpp"
#include "interp/state.hpp"
#include "interp/text.hpp"
#include "pp/messages.hpp"
#include "xrt/macro.hpp"
#include "xrt/memvar.hpp"
#include "xrt/vm.hpp"

namespace vx {

using xrt::Value;

Declaration parseDeclaration(std::string_view text) {
  Declaration d;
  size_t assign = text.find(":=");
  std::string_view name = assign == std::string_view::npos ? text : text.substr(0, assign);
  name = text::trim(name);
  if (assign != std::string_view::npos) d.expr = std::string(text::trim(text.substr(assign + 2)));
  // "a[2][3]" and "a[2, 3]" declare an array of those dimensions.
  size_t bracket = name.find('[');
  if (bracket != std::string_view::npos) {
    std::string dims(name.substr(bracket + 1));
    if (!dims.empty() && dims.back() == ']') dims.pop_back();
    for (size_t p; (p = dims.find("][")) != std::string::npos;) dims.replace(p, 2, ",");
    if (d.expr.empty()) d.expr = "ARRAY(" + dims + ")";
    name = text::trimRight(name.substr(0, bracket));
  }
  d.name = std::string(name);
  return d;
}

// The block of an initial-value expression; compiled once per text.
Value initBlock(const std::string& expr) {
  if (expr.empty()) return Value();
  InterpState& st = interpState();
  auto it = st.initBlocks.find(expr);
  if (it == st.initBlocks.end()) {
    Value block = xrt::macro::compile("{||" + expr + "}");
    if (!block.isBlock()) return block;
    if (st.initBlocks.size() >= 4096) st.initBlocks.clear();
    it = st.initBlocks.emplace(expr, std::move(block)).first;
  }
  return it->second;
}

DeclSlot declSlot(std::string_view text) {
  Declaration d = parseDeclaration(text);
  DeclSlot slot;
  if (!d.name.empty()) slot.sym = nameSymbol(d.name);
  slot.name = std::move(d.name);
  slot.init = initBlock(d.expr);
  return slot;
}

namespace {

Value evalInit(const Value& block, Value fallback) {
  if (!block.isBlock()) return fallback;
  Value keep = block;
  xrt::Args none;
  return keep.blk().eval(none);
}

void createVar(xrt::Symbol* sym) {
  if (!sym->memvar) xrt::memvar::declarePublic(sym, Value::logical(false));
}

void assignVar(xrt::Symbol* sym, Value v) {
  createVar(sym);
  sym->memvar->v = std::move(v);
}

// Whether sym's visible variable is a PRIVATE (or PARAMETERS) of a running
// activation, or a private the runtime created.
bool privateVisible(const InterpState& st, xrt::Symbol* sym) {
  if (sym->memvarScope == xrt::memvar::PrivateGlobal) return true;
  for (size_t i = st.nCallDepth; i-- > 0;) {
    for (const Declared& d : st.aCallStack[i]->declared()) {
      if (d.sym != sym) continue;
      if (!d.isLocal()) return true;
      // The running activation's own LOCAL hides the name; a caller's is
      // hidden itself.
      if (i + 1 == st.nCallDepth) return false;
    }
  }
  return false;
}

Declared* findDeclared(CallFrame& f, xrt::Symbol* sym) {
  for (Declared& d : f.declared())
    if (d.sym == sym) return &d;
  return nullptr;
}

// Declares sym in the running activation with a variable of its own,
// remembering the one it hides. A parameter passed by reference shares the
// caller's variable.
[[gnu::always_inline]] inline void declareIn(CallFrame& f, xrt::Symbol* sym, Declared::Kind kind, Value v) {
  Declared& d = f.newRecord();
  d.sym = sym;
  d.priorScope = sym->memvarScope;
  d.line = f.line;
  d.kind = kind;
  d.byReference = v.isRef();
  xrt::Rc<xrt::VarCell> own;
  if (d.byReference) {
    own = v.cellRc();
  } else if (d.spare && d.spare->refs == 1) {
    own = std::move(d.spare);
    own->v = std::move(v);
  } else {
    d.spare = xrt::Rc<xrt::VarCell>();
    own = xrt::makeCell(std::move(v));
  }
  // Blocks made while a LOCAL is visible keep its cell.
  if (!d.byReference) own->lexical = d.isLocal();
  d.prior = std::exchange(sym->memvar, std::move(own));
  sym->memvarScope = xrt::memvar::Public;
}

std::string where() { return procName() + " (" + std::to_string(procLine()) + ") "; }

Value nextPendingArg(InterpState& st) {
  if (st.pPendingLent) [[likely]] return st.nPendingPos < st.nPendingLent ? st.pPendingLent[st.nPendingPos++] : Value();
  if (!st.aPendingArgs.isArray() || st.nPendingPos >= st.aPendingArgs.items().size()) return Value();
  return st.aPendingArgs.items()[st.nPendingPos++];
}

template <class F>
void forEachText(const Value& list, F&& f) {
  if (!list.isArray()) return;
  // The list may be changed by the expressions it runs: iterate a copy.
  Value keep = list;
  for (size_t i = 0; i < keep.items().size(); ++i) {
    const Value& item = keep.items()[i];
    if (item.isString()) f(item.str());
  }
}

// The lists a script builds at run time: each text is taken apart as it
// comes (the statements of a procedure have theirs compiled into slots).
void declareParameters(const Value& names, bool local) {
  forEachText(names, [&](const std::string& text) {
    DeclSlot slot;
    slot.name = std::string(text::trim(text));
    slot.sym = nameSymbol(slot.name);
    declareParameter(slot, local);
  });
}

void declareList(const Value& decls, DeclKind kind) {
  forEachText(decls, [&](const std::string& text) {
    DeclSlot slot = declSlot(text);
    if (slot.sym) declareOne(kind, slot);
  });
}

// The cell of the STATIC slot declares in the procedure of frame f: one per
// procedure name and variable, for every activation and for the blocks that
// keep it, made with the initial value on first use.
const xrt::Rc<xrt::VarCell>& procStaticCell(InterpState& st, const CallFrame& f, DeclSlot& slot) {
  if (slot.staticCell && slot.staticOwner.heap() == f.name.heap() && f.name.isString()) [[likely]]
    return slot.staticCell;
  ProcStaticKey key{f.name.isString() ? f.name.str() : std::string(), slot.sym};
  auto it = st.aProcStatics.find(key);
  if (it == st.aProcStatics.end()) {
    xrt::Rc<xrt::VarCell> made = xrt::makeCell(evalInit(slot.init, Value()));
    made->lexical = true;
    // Made after its initial value: one that declared the same STATIC
    // gives way to it.
    it = st.aProcStatics.insert_or_assign(std::move(key), std::move(made)).first;
  }
  slot.staticOwner = f.name;
  slot.staticCell = it->second;
  return slot.staticCell;
}

// Whether a PUBLIC or STATIC record was made by the declaration in the
// procedure shown as the running one's name, at line: the same name string
// as last time compares without building the shown name.
bool declaredAt(StaticDecl& decl, const CallFrame* f, int line) {
  if (decl.line != line) return false;
  if (!f) return decl.procName.empty();
  if (decl.procValue.heap() && decl.procValue.heap() == f->name.heap()) return true;
  if (decl.procName != procName()) return false;
  decl.procValue = f->name;
  return true;
}

StaticDecl newDecl(xrt::Symbol* sym, const CallFrame* f, int line, unsigned run) {
  StaticDecl d{sym, f ? procName() : std::string(), line, run, Value()};
  if (f) d.procValue = f->name;
  return d;
}

}  // namespace

xrt::Symbol* nameSymbol(std::string_view name) {
  // Exact spellings only: a different case takes the table lookup.
  InterpState& st = interpState();
  for (NameSlot& s : st.aNameCache)
    if (s.sym && s.name == name) return s.sym;
  NameSlot& s = st.aNameCache[st.nNameNext++ % st.aNameCache.size()];
  s.sym = xrt::intern(name);
  s.name.assign(name);
  return s.sym;
}

void writeVar(xrt::Symbol* sym, Value v) {
  if (sym->memvar) sym->memvar->v = std::move(v);
  else if (!v.isNil()) xrt::memvar::declarePublic(sym, std::move(v));
}

bool varFree(xrt::Symbol* sym) { return !sym->memvar || sym->memvar->v.isNil(); }

void declareParameter(const DeclSlot& slot, bool local) {
  xrt::Symbol* sym = slot.sym;
  InterpState& st = interpState();
  Value v = nextPendingArg(st);
  CallFrame* f = st.top();
  if (!f) {
    assignVar(sym, std::move(v));
    return;
  }
  if (findDeclared(*f, sym)) {
    showMessage(where() + (local ? "Declared Parameter redeclaration: " : "Parameter redeclaration: ") + slot.name);
    return;
  }
  declareIn(*f, sym, local ? Declared::LocalParam : Declared::Param, std::move(v));
}

void declareOne(DeclKind kind, DeclSlot& slot) {
  xrt::Symbol* const sym = slot.sym;
  const Value& init = slot.init;
  const std::string& name = slot.name;
  InterpState& st = interpState();
  switch (kind) {
    case DeclKind::Local:
    case DeclKind::Private: {
      // A declaration that runs again from its own line starts the
      // variable afresh; one of a name this activation already declared
      // elsewhere is reported.
      Declared::Kind k = kind == DeclKind::Local ? Declared::Local : Declared::Private;
      Value v = evalInit(init, Value());
      CallFrame* f = st.top();
      if (!f) {
        assignVar(sym, std::move(v));
        return;
      }
      if (Declared* old = findDeclared(*f, sym)) {
        if (old->kind == k && old->line == f->line) assignVar(sym, std::move(v));
        else if (k == Declared::Private) showMessage(where() + "Private redeclaration: " + name);
        else showMessage("Local redeclaration: " + name);
        return;
      }
      declareIn(*f, sym, k, std::move(v));
      return;
    }
    case DeclKind::Public: {
      // A PUBLIC of a name a PRIVATE holds leaves the private visible; its
      // initial value goes to the private.
      if (privateVisible(st, sym)) {
        if (init.isBlock()) assignVar(sym, evalInit(init, Value()));
        return;
      }
      CallFrame* f = st.top();
      int line = f ? f->line : st.nCompileLine;
      for (StaticDecl& p : st.aPublicNames) {
        if (p.sym != sym) continue;
        if (p.run != st.nRun) {
          // Declared by an earlier run: this run declares it afresh.
          p = newDecl(sym, f, line, st.nRun);
          assignVar(sym, evalInit(init, Value::logical(false)));
        } else if (!declaredAt(p, f, line)) {
          showMessage("Public redeclaration: " + name);
        } else if (init.isBlock()) {
          // Its own declaration again: the initial value is assigned again.
          assignVar(sym, evalInit(init, Value()));
        }
        return;
      }
      assignVar(sym, evalInit(init, Value::logical(false)));
      st.aPublicNames.push_back(newDecl(sym, f, line, st.nRun));
      return;
    }
    case DeclKind::Static: {
      // A STATIC keeps its value when its own declaration runs again; a
      // second declaration of the name elsewhere is reported.
      CallFrame* f = st.bFileStatics ? nullptr : st.top();
      int line = f ? f->line : st.nCompileLine;
      auto report = [&] {
        showMessage("Type: " + std::string(1, readVar(sym).typeLetter()) + "Static redeclaration: '" + name);
      };
      if (f) {
        // Inside a procedure the STATIC is that procedure's own: visible
        // while it runs, hidden from its callees, kept between its calls.
        if (Declared* old = findDeclared(*f, sym)) {
          if (old->kind != Declared::Static || old->line != f->line) report();
          return;
        }
        declareIn(*f, sym, Declared::Static, Value::ref(procStaticCell(st, *f, slot)));
        return;
      }
      for (StaticDecl& s : st.aStaticNames) {
        if (s.sym != sym) continue;
        if (!declaredAt(s, f, line)) report();
        return;
      }
      if (!varFree(sym)) {
        report();
        return;
      }
      assignVar(sym, evalInit(init, Value()));
      sym->memvar->lexical = true;
      st.aStaticNames.push_back(newDecl(sym, f, line, 0));
      return;
    }
  }
}

void declareLocalParams(const Value& names) { declareParameters(names, true); }
void declareParams(const Value& names) { declareParameters(names, false); }
void declarePrivates(const Value& decls) { declareList(decls, DeclKind::Private); }
void declareLocals(const Value& decls) { declareList(decls, DeclKind::Local); }
void declarePublics(const Value& decls) { declareList(decls, DeclKind::Public); }
void declareStatics(const Value& decls) { declareList(decls, DeclKind::Static); }

}  // namespace vx
using xrt::Value;

XRT_FUNC(VX_LOCALPARAMS) {
  vx::declareLocalParams(args[0]);
  return Value();
}
XRT_FUNC(VX_PARAMS) {
  vx::declareParams(args[0]);
  return Value();
}
XRT_FUNC(VX_PRIVATES) {
  vx::declarePrivates(args[0]);
  return Value();
}
XRT_FUNC(VX_LOCALS) {
  vx::declareLocals(args[0]);
  return Value();
}
XRT_FUNC(VX_PUBLICS) {
  vx::declarePublics(args[0]);
  return Value();
}
XRT_FUNC(VX_STATICS) {
  vx::declareStatics(args[0]);
  return Value();
}
