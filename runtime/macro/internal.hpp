// Shared pieces of the macro module: the evaluator's state, blocks made
// from compiled texts, and the compile cache.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "compile_cache.hpp"
#include "program.hpp"
#include "xrt/object.hpp"
#include "xrt/ops.hpp"
#include "xrt/settings.hpp"
#include "xrt/vm.hpp"
#include "xrt/value.hpp"

namespace xrt::macro {

// Context of one evaluation: the program, the running block's parameter
// slots and the block itself (for captured cells).
struct MacroBlock;
struct Ctx {
  const Program* prog;
  Value* slots;
  MacroBlock* blk;
};

// A code block made by the macro compiler.
struct MacroBlock : BlockData {
  static constexpr uint8_t kKind = 1;  // BlockData::kind of every MacroBlock
  MacroBlock() { kind = kKind; }
  Rc<Program> prog;
  int def = 0;
  // The one expression of a block without parameters, run directly in
  // the block's own context.
  const Node* only = nullptr;
  Ctx onlyCtx{};
  // What running the block needs of its definition, taken from it once.
  int32_t params = 0;
  bool anyCelled = false;
  // One expression over parameters that are neither captured, passed by
  // reference nor changed: it may run on its caller's disposable values.
  bool runsInPlace = false;
  const Node* single = nullptr;  // the body's one item, else null
  uint32_t body = 0;             // the body's List node
  // Makes the block run block definition d of program p.
  void define(Rc<Program> p, int d) {
    prog = std::move(p);
    def = d;
    const BlockDef& bd = prog->blocks[static_cast<size_t>(d)];
    only = bd.params == 0 ? bd.only : nullptr;
    onlyCtx = Ctx{prog.get(), nullptr, this};
    params = bd.params;
    anyCelled = bd.anyCelled;
    single = bd.only;
    body = bd.body;
    runsInPlace = single && params > 0 && !anyCelled && !bd.writesParams;
  }
  std::vector<Rc<VarCell>> captured;
  // The LOCALs and STATICs its names stood for when it was made.
  std::vector<BoundName> bound;
  // Every bound name already shows its captured cell (the block runs in the
  // activation that declared them, or inside a binding of them): binding
  // them again would change nothing.
  bool namesInForce() const {
    for (const BoundName& b : bound)
      if (b.sym->memvar.get() != b.other.get()) return false;
    return true;
  }
  Value eval(Args& args) override;
  // eval() of a block whose bound names are not in force: they are bound
  // while evalParams() runs it.
  [[gnu::noinline]] Value evalBound(Args& args);
  // eval() with the names in force: parameters placed, body run.
  [[gnu::always_inline]] inline Value evalParams(Args& args);
  Value evalDisposable(Args& args) override;
  Value evalMethod(const Value& self, Args& args) override;
  // evalMethod() for self and args that lie at the top of the evaluation
  // stack, self just below the arguments, when inPlace; else anywhere.
  Value runMethod(const Value& self, Args& args, bool inPlace);
  // runMethod(self, args, true), its usual case without a call.
  inline Value runMethodInPlace(const Value& self, Args& args);
};


// The evaluator's argument and parameter stack: fixed, so Args windows
// into it stay valid while nested calls push above them. A module object,
// constant-initialised; its storage is allocated by the first reserve() and
// lives for the process (values held there may outlive other statics).
struct EvalStack {
  static constexpr size_t kCapacity = size_t{1} << 16;
  Value* data = nullptr;
  size_t top = 0;
  size_t capacity = 0;  // 0 until allocated
  static EvalStack current;
};
inline EvalStack& evalStack() { return EvalStack::current; }

// Releases the stack entries pushed since construction.
struct StackMark {
  EvalStack& st;
  size_t base;
  explicit StackMark(EvalStack& s) : st(s), base(s.top) {}
  // Releases the entries from the newest down; the top moves once, after
  // them (what a release runs pushes above them).
  ~StackMark() {
    Value* const bottom = st.data + base;
    for (Value* v = st.data + st.top; v != bottom;) (--v)->reset();
    st.top = base;
  }
  // Makes room for n more entries; raises BASE/1301 when they do not fit.
  void reserve(size_t n) {
    if (st.top + n > st.capacity) [[unlikely]] grow(n);
  }
  // Entries above the top are NIL: a push is a plain store.
  void push(const Value& v) { new (st.data + st.top++) Value(v); }
  void push(Value&& v) { new (st.data + st.top++) Value(std::move(v)); }
  // Pushes what f() returns, made where it lies (the entry is taken first:
  // what f pushes goes above it).
  template <class F>
  [[gnu::always_inline]] void pushResult(F&& f) {
    Value* slot = st.data + st.top++;
    new (slot) Value(f());
  }

 private:
  [[gnu::noinline]] void grow(size_t n);
};

struct MacroState {
  // Texts compiled by & and TYPE.
  CompileCache cache;
  static constexpr size_t kCacheLimit = CompileCache::kEntries;
  static constexpr size_t kCacheTextLimit = 1024;  // longer texts are not kept
  int typeMode = 0;           // inside TYPE(): nested macros are checked too
  size_t liveText = 0;        // text bytes of the uncached run-time programs alive
  Value typeCatcher;          // TYPE()'s error block, made on first use
  static inline MacroState* current = nullptr;
};
// Nested evaluations that push no frame in progress (macro texts, alias
// lists); constant-initialised.
inline constinit int evalNesting = 0;

inline MacroState& state() {
  // Lives for the process (values held here may outlive other statics),
  // unless the runtime's host releases it with releaseStorage().
  if (!MacroState::current) [[unlikely]] MacroState::current = new MacroState;
  return *MacroState::current;
}

// x <op> y of two integers for + - *; false when the result overflows.
template <Op kOp>
[[gnu::always_inline]] inline bool integerArith(int64_t x, int64_t y, int64_t& r) {
  static_assert(kOp == Op::Plus || kOp == Op::Minus || kOp == Op::Mult);
  return !(kOp == Op::Plus    ? __builtin_add_overflow(x, y, &r)
           : kOp == Op::Minus ? __builtin_sub_overflow(x, y, &r)
                              : __builtin_mul_overflow(x, y, &r));
}

// a <op> b for + - * of two numbers that are not both integers (or whose
// integer result overflows): a double with the default width and the
// decimals of the operands (the larger for + -, their sum for *).
template <Op kOp>
[[gnu::always_inline]] inline Value doubleArith(const Value& a, const Value& b) {
  static_assert(kOp == Op::Plus || kOp == Op::Minus || kOp == Op::Mult);
  const double x = a.asDouble(), y = b.asDouble();
  const double r = kOp == Op::Plus ? x + y : kOp == Op::Minus ? x - y : x * y;
  const int dec = kOp == Op::Mult ? a.decimals() + b.decimals() : std::max(a.decimals(), b.decimals());
  return Value::number(r, Value::defaultDblWidth(r), dec);
}

// a <op> b for + - * of two numbers, wholly inline.
template <Op kOp>
[[gnu::always_inline]] inline Value numbersOf(const Value& a, const Value& b) {
  int64_t r;
  if (a.isInteger() && b.isInteger() && integerArith<kOp>(a.asInteger(), b.asInteger(), r)) [[likely]]
    return Value::integer(r);
  return doubleArith<kOp>(a, b);
}

// a <op> b for operands that are not two integers (or whose result
// overflows): any two numbers for + - * without a call into ops::, which
// makes the same values and raises the errors for the rest.
template <Op kOp>
[[gnu::noinline]] Value arithOfOther(const Value& a, const Value& b) {
  if constexpr (kOp == Op::Plus || kOp == Op::Minus || kOp == Op::Mult) {
    if (a.isNumber() && b.isNumber()) [[likely]] return doubleArith<kOp>(a, b);
  }
  switch (kOp) {
    case Op::Plus: return ops::plus(a, b);
    case Op::Minus: return ops::minus(a, b);
    case Op::Mult: return ops::mult(a, b);
    case Op::Divide: return ops::divide(a, b);
    case Op::Modulus: return ops::modulus(a, b);
    default: return ops::power(a, b);
  }
}

// a <op> b for the arithmetic operators: two integers with one type test
// (unless the result overflows), the rest through arithOfOther().
template <Op kOp>
[[gnu::always_inline]] inline Value arithOf(const Value& a, const Value& b) {
  static_assert(kOp == Op::Plus || kOp == Op::Minus || kOp == Op::Mult || kOp == Op::Divide ||
                kOp == Op::Modulus || kOp == Op::Power);
  if constexpr (kOp == Op::Plus || kOp == Op::Minus || kOp == Op::Mult) {
    int64_t r;
    if (a.isInteger() && b.isInteger() && integerArith<kOp>(a.asInteger(), b.asInteger(), r)) [[likely]]
      return Value::integer(r);
  } else if constexpr (kOp == Op::Modulus) {
    // The remainder as a number with SET DECIMALS decimals.
    if (a.isInteger() && b.isInteger() && b.asInteger() != 0) [[likely]] {
      const int64_t y = b.asInteger();
      const double r = static_cast<double>(y == -1 ? 0 : a.asInteger() % y);
      return Value::number(r, Value::defaultDblWidth(r), settings().decimals);
    }
  }
  return arithOfOther<kOp>(a, b);
}
[[gnu::always_inline]] inline Value plusOf(const Value& a, const Value& b) { return arithOf<Op::Plus>(a, b); }
[[gnu::always_inline]] inline Value minusOf(const Value& a, const Value& b) { return arithOf<Op::Minus>(a, b); }
// a <op> b for an arithmetic op chosen at run time.
inline Value arithOf(Op op, const Value& a, const Value& b) {
  switch (op) {
    case Op::Plus: return arithOf<Op::Plus>(a, b);
    case Op::Minus: return arithOf<Op::Minus>(a, b);
    case Op::Mult: return arithOf<Op::Mult>(a, b);
    case Op::Divide: return arithOf<Op::Divide>(a, b);
    case Op::Modulus: return arithOf<Op::Modulus>(a, b);
    case Op::Power: return arithOf<Op::Power>(a, b);
    default: return Value();
  }
}

// Evaluates node i by its handler.
inline Value eval(uint32_t i, Ctx& c) {
  const Node& n = c.prog->node(i);
  return n.run(n, c);
}
inline Value eval(const Node& n, Ctx& c) { return n.run(n, c); }
// The general handler: evaluates any node by its kind.
Value evalNode(const Node& n, Ctx& c);
// The handler that evaluates nodes of kind op directly (evalNode for the rest).
Handler nodeHandler(Op op);
// The handler of call node n: one per number of arguments up to
// kMaxFixedArgs when none is a macro list, else the general one.
constexpr uint32_t kMaxFixedArgs = 4;
Handler callHandler(const Program& p, const Node& n);
// The handler of a compound assignment with arithmetic operator op.
Handler opAssignHandler(Op op);
// Evaluates a List node: every item, the value of the last.
inline Value evalList(uint32_t i, Ctx& c) {
  const Node& n = c.prog->node(i);
  if (n.kidCount == 0) return Value();
  // Every item but the last for its effect only.
  const uint32_t last = n.kidCount - 1;
  for (uint32_t k = 0; k < last; ++k) eval(c.prog->kid(n, k), c);
  return eval(c.prog->kid(n, last), c);
}
// Evaluates a compiled text at top level.
Value evalProgram(const Rc<Program>& p);

// The compiled form of text from the cache; null when it does not compile.
Rc<Program> cachedProgram(std::string_view text);
// Raises BASE/1449 for text; returns the error block's substitute.
Value syntaxError(std::string_view text);

// TYPE(): "U" or "UI" when the program calls what TYPE must not, else "".
const char* typeCallVerdict(const Program& p);

// The standard errors whose only recovery is a break.
[[noreturn]] void raiseFixed(int genCode, int subCode, const char* op, Value args);
// BASE/1301: nesting beyond what the machine stack allows.
[[noreturn]] void tooDeep(const char* op);
// An array of the given values, as error arguments.
template <class... V>
Value argsOf(const V&... v) { return Value::array(std::vector<Value>{v...}); }

// The & operator at run time (expand.cpp).
// The text a Macro node stands for; false (and *substitute) when an
// &variable is not a string.
bool macroText(const Node& n, std::string& out, Value& substitute);
// A string literal with its &name parts replaced.
Value expandString(const Value& literal);
// The compiled text of a Macro or MacroExpr node; null when it does not
// compile (*substitute holds the error block's answer).
Rc<Program> macroProgram(const Node& n, Ctx& c, Value* substitute, std::string* textOut);
// &name / &(expr) as an operand; *produced is false when the text failed
// to compile and the error block supplied the value.
Value evalMacro(const Node& n, Ctx& c, bool* produced);
// &name / &(expr) where a list is allowed (arguments, array elements):
// every item of a comma list, none when the text failed to compile.
void evalMacroItems(const Node& n, Ctx& c, std::vector<Value>& out);
// The function or message a macro names (kid 0 of n); null after an error.
Symbol* macroCallName(const Node& n, Ctx& c);

// Sends message n.sym with args to receiver, remembering the lookup in
// n.cache. An exported inline method runs here as send() would run it;
// a compiled one takes receiver and args in place when inPlace (they are
// the top of the evaluation stack, the receiver just below the arguments).
[[gnu::always_inline]] inline Value sendFrom(const Node& n, const Value& receiver, Args& args, bool inPlace) {
  if (const Method* m = exportedBlockMethod(receiver, n.sym, n.cache)) {
    const Value& b = m->block.deref();
    if (b.isBlock() && b.blk().kind == MacroBlock::kKind) {
      Rc<MacroBlock> keep(static_cast<MacroBlock*>(&b.blk()));
      RunningMethod running(receiver, n.sym, m->owner);
      return inPlace ? keep->runMethodInPlace(receiver, args) : keep->runMethod(receiver, args, false);
    }
    RunningMethod running(receiver, n.sym, m->owner);
    return evalMethodBlock(m->block, receiver, args);
  }
  return send(receiver, n.sym, args, n.cache);
}
inline Value MacroBlock::runMethodInPlace(const Value& self, Args& args) {
  const BlockDef& d = prog->blocks[static_cast<size_t>(def)];
  const int passed = args.count() + 1;
  if (d.anyCelled || d.params > passed || (!bound.empty() && !namesInForce())) [[unlikely]]
    return runMethod(self, args, true);
  // Self and the arguments are the parameter slots as they lie.
  Value* base = const_cast<Value*>(&self);
  BlockFrameGuard frame(owner, Args(base, passed));
  Ctx c{prog.get(), base, this};
  return evalList(d.body, c);
}

// obj:data := v, with v evaluated and self the receiver read after it: the
// slot of an exported instance variable directly, else the setter n.sym.
Value assignSend(const Node& n, const Value& self, Value v);

// Thrown inside TYPE() when a nested macro calls a function TYPE must not.
struct TypeVerdict {
  const char* verdict;
};

// Guards a call: the frame it pushes bounds the nesting (BASE/1301 beyond
// the call stack's depth); the machine stack is checked here.
[[gnu::always_inline]] inline void callGuard() {
  if (MachineStack::isLow()) [[unlikely]] tooDeep("&");
}

// Guards the machine stack and the nesting of evaluations.
class NestingGuard {
 public:
  static constexpr int kMaxNesting = 100000;
  NestingGuard() {
    if (++evalNesting > kMaxNesting || MachineStack::isLow()) [[unlikely]] tooDeepNow();
  }
  ~NestingGuard() { --evalNesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  // Undoes the count and raises BASE/1301.
  [[noreturn, gnu::noinline]] static void tooDeepNow();
};

}  // namespace xrt::macro
