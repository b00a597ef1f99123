/*
 * Gives memory variables dynamic scope by shadowing: a Symbol holds its visible cell and scope,
 * and a stack of entries remembers what a private declaration hid. declarePrivate pushes the old
 * binding and releasePrivatesFrom pops back to a base, restoring it. A frame's privateBase marks
 * where its own entries start, which is how scope() tells local from global privates.
 */
#include "xrt/memvar.hpp"

#include "xrt/error.hpp"
#include "xrt/vm.hpp"

namespace xrt::memvar {
namespace {

std::vector<PrivateEntry>& stack() { return privates; }

}  // namespace


bool declarePublic(Symbol* sym, Value init) {
  if (sym->memvar) return false;
  sym->memvar = makeCell(std::move(init));
  sym->memvarScope = Public;
  return true;
}

void declarePrivate(Symbol* sym, Value init) {
  // Saved even when the cell is null, so that unwinding makes the name undeclared again.
  stack().push_back({sym, sym->memvar, sym->memvarScope});
  sym->memvar = makeCell(std::move(init));
  sym->memvarScope = PrivateGlobal;
}

Value get(Symbol* sym) {
  for (int tries = 1;; ++tries) {
    if (sym->memvar) return sym->memvar->v;
    Recovered r = raiseMissing(sym, tries);
    if (r.how != Recovery::Retry) return r.value;
  }
}

Recovered raiseMissing(Symbol* sym, int tries) {
  ErrorInfo e;
  e.genCode = EG_NOVAR;
  e.subCode = 1003;
  e.operation = sym->name;
  e.canRetry = true;
  e.tries = tries;
  return raise(e);
}

void put(Symbol* sym, Value v) {
  if (sym->memvar) {
    sym->memvar->v = std::move(v);
    return;
  }
  declarePrivate(sym, std::move(v));
}

void release(Symbol* sym) {
  // Only the value is cleared: the name stays declared and keeps hiding any outer variable.
  if (sym->memvar) sym->memvar->v = Value();
}

int scope(Symbol* sym) {
  if (!sym || !sym->memvar) return NotFound;
  if (sym->memvarScope == Public) return Public;
  // A private created by the running frame's owner is local, else global.
  CallStack& cs = CallStack::instance();
  size_t base = 0;
  for (size_t level = 0; level < cs.depth(); ++level) {
    Frame* f = cs.at(level);
    if (!f->isBlock) { base = f->privateBase; break; }
  }
  auto& s = stack();
  for (size_t i = s.size(); i-- > base;)
    if (s[i].sym == sym) return PrivateLocal;
  return PrivateGlobal;
}

void releasePrivatesFrom(size_t base) {
  auto& s = stack();
  // Newest first, so a name declared twice ends with its outermost binding.
  while (s.size() > base) {
    PrivateEntry e = std::move(s.back());
    s.pop_back();
    e.sym->memvar = std::move(e.hidden);
    e.sym->memvarScope = e.hiddenScope;
  }
}

void keepPrivatesForCaller() {
  CallStack& cs = CallStack::instance();
  // Entries already pushed now lie below the top frame's base and count as the caller's.
  if (cs.depth()) cs.top().privateBase = stack().size();
}

}  // namespace xrt::memvar
