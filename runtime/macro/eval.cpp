// Evaluation of compiled macro texts: a switch over the node tree that
// keeps numbers and logicals inline and passes arguments on a fixed stack.
#include <optional>
#include <string>

#include "internal.hpp"
#include "places.hpp"
#include "lexer.hpp"
#include "xrt/error.hpp"
#include "xrt/limits.hpp"
#include "xrt/macro.hpp"
#include "xrt/memvar.hpp"
#include "xrt/object.hpp"
#include "xrt/ops.hpp"
#include "xrt/vm.hpp"

namespace xrt::macro {

[[noreturn]] void tooDeep(const char* op) { raiseStackOverflow(op); }

constinit EvalStack EvalStack::current;

void StackMark::grow(size_t n) {
  if (!st.data) {
    st.data = new Value[EvalStack::kCapacity];
    st.capacity = EvalStack::kCapacity;
  }
  if (st.top + n > st.capacity) tooDeep("&");
}

void releaseStorage() {
  if (MacroState* s = MacroState::current) {
    s->cache.clear();
    MacroState::current = nullptr;
    delete s;
  }
  EvalStack& st = EvalStack::current;
  delete[] st.data;
  st = EvalStack{};
}

namespace {


// Node kinds read without side effects: a constant, a parameter.
bool isPlain(const Node& n) { return n.op == Op::Const || n.op == Op::Param; }

// A memory variable that no field can stand for: read where it lies,
// without a call and without running any code.
[[gnu::always_inline]] inline const Value* plainName(const Node& n) {
  if (n.op != Op::Name || !n.sym->memvar || !memvar::noFieldFor(n.sym)) return nullptr;
  return &n.sym->memvar->v;
}

// A constant, a parameter or a memory variable read in place; null when
// the node must be evaluated.
[[gnu::always_inline]] inline const Value* inPlace(const Node& n, Ctx& c) {
  if (n.op == Op::Const) return &n.k;
  if (n.op == Op::Param) return &c.slots[n.slot].deref();
  return plainName(n);
}

// A constant, a parameter or a memory variable read in place; anything else
// is evaluated into tmp.
[[gnu::always_inline]] inline const Value& operand(const Node& n, Ctx& c, Value& tmp) {
  if (n.op == Op::Const) return n.k;
  if (n.op == Op::Param) return c.slots[n.slot].deref();
  if (const Value* v = plainName(n)) return *v;
  tmp = eval(n, c);
  return tmp;
}

// The operands of a binary node, left first. The left one is read in place
// only when the right one cannot change it.
struct Operands {
  Value ta, tb;
  const Value* a;
  const Value* b;
  [[gnu::always_inline]] Operands(const Node& n, Ctx& c) {
    const Node& l = *n.first;
    const Node& r = *n.second;
    // Reading r then runs no code that could change l.
    if (l.op == Op::Const || isPlain(r) || plainName(r)) a = &operand(l, c, ta);
    else a = &(ta = eval(l, c));
    b = &operand(r, c, tb);
  }
};

[[noreturn]] void notLogical(const Value& v) { raiseFixed(EG_ARG, 1066, "conditional", argsOf(v)); }

// Binds the names of a block being made that stand for a LOCAL or STATIC
// now; sets its owner.
void bindBlock(MacroBlock& b, const BlockDef& d) {
  for (Symbol* s : d.freeNames)
    if (s->memvar && s->memvar->lexical) b.bound.push_back({s, s->memvar});
  CallStack& cs = CallStack::instance();
  if (cs.depth()) b.owner = cs.top().fn;
}

// A block with &name macros, made from its text with the macros expanded
// (as the language makes such a block); NIL when a macro variable holds no
// string yet, or the block uses a parameter of an enclosing block, which its
// text alone cannot reach: it then expands its macros when it runs.
Value earlyBlock(const BlockDef& d, Ctx& c) {
  if (!d.captures.empty() || d.textEnd <= d.textStart) return Value();
  for (const BlockDef::MacroSpan& m : d.macros)
    for (const Value& part : c.prog->node(m.node).k.items())
      if (part.isSymbol() && !(part.sym()->memvar && part.sym()->memvar->v.isString())) return Value();
  const std::string_view src = c.prog->text;
  std::string text;
  uint32_t at = d.textStart;
  for (const BlockDef::MacroSpan& m : d.macros) {
    if (m.start < at) continue;
    text.append(src, at, m.start - at);
    Value failed;
    if (!macroText(c.prog->node(m.node), text, failed)) return Value();
    at = m.end;
  }
  text.append(src, at, d.textEnd - at);
  Rc<Program> p = cachedProgram(text);
  if (!p) return syntaxError(text);
  if (!p->isBlockLiteral) return Value();
  Rc<MacroBlock> b = make<MacroBlock>();
  b->define(p, p->node(p->kid(p->node(p->root), 0)).slot);
  bindBlock(*b, p->blocks[static_cast<size_t>(b->def)]);
  return Value::block(Rc<BlockData>(b.get()));
}

Value makeBlock(const Node& n, Ctx& c) {
  const BlockDef& d = c.prog->blocks[static_cast<size_t>(n.slot)];
  if (!d.macros.empty()) [[unlikely]] {
    Value early = earlyBlock(d, c);
    if (early.isBlock()) return early;
  }
  Rc<MacroBlock> b = make<MacroBlock>();
  b->define(Rc<Program>(const_cast<Program*>(c.prog)), n.slot);
  b->captured.reserve(d.captures.size());
  for (const Capture& cap : d.captures) {
    if (cap.fromParam) b->captured.push_back(c.slots[cap.index].cellRc());
    else b->captured.push_back(c.blk->captured[static_cast<size_t>(cap.index)]);
  }
  bindBlock(*b, d);
  return Value::block(Rc<BlockData>(b.get()));
}

// &name / &(expr) as an argument: the items of its comma list.
[[gnu::noinline]] void pushMacroItems(const Node& a, Ctx& c, StackMark& mark) {
  std::vector<Value> items;
  evalMacroItems(a, c, items);
  mark.reserve(items.size());
  for (Value& v : items) mark.push(std::move(v));
}

// Evaluates the arguments of a call or send (kids from `first` on) onto the
// stack above mark; a macro list gives its items.
[[gnu::always_inline]] inline void pushArgs(const Node& n, Ctx& c, uint32_t first, StackMark& mark) {
  const uint32_t* kids = c.prog->kids.data() + n.kidStart;
  const Node* nodes = c.prog->nodes.data();
  for (uint32_t k = first; k < n.kidCount; ++k) {
    const Node& a = nodes[kids[k]];
    if (const Value* v = inPlace(a, c)) mark.push(*v);
    else if ((a.op == Op::Macro && a.slot == 0) || a.op == Op::MacroExpr) [[unlikely]] pushMacroItems(a, c, mark);
    else mark.pushResult([&] { return a.run(a, c); });
  }
}

// A call of fn with the arguments of n from `first` on: placed on the
// stack once, the function called with that window.
[[gnu::always_inline]] inline Value evalCall(const Node& n, Ctx& c, uint32_t first, Symbol* fn) {
  EvalStack& st = evalStack();
  StackMark mark(st);
  mark.reserve(n.kidCount);
  pushArgs(n, c, first, mark);
  Args args(st.data + mark.base, static_cast<int>(st.top - mark.base));
  if (fn->fn) [[likely]] return callNative(fn, args);
  return call(fn, args);
}

// The N entries above the top of the stack for a call's arguments: taken
// at once (they are NIL until written), released newest first on the way
// out, the top moved after them.
template <uint32_t N>
struct ArgSlots {
  EvalStack& st;
  size_t at;    // the top when taken
  Value* base;  // the first entry (the stack's storage never moves)
  [[gnu::always_inline]] explicit ArgSlots(EvalStack& s) : st(s), at(s.top) {
    if (st.top + N > st.capacity) [[unlikely]] StackMark(st).reserve(N);
    base = st.data + at;
    st.top += N;
  }
  [[gnu::always_inline]] ~ArgSlots() {
    releaseFrom<N>();
    st.top = at;
  }
  // Releases entries k-1 down to 0, unrolled.
  template <uint32_t K>
  [[gnu::always_inline]] void releaseFrom() {
    if constexpr (K > 0) {
      base[K - 1].reset();
      releaseFrom<K - 1>();
    }
  }
  ArgSlots(const ArgSlots&) = delete;
  ArgSlots& operator=(const ArgSlots&) = delete;
};

// Argument k of a call node.
[[gnu::always_inline]] inline const Node& argNode(const Node& n, Ctx& c, uint32_t k) {
  if (k == 0) return *n.first;
  if (k == 1) return *n.second;
  return c.prog->node(c.prog->kid(n, k));
}

// Places arguments K to N-1 of call node n into their entries, unrolled:
// each read in place or evaluated where it lies.
template <uint32_t K, uint32_t N>
[[gnu::always_inline]] inline void placeArgs(const Node& n, Ctx& c, Value* base) {
  if constexpr (K < N) {
    const Node& a = argNode(n, c, K);
    if (const Value* v = inPlace(a, c)) new (base + K) Value(*v);
    else new (base + K) Value(a.run(a, c));
    placeArgs<K + 1, N>(n, c, base);
  }
}

// A call of n.sym with N arguments, none of them a macro list: each is read
// in place or evaluated straight into its entry.
template <uint32_t N>
[[gnu::noinline]] Value evalFixedCall(const Node& n, Ctx& c) {
  callGuard();
  ArgSlots<N> slots(evalStack());
  placeArgs<0, N>(n, c, slots.base);
  Args args(slots.base, static_cast<int>(N));
  if (n.sym->fn) [[likely]] return callNative(n.sym, args);
  return call(n.sym, args);
}

// A send: the receiver goes just below the arguments, where an inline
// method takes self and its arguments from without copying them.
Value evalSendCall(const Node& n, Ctx& c, uint32_t first, Symbol* msg, const Value& self) {
  EvalStack& st = evalStack();
  StackMark mark(st);
  mark.reserve(n.kidCount + 1);
  mark.push(self);
  pushArgs(n, c, first, mark);
  Args args(st.data + mark.base + 1, static_cast<int>(st.top - mark.base - 1));
  const Value& receiver = st.data[mark.base];
  if (msg != n.sym) return send(receiver, msg, args);
  return sendFrom(n, receiver, args, true);
}

// alias->( list ): selects the alias's work area for the list and
// selects the previous area again afterwards, also when the list fails.
Value evalInArea(const Node& n, Ctx& c) {
  const Node& a = c.prog->node(c.prog->kid(n, 0));
  Value alias;
  if (a.op == Op::Macro && a.slot == 1) alias = evalMacro(a, c, nullptr);
  else alias = eval(c.prog->kid(n, 0), c);
  static Symbol* const select = intern("SELECT");
  static Symbol* const area = intern("DBSELECTAREA");
  Value previous = call(select, {});
  call(area, {alias});
  struct Restore {
    const Value& previous;
    bool done = false;
    ~Restore() {
      if (!done) {
        try {
          call(area, {previous});
        } catch (...) {
        }
      }
    }
  } restore{previous};
  Value v = evalList(c.prog->kid(n, 1), c);
  restore.done = true;
  call(area, {previous});
  return v;
}

}  // namespace

namespace {

// Heavier node kinds, kept out of eval() so that its frame stays small.
[[gnu::noinline]] Value evalAliasExpr(uint32_t i, Ctx& c) {
  Target t;
  bind(t, i, c, nullptr);
  return get(t);
}

[[gnu::noinline]] Value evalAssign(const Node& n, Ctx& c) {
  const Program& p = *c.prog;
  Value v = eval(p.kid(n, 1), c);
  Target t;
  bind(t, p.kid(n, 0), c, n.sym);
  return set(t, std::move(v));
}

// The variable a target node names when the evaluator reaches it directly:
// a memory variable no field stands for, a parameter, a captured cell.
Value* variableOf(const Node& t, Ctx& c) {
  switch (t.op) {
    case Op::Name: {
      if (!t.sym->memvar) return nullptr;
      if (!memvar::noFieldFor(t.sym)) {
        Value field;
        if (memvar::fieldHooks().get(t.sym, field)) return nullptr;
      }
      return &t.sym->memvar->v;
    }
    case Op::Param: {
      Value& slot = c.slots[t.slot];
      return slot.isRef() ? &slot.cell().v : &slot;
    }
    case Op::Upvalue: return &c.blk->captured[static_cast<size_t>(t.slot)]->v;
    default: return nullptr;
  }
}

bool sameVariable(const Node& a, const Node& b) {
  if (a.op != b.op) return false;
  if (a.op == Op::Name) return a.sym == b.sym;
  return (a.op == Op::Param || a.op == Op::Upvalue) && a.slot == b.slot;
}

Value assignTo(uint32_t target, Ctx& c, Symbol* setter, Value v) {
  Target t;
  bind(t, target, c, setter);
  return set(t, std::move(v));
}

// v := v + a [+ b ...] and v += a on a string variable. The operands are
// evaluated in order while the value read first is held, as the general
// path does; when they all are strings and the variable still holds that
// value and owns it alone, their bytes are appended where it lies (the
// string grows by doubling, so building a text piece by piece is linear).
// Otherwise the sums are formed as the general path forms them. Null when
// the statement has not that shape (nothing is evaluated then).
constexpr int kMaxAppends = 8;

// The test that keeps other code off that path: the target variable holds
// a string now.
[[gnu::always_inline]] inline bool holdsString(const Node& t, Ctx& c) {
  switch (t.op) {
    case Op::Name: return t.sym->memvar && t.sym->memvar->v.isString();
    case Op::Param: return c.slots[t.slot].deref().isString();
    case Op::Upvalue: return c.blk->captured[static_cast<size_t>(t.slot)]->v.isString();
    default: return false;
  }
}

[[gnu::noinline]] std::optional<Value> appendToVariable(const Node& n, Ctx& c) {
  const Program& p = *c.prog;
  const uint32_t target = p.kid(n, 0);
  const Node& tn = p.node(target);
  uint32_t parts[kMaxAppends];
  int count = 0;
  if (n.op == Op::OpAssign) {
    if (n.aux != Op::Plus) return std::nullopt;
    parts[count++] = p.kid(n, 1);
  } else {
    const Node* at = &p.node(p.kid(n, 1));
    while (at->op == Op::Plus) {
      if (count == kMaxAppends) return std::nullopt;
      parts[count++] = p.kid(*at, 1);
      at = &p.node(p.kid(*at, 0));
    }
    if (count == 0 || !sameVariable(*at, tn)) return std::nullopt;
    for (int i = 0, j = count - 1; i < j; ++i, --j) std::swap(parts[i], parts[j]);
  }
  Value* place = variableOf(tn, c);
  if (!place || !place->isString()) return std::nullopt;
  Value old = *place;
  Value vals[kMaxAppends];
  const size_t limit = static_cast<size_t>(limits().stringLength);
  size_t total = old.str().size();
  int k = 0;
  for (; k < count; ++k) {
    vals[k] = eval(parts[k], c);
    const Value& v = vals[k].deref();
    if (!v.isString() || total + v.str().size() > limit) break;
    total += v.str().size();
  }
  if (k == count) {
    Value* now = variableOf(tn, c);
    if (now && now->sameItem(old)) {
      old.reset();
      if (now->heap()->refs == 1) {
        for (int j = 0; j < count; ++j) ops::appendInPlace(*now, vals[j]);
        return *now;
      }
      old = *now;
    }
  }
  Value sum = std::move(old);
  for (int j = 0; j < count; ++j) {
    if (j > k) vals[j] = eval(parts[j], c);
    sum = ops::plus(sum, vals[j]);
  }
  if (tn.op == Op::Name) {
    writeName(tn.sym, sum);
    return sum;
  }
  return assignTo(target, c, n.sym, std::move(sum));
}

// evalOpAssign() of anything but a number variable changed by a number
// read in place: strings appended to, operands that must be evaluated,
// places other than variables.
// noAppend: the variable holds no string, or the append was tried.
[[gnu::noinline]] Value evalOpAssignOther(const Node& n, Ctx& c, bool noAppend) {
  const Program& p = *c.prog;
  const Node& tn = *n.first;
  if (!noAppend && n.aux == Op::Plus && holdsString(tn, c))
    if (std::optional<Value> v = appendToVariable(n, c)) return std::move(*v);
  if (tn.op == Op::Name) {
    // A name is its own place: read, then the operand, then written.
    Value old = readName(tn.sym);
    Value v = n.aux == Op::Plus ? plusOf(old, eval(*n.second, c)) : arithOf(n.aux, old, eval(*n.second, c));
    writeName(tn.sym, v);
    return v;
  }
  Target t;
  bind(t, p.kid(n, 0), c, n.sym);
  Value old = get(t);
  Value v = arithOf(n.aux, old, eval(p.kid(n, 1), c));
  return set(t, std::move(v));
}

// The variable target tn names when it can be changed where it lies: a
// memory variable no field stands for, a parameter, a captured cell.
[[gnu::always_inline]] inline Value* placeInPlace(const Node& tn, Ctx& c) {
  if (tn.op == Op::Name) return const_cast<Value*>(plainName(tn));
  return tn.op == Op::Param || tn.op == Op::Upvalue ? variableOf(tn, c) : nullptr;
}

// /= %= ^=: no in-place path.
Value evalOpAssignGeneral(const Node& n, Ctx& c) { return evalOpAssignOther(n, c, false); }

// A variable += -= *= a number, both read in place: no code runs, the
// result is stored where the variable lies (a variable holding a number
// holds no string to append to). One handler per operator.
template <Op kOp>
[[gnu::noinline]] Value evalOpAssign(const Node& n, Ctx& c) {
  const Node& tn = *n.first;
  if constexpr (kOp == Op::Plus || kOp == Op::Minus || kOp == Op::Mult) {
    Value* place = placeInPlace(tn, c);
    if (place && place->isNumber()) [[likely]] {
      if (const Value* by = inPlace(*n.second, c); by && by->isNumber()) [[likely]] {
        *place = numbersOf<kOp>(*place, *by);
        return *place;
      }
      return evalOpAssignOther(n, c, true);  // a number: nothing to append to
    } else if (kOp == Op::Plus && place && place->isString()) {
      if (std::optional<Value> v = appendToVariable(n, c)) return std::move(*v);
      return evalOpAssignOther(n, c, true);
    }
  }
  return evalOpAssignOther(n, c, false);
}

// A compound assignment, by its operator's handler.
Value evalOpAssignByOp(const Node& n, Ctx& c) { return opAssignHandler(n.aux)(n, c); }

[[gnu::noinline]] Value evalIncDec(const Node& n, Ctx& c) {
  const Node& tn = *n.first;
  const bool up = n.op == Op::PreInc || n.op == Op::PostInc;
  // An integer variable read in place: changed where it lies.
  Value* place = placeInPlace(tn, c);
  if (place && place->isInteger()) [[likely]] {
    const int64_t x = place->asInteger();
    int64_t r;
    if (!(up ? __builtin_add_overflow(x, 1, &r) : __builtin_sub_overflow(x, 1, &r))) [[likely]] {
      const Value old = *place;
      *place = Value::integer(r);
      return (n.op == Op::PostInc || n.op == Op::PostDec) ? old : *place;
    }
  }
  if (tn.op == Op::Name) {
    Value old = readName(tn.sym);
    Value v = (n.op == Op::PreInc || n.op == Op::PostInc) ? ops::inc(old) : ops::dec(old);
    writeName(tn.sym, v);
    return (n.op == Op::PostInc || n.op == Op::PostDec) ? old : v;
  }
  Target t;
  bind(t, c.prog->kid(n, 0), c, n.sym);
  Value old = get(t);
  Value v = (n.op == Op::PreInc || n.op == Op::PostInc) ? ops::inc(old) : ops::dec(old);
  set(t, v);
  return (n.op == Op::PostInc || n.op == Op::PostDec) ? old : v;
}

[[gnu::noinline]] Value evalArray(const Node& n, Ctx& c) {
  std::vector<Value> items;
  items.reserve(n.kidCount);
  for (uint32_t k = 0; k < n.kidCount; ++k) {
    uint32_t kid = c.prog->kid(n, k);
    const Node& a = c.prog->node(kid);
    if ((a.op == Op::Macro && a.slot == 0) || a.op == Op::MacroExpr) evalMacroItems(a, c, items);
    else items.push_back(eval(kid, c));
  }
  return Value::array(std::move(items));
}

// Two integers compared by a relational operator; false for Contains.
[[gnu::always_inline]] inline bool integerRelation(Op op, int64_t x, int64_t y, bool& out) {
  switch (op) {
    case Op::Equal: case Op::ExactEqual: out = x == y; return true;
    case Op::NotEqual: out = x != y; return true;
    case Op::Less: out = x < y; return true;
    case Op::LessEqual: out = x <= y; return true;
    case Op::Greater: out = x > y; return true;
    case Op::GreaterEqual: out = x >= y; return true;
    default: return false;
  }
}

[[gnu::noinline]] Value evalRelationalSlow(const Node& n, Ctx& c) {
  Operands o(n, c);
  const Value& a = *o.a;
  const Value& b = *o.b;
  bool r;
  if (a.isInteger() && b.isInteger() && integerRelation(n.op, a.asInteger(), b.asInteger(), r))
    return Value::logical(r);
  switch (n.op) {
    case Op::Equal: return ops::equal(a, b);
    case Op::ExactEqual: return ops::exactEqual(a, b);
    case Op::NotEqual: return ops::notEqual(a, b);
    case Op::Less: return ops::less(a, b);
    case Op::LessEqual: return ops::lessEqual(a, b);
    case Op::Greater: return ops::greater(a, b);
    case Op::GreaterEqual: return ops::greaterEqual(a, b);
    default: return ops::contains(a, b);
  }
}

// Operands read in place (no code runs between the two reads) and compared
// as integers without temporaries; anything else by evalRelationalSlow().
Value evalRelational(const Node& n, Ctx& c) {
  const Value* a = inPlace(*n.first, c);
  const Value* b = inPlace(*n.second, c);
  bool r;
  if (a && b && a->isInteger() && b->isInteger() && integerRelation(n.op, a->asInteger(), b->asInteger(), r))
    [[likely]] return Value::logical(r);
  return evalRelationalSlow(n, c);
}

// The receiver of a send that runs nothing before it takes the receiver: a
// parameter or a memory variable is read in place, anything else is
// evaluated into tmp.
[[gnu::always_inline]] inline const Value& receiver(uint32_t i, Ctx& c, Value& tmp) {
  const Node& n = c.prog->node(i);
  if (n.op == Op::Param) return c.slots[n.slot].deref();
  if (n.op == Op::Name && n.sym->memvar && memvar::noFieldFor(n.sym)) return n.sym->memvar->v;
  tmp = eval(i, c);
  return tmp;
}

// obj:data := v for an exported instance variable writes the slot; anything
// else sends the setter (the evaluation order of bind(): value, then object).
[[gnu::noinline]] Value evalAssignSend(const Node& n, const Node& target, Ctx& c) {
  Value v = eval(c.prog->kid(n, 1), c);
  Value tmp;
  const Value& self = receiver(c.prog->kid(target, 0), c, tmp);
  return assignSend(n, self, std::move(v));
}

// Sends need no nesting guard of their own: a method runs behind the class
// system's stack check, a block behind its own guard.
[[gnu::noinline]] Value sendNoArgs(const Value& self, const Node& n) {
  Value object = self;
  Args none;
  return send(object, n.sym, none, n.cache);
}

// obj:data of an exported instance variable: the slot without a call.
[[gnu::noinline]] Value evalSendNoArgs(const Node& n, Ctx& c) {
  Value tmp;
  const Value& self = receiver(c.prog->kid(n, 0), c, tmp);
  if (const Value* slot = exportedSlot(self.deref(), n.sym, Method::Data, n.cache)) return *slot;
  return sendNoArgs(self, n);
}

[[gnu::noinline]] Value evalSend(const Node& n, Ctx& c) {
  if (n.op == Op::MacroSend) {
    Symbol* msg = macroCallName(n, c);
    if (!msg) return Value();
    Value self = eval(c.prog->kid(n, 1), c);
    return evalSendCall(n, c, 2, msg, self);
  }
  Value self = eval(c.prog->kid(n, 0), c);
  return evalSendCall(n, c, 1, n.sym, self);
}

[[gnu::noinline]] Value evalCallNode(const Node& n, Ctx& c) {
  callGuard();
  return evalCall(n, c, 0, n.sym);
}

[[gnu::noinline]] Value evalMacroCallNode(const Node& n, Ctx& c) {
  callGuard();
  Symbol* fn = macroCallName(n, c);
  if (!fn) return Value();
  return evalCall(n, c, 1, fn);
}

}  // namespace

void NestingGuard::tooDeepNow() {
  --evalNesting;
  tooDeep("&");
}

Value assignSend(const Node& n, const Value& self, Value v) {
  if (Value* slot = exportedSlot(self.deref(), n.sym, Method::Assign, n.cache)) {
    *slot = v.deref();
    return *slot;
  }
  Value object = self;
  Value arg[1] = {std::move(v)};
  Args a(arg, 1);
  return send(object, n.sym, a, n.cache);
}

Value evalProgram(const Rc<Program>& p) {
  NestingGuard guard;
  Ctx c{p.get(), nullptr, nullptr};
  return evalList(p->root, c);
}

// The parameters are placed once, on the evaluation stack; a body of one
// expression runs without the list around it. A block runs behind a frame
// (runBlock(), a method's send) or as a line of a procedure whose call
// pushed one: frames bound the nesting, the machine stack is checked here.
inline Value MacroBlock::evalParams(Args& args) {
  callGuard();
  if (params == 0) {
    // No parameter slots to fill (a statement's block, typically).
    Ctx c{prog.get(), nullptr, this};
    return single ? single->run(*single, c) : evalList(body, c);
  }
  EvalStack& st = evalStack();
  StackMark mark(st);
  const auto count = static_cast<size_t>(params);
  mark.reserve(count);
  Value* slots = st.data + st.top;
  const size_t passed = std::min(count, static_cast<size_t>(args.count()));
  // Entries above the top are NIL: nothing to release.
  for (size_t i = 0; i < passed; ++i) new (slots + i) Value(args.raw(static_cast<int>(i)));
  st.top += count;
  if (anyCelled) [[unlikely]] {
    const BlockDef& d = prog->blocks[static_cast<size_t>(def)];
    for (size_t i = 0; i < count; ++i)
      if (d.celled[i] && !slots[i].isRef()) slots[i] = Value::ref(makeCell(std::move(slots[i])));
  }
  Ctx c{prog.get(), slots, this};
  return single ? single->run(*single, c) : evalList(body, c);
}

Value MacroBlock::eval(Args& args) {
  // One expression, no parameter slots to fill and no names to bind: a
  // statement's block, run as a jump to its expression. What it runs that
  // can evaluate further (calls, macros, blocks with parameters) guards
  // the nesting; the machine stack is checked here (evalParams() raises
  // when it is low).
  const Node* n = only;
  if (bound.empty()) [[likely]] {
    if (n && !MachineStack::isLow()) [[likely]] return n->run(*n, onlyCtx);
  } else if (!namesInForce()) [[unlikely]] {
    return evalBound(args);
  }
  return evalParams(args);
}

// The caller's values are the parameter slots as they lie: nothing the
// block does changes them, so its frame still shows them as passed.
Value MacroBlock::evalDisposable(Args& args) {
  if (runsInPlace && args.count() >= params && (bound.empty() || namesInForce()) && !MachineStack::isLow())
    [[likely]] {
    Ctx c{prog.get(), &args.raw(0), this};
    return single->run(*single, c);
  }
  return eval(args);
}

DirectCode directCode(BlockData& b) {
  if (b.kind != MacroBlock::kKind) return {};
  auto& mb = static_cast<MacroBlock&>(b);
  if (!mb.only || !mb.bound.empty()) return {};
  return DirectCode{mb.only->run, mb.only, &mb.onlyCtx};
}

Value MacroBlock::evalBound(Args& args) {
  BindNames names(bound);
  return evalParams(args);
}

// Self and the arguments are on the evaluation stack once: they are the
// frame's arguments and, unless a parameter needs a cell, the parameter
// slots. A send from a macro block leaves them at the top of the stack, self
// just below the arguments; from elsewhere they are copied there.
Value MacroBlock::evalMethod(const Value& self, Args& args) {
  const size_t passed = static_cast<size_t>(args.count()) + 1;
  EvalStack& st = evalStack();
  const auto at = reinterpret_cast<uintptr_t>(&self);
  const bool inPlace = st.data && at >= reinterpret_cast<uintptr_t>(st.data) &&
                       at + passed * sizeof(Value) == reinterpret_cast<uintptr_t>(st.data + st.top) &&
                       args.span().data() == &self + 1;
  return runMethod(self, args, inPlace);
}

Value MacroBlock::runMethod(const Value& self, Args& args, bool inPlace) {
  const BlockDef& d = prog->blocks[static_cast<size_t>(def)];
  const auto params = static_cast<size_t>(d.params);
  const size_t passed = static_cast<size_t>(args.count()) + 1;
  Value* base = const_cast<Value*>(&self);
  std::optional<BindNames> names;
  if (!bound.empty() && !namesInForce()) [[unlikely]] names.emplace(bound);
  if (inPlace && !d.anyCelled && params <= passed) {
    // Self and the arguments are the parameter slots as they lie.
    BlockFrameGuard frame(owner, Args(base, static_cast<int>(passed)));
    Ctx c{prog.get(), base, this};
    return evalList(d.body, c);
  }
  EvalStack& st = evalStack();
  StackMark mark(st);
  mark.reserve(inPlace ? params : passed + params);
  if (!inPlace) {
    mark.push(self);
    for (int i = 0; i < args.count(); ++i) mark.push(args.raw(i));
    base = &st.data[mark.base];
  }
  // The send that runs the method has checked the machine stack.
  BlockFrameGuard frame(owner, Args(base, static_cast<int>(passed)));
  Value* slots = base;
  if (d.anyCelled) {
    slots = &st.data[st.top];
    for (size_t i = 0; i < params; ++i) {
      Value v = i < passed ? base[i] : Value();
      if (d.celled[i] && !v.isRef()) v = Value::ref(makeCell(std::move(v)));
      mark.push(std::move(v));
    }
  } else {
    for (size_t i = passed; i < params; ++i) mark.push(Value());
  }
  Ctx c{prog.get(), slots, this};
  return evalList(d.body, c);
}

namespace {

// The node kinds below keep their temporaries out of eval(), whose frame then
// stays small and whose other cases become tail calls.
[[gnu::noinline]] Value evalName(Symbol* s) { return readName(s); }

[[gnu::noinline]] Value evalGuardedInArea(const Node& n, Ctx& c) {
  NestingGuard guard;
  return evalInArea(n, c);
}

[[gnu::noinline]] Value evalIif(const Node& n, Ctx& c) {
  const Program& p = *c.prog;
  Value cond = eval(p.kid(n, 0), c);
  if (!cond.isLogical()) notLogical(cond);
  return eval(p.kid(n, cond.asLogical() ? 1 : 2), c);
}

// The shortcut: .AND. stops at a left .F., .OR. at any left operand that
// is not .F. (a value of another type included, which is the result).
[[gnu::noinline]] Value evalAndOr(const Node& n, Ctx& c) {
  const Program& p = *c.prog;
  Value l = eval(p.kid(n, 0), c);
  const bool leftFalse = l.isLogical() && !l.asLogical();
  if (leftFalse == (n.op == Op::And)) return l;
  return eval(p.kid(n, 1), c);
}

[[gnu::noinline]] Value evalUnary(const Node& n, Ctx& c) {
  Value v = eval(c.prog->kid(n, 0), c);
  return n.op == Op::Not ? ops::logicalNot(v) : ops::negate(v);
}

// The arithmetic operators, one handler per operator: operands read in
// place go without temporaries; an operand that must be evaluated is, left
// first.
template <Op kOp>
[[gnu::noinline]] Value evalArith(const Node& n, Ctx& c) {
  const Node& l = *n.first;
  const Node& r = *n.second;
  if (const Value* a = inPlace(l, c)) {
    if (const Value* b = inPlace(r, c)) [[likely]] return arithOf<kOp>(*a, *b);
    // Evaluating r may change what l names: l is read first.
    if (l.op == Op::Const) return arithOf<kOp>(*a, eval(r, c));
    Value left = *a;
    return arithOf<kOp>(left, eval(r, c));
  }
  Value left = eval(l, c);
  if (const Value* b = inPlace(r, c)) return arithOf<kOp>(left, *b);
  return arithOf<kOp>(left, eval(r, c));
}

[[gnu::noinline]] Value evalAssignNode(const Node& n, Ctx& c) {
  const Node& tn = *n.first;
  if (n.second->op == Op::Plus && holdsString(tn, c))
    if (std::optional<Value> v = appendToVariable(n, c)) return std::move(*v);
  if (tn.op == Op::Name) {
    Value v = eval(*n.second, c);
    if (tn.sym->memvar && memvar::noFieldFor(tn.sym)) {
      tn.sym->memvar->v = v;
      return v;
    }
    writeName(tn.sym, v);
    return v;
  }
  if (tn.op == Op::Send && n.sym) return evalAssignSend(n, tn, c);
  return evalAssign(n, c);
}

[[gnu::noinline]] Value evalIndex(const Node& n, Ctx& c) {
  Operands o(n, c);
  return arrayGet(*o.a, *o.b);
}

[[gnu::noinline]] Value evalRefName(const Node& n) {
  if (!n.sym->memvar) memvar::get(n.sym);
  if (!n.sym->memvar) return Value();
  return Value::ref(n.sym->memvar);
}

[[gnu::noinline]] Value evalRefParam(const Node& n, Ctx& c) {
  Value& slot = c.slots[n.slot];
  if (!slot.isRef()) slot = Value::ref(makeCell(std::move(slot)));
  return slot;
}

Value nameNode(const Node& n, Ctx&) { return readName(n.sym); }
Value constNode(const Node& n, Ctx&) { return n.k; }
Value paramNode(const Node& n, Ctx& c) { return c.slots[n.slot].deref(); }

}  // namespace

Handler nodeHandler(Op op) {
  switch (op) {
    case Op::Const: return constNode;
    case Op::Param: return paramNode;
    case Op::Name: return nameNode;
    case Op::Call: return evalCallNode;
    case Op::MacroCall: return evalMacroCallNode;
    case Op::Plus: return evalArith<Op::Plus>;
    case Op::Minus: return evalArith<Op::Minus>;
    case Op::Mult: return evalArith<Op::Mult>;
    case Op::Divide: return evalArith<Op::Divide>;
    case Op::Modulus: return evalArith<Op::Modulus>;
    case Op::Power: return evalArith<Op::Power>;
    case Op::Equal: case Op::ExactEqual: case Op::NotEqual: case Op::Less: case Op::LessEqual:
    case Op::Greater: case Op::GreaterEqual: case Op::Contains: return evalRelational;
    case Op::Assign: return evalAssignNode;
    case Op::OpAssign: return evalOpAssignByOp;
    case Op::PreInc: case Op::PreDec: case Op::PostInc: case Op::PostDec: return evalIncDec;
    case Op::Iif: return evalIif;
    case Op::And:
    case Op::Or: return evalAndOr;
    case Op::Index: return evalIndex;
    default: return evalNode;
  }
}

Handler callHandler(const Program& p, const Node& n) {
  if (!n.sym || n.kidCount > kMaxFixedArgs) return evalCallNode;
  for (uint32_t k = 0; k < n.kidCount; ++k) {
    const Node& a = p.node(p.kid(n, k));
    if ((a.op == Op::Macro && a.slot == 0) || a.op == Op::MacroExpr) return evalCallNode;
  }
  switch (n.kidCount) {
    case 0: return evalFixedCall<0>;
    case 1: return evalFixedCall<1>;
    case 2: return evalFixedCall<2>;
    case 3: return evalFixedCall<3>;
    default: return evalFixedCall<4>;
  }
}

Handler opAssignHandler(Op op) {
  switch (op) {
    case Op::Plus: return evalOpAssign<Op::Plus>;
    case Op::Minus: return evalOpAssign<Op::Minus>;
    case Op::Mult: return evalOpAssign<Op::Mult>;
    default: return evalOpAssignGeneral;
  }
}

Value evalNode(const Node& n, Ctx& c) {
  switch (n.op) {
    case Op::Const: return n.k;
    case Op::MacroString: return expandString(n.k);
    case Op::Name: return evalName(n.sym);
    case Op::Memvar: return memvar::get(n.sym);
    case Op::Field: return missingField(n.sym);
    case Op::AliasField: return readAlias(n.k.str(), n.sym);
    case Op::AliasExpr: return evalAliasExpr(c.prog->index(n), c);
    case Op::AliasEval: return evalGuardedInArea(n, c);
    case Op::Param: return c.slots[n.slot].deref();
    case Op::Upvalue: return c.blk->captured[static_cast<size_t>(n.slot)]->v;
    case Op::Macro:
    case Op::MacroExpr: return evalMacro(n, c, nullptr);
    case Op::Call: return evalCallNode(n, c);
    case Op::MacroCall: return evalMacroCallNode(n, c);
    case Op::Send:
      if (n.kidCount == 1) return evalSendNoArgs(n, c);
      return evalSend(n, c);
    case Op::MacroSend: return evalSend(n, c);
    case Op::Iif: return evalIif(n, c);
    case Op::And:
    case Op::Or: return evalAndOr(n, c);
    case Op::Not:
    case Op::Negate: return evalUnary(n, c);
    case Op::Plus: case Op::Minus: case Op::Mult: case Op::Divide: case Op::Modulus: case Op::Power:
      return nodeHandler(n.op)(n, c);
    case Op::Equal: case Op::ExactEqual: case Op::NotEqual: case Op::Less: case Op::LessEqual:
    case Op::Greater: case Op::GreaterEqual: case Op::Contains: return evalRelational(n, c);
    case Op::Assign: return evalAssignNode(n, c);
    case Op::OpAssign: return evalOpAssignByOp(n, c);
    case Op::PreInc: case Op::PreDec: case Op::PostInc: case Op::PostDec: return evalIncDec(n, c);
    case Op::ArrayLit: return evalArray(n, c);
    case Op::Index: return evalIndex(n, c);
    case Op::BlockLit: return makeBlock(n, c);
    case Op::RefName: return evalRefName(n);
    case Op::RefParam: return evalRefParam(n, c);
    case Op::RefUpvalue: return Value::ref(c.blk->captured[static_cast<size_t>(n.slot)]);
    case Op::SymbolRef: return Value::symbol(n.sym);
    case Op::List: return evalList(c.prog->index(n), c);
  }
  return Value();
}

}  // namespace xrt::macro
