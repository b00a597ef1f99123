// Handlers for shapes of nodes that pay for their own path, chosen once per
// node when a text is compiled: name := a + b over integers read in place,
// a sum whose right operand is a constant or a parameter, sends to a
// parameter with constant or parameter arguments, and an instance variable
// of a parameter read and assigned.
// Each does what the node kind's own handler does, without the general
// paths, and leaves anything else to it. link() also sets the kid pointers
// the handlers use.
#include "internal.hpp"
#include "xrt/memvar.hpp"
#include "xrt/object.hpp"
#include "xrt/ops.hpp"
#include "xrt/vm.hpp"

namespace xrt::macro {
namespace {

// Sends with more arguments than this take the general path.
constexpr uint32_t kMaxPlainArgs = 8;

bool isPlain(const Node& n) { return n.op == Op::Const || n.op == Op::Param; }

// A constant or a parameter, read in place.
[[gnu::always_inline]] inline const Value& plain(const Node& n, Ctx& c) {
  return n.op == Op::Const ? n.k : c.slots[n.slot].deref();
}

const Node& kidOf(const Program& p, const Node& n, uint32_t k) { return p.node(p.kid(n, k)); }
// The first two kids once linked.
const Node& first(const Node& n) { return *n.first; }
const Node& second(const Node& n) { return *n.second; }

// A constant, a parameter or a memory variable no field can stand for,
// read where it lies (no code runs); null for anything else.
[[gnu::always_inline]] inline const Value* readable(const Node& n, Ctx& c) {
  switch (n.op) {
    case Op::Const: return &n.k;
    case Op::Param: return &c.slots[n.slot].deref();
    case Op::Name: return !n.sym->memvar || !memvar::noFieldFor(n.sym) ? nullptr : &n.sym->memvar->v;
    default: return nullptr;
  }
}

// The node kinds readable() may read in place.
bool readableKind(const Node& n) { return n.op == Op::Const || n.op == Op::Param || n.op == Op::Name; }

// name := a + b and name := a - b of two integers read in place, the
// result built in the variable's cell; anything else (strings, overflow,
// fields, operands that must be evaluated) as the assignment's own handler
// does it, which nothing here has yet changed.
template <bool kPlus>
Value assignNameSum(const Node& n, Ctx& c) {
  const Node& target = first(n);
  const Node& sum = second(n);
  const Value* a = readable(first(sum), c);
  const Value* b = readable(second(sum), c);
  int64_t r;
  if (a && b && a->isInteger() && b->isInteger() && target.sym->memvar && memvar::noFieldFor(target.sym) &&
      !(kPlus ? __builtin_add_overflow(a->asInteger(), b->asInteger(), &r)
              : __builtin_sub_overflow(a->asInteger(), b->asInteger(), &r))) [[likely]] {
    Value& cell = target.sym->memvar->v;
    cell = Value::integer(r);
    return cell;
  }
  return nodeHandler(Op::Assign)(n, c);
}

// left + right with right a constant or a parameter, which evaluating left
// cannot change, so both are read in place when they can be.
Value plusRightPlain(const Node& n, Ctx& c) {
  const Node& l = first(n);
  const Node& r = second(n);
  if (isPlain(l)) return plusOf(plain(l, c), plain(r, c));
  Value tmp = eval(l, c);
  return plusOf(tmp, plain(r, c));
}

// param:data: an exported instance variable's slot; anything else through
// the general path.
Value dataOfParam(const Node& n, Ctx& c) {
  const Value& self = plain(kidOf(*c.prog, n, 0), c);
  if (const Value* slot = exportedSlot(self, n.sym, Method::Data, n.cache)) return *slot;
  return evalNode(n, c);
}

// param:msg( args ) with constant or parameter arguments: the receiver and
// the arguments go on the stack as evalNode() puts them there.
Value sendToParam(const Node& n, Ctx& c) {
  const Program& p = *c.prog;
  EvalStack& st = evalStack();
  StackMark mark(st);
  mark.reserve(n.kidCount);
  Value* base = st.data + st.top;
  for (uint32_t k = 0; k < n.kidCount; ++k) base[k] = plain(kidOf(p, n, k), c);
  st.top += n.kidCount;
  Args args(base + 1, static_cast<int>(n.kidCount - 1));
  return sendFrom(n, base[0], args, true);
}

// param:msg( plain ): sendToParam() with one argument, without its loop.
Value sendToParam1(const Node& n, Ctx& c) {
  const Program& p = *c.prog;
  EvalStack& st = evalStack();
  StackMark mark(st);
  mark.reserve(2);
  Value* base = st.data + st.top;
  base[0] = plain(kidOf(p, n, 0), c);
  base[1] = plain(kidOf(p, n, 1), c);
  st.top += 2;
  Args args(base + 1, 1);
  return sendFrom(n, base[0], args, true);
}

// param:data := value: the value first, then the receiver.
Value assignDataOfParam(const Node& n, Ctx& c) {
  const Program& p = *c.prog;
  Value v = eval(p.kid(n, 1), c);
  const Node& target = kidOf(p, n, 0);
  return assignSend(n, plain(kidOf(p, target, 0), c), std::move(v));
}

// param:data := param:data + plain, the same parameter and variable: the
// variable's slot is read in place, the sum assigned as assignDataOfParam()
// assigns it. When the variable is no exported one, nothing has happened
// yet and assignDataOfParam() does it all.
Value bumpDataOfParam(const Node& n, Ctx& c) {
  const Program& p = *c.prog;
  const Node& target = kidOf(p, n, 0);
  const Node& sum = kidOf(p, n, 1);
  const Node& read = kidOf(p, sum, 0);
  const Node& receiver = kidOf(p, target, 0);
  const Value* from = exportedSlot(plain(receiver, c), read.sym, Method::Data, read.cache);
  if (!from) return assignDataOfParam(n, c);
  Value v = plusOf(*from, plain(kidOf(p, sum, 1), c));
  // The slot found again: the sum may have run code.
  const Value& self = plain(receiver, c);
  if (Value* to = exportedSlot(self, n.sym, Method::Assign, n.cache)) {
    *to = v;
    return v;
  }
  return assignSend(n, self, std::move(v));
}

bool dataOfParamShape(const Program& p, const Node& n) {
  return n.op == Op::Send && n.kidCount == 1 && kidOf(p, n, 0).op == Op::Param;
}

// n (an Assign to param:data) adds a plain value to the same param:data.
bool bumpShape(const Program& p, const Node& n) {
  const Node& target = kidOf(p, n, 0);
  const Node& sum = kidOf(p, n, 1);
  if (sum.op != Op::Plus || !isPlain(kidOf(p, sum, 1))) return false;
  const Node& read = kidOf(p, sum, 0);
  return dataOfParamShape(p, read) && read.sym && target.sym && read.sym == target.sym &&
         kidOf(p, read, 0).slot == kidOf(p, target, 0).slot;
}

bool sendToParamShape(const Program& p, const Node& n) {
  if (n.kidCount == 0 || n.kidCount > kMaxPlainArgs + 1 || kidOf(p, n, 0).op != Op::Param) return false;
  for (uint32_t k = 1; k < n.kidCount; ++k)
    if (!isPlain(kidOf(p, n, k))) return false;
  return true;
}

Handler choose(const Program& p, const Node& n) {
  switch (n.op) {
    case Op::Plus:
      if (isPlain(kidOf(p, n, 1))) return plusRightPlain;
      break;
    case Op::Call:
      return callHandler(p, n);
    case Op::Send:
      if (!sendToParamShape(p, n)) break;
      return n.kidCount == 1 ? dataOfParam : n.kidCount == 2 ? sendToParam1 : sendToParam;
    case Op::Assign: {
      const Node& target = kidOf(p, n, 0);
      const Node& value = kidOf(p, n, 1);
      // Only operands that can be read in place: others leave its fast
      // path at once.
      if (target.op == Op::Name && target.sym && (value.op == Op::Plus || value.op == Op::Minus) &&
          readableKind(kidOf(p, value, 0)) && readableKind(kidOf(p, value, 1)))
        return value.op == Op::Plus ? assignNameSum<true> : assignNameSum<false>;
      if (n.sym && dataOfParamShape(p, target)) return bumpShape(p, n) ? bumpDataOfParam : assignDataOfParam;
      break;
    }
    case Op::OpAssign:
      return opAssignHandler(n.aux);
    default:
      break;
  }
  return nodeHandler(n.op);
}

// Whether the subtree at n, not counting blocks defined in it, changes a
// parameter slot of the block it belongs to.
bool writesParam(const Program& p, const Node& n) {
  switch (n.op) {
    case Op::BlockLit: return false;  // its own parameters
    case Op::RefParam: return true;
    case Op::Assign: case Op::OpAssign:
    case Op::PreInc: case Op::PreDec: case Op::PostInc: case Op::PostDec:
      if (kidOf(p, n, 0).op == Op::Param) return true;
      break;
    default: break;
  }
  for (uint32_t k = 0; k < n.kidCount; ++k)
    if (writesParam(p, kidOf(p, n, k))) return true;
  return false;
}

}  // namespace

void link(Program& p) {
  for (Node& n : p.nodes) {
    n.run = choose(p, n);
    if (n.kidCount > 0) n.first = &kidOf(p, n, 0);
    if (n.kidCount > 1) n.second = &kidOf(p, n, 1);
  }
  for (BlockDef& d : p.blocks) {
    const Node& body = p.node(d.body);
    d.only = body.kidCount == 1 ? body.first : nullptr;
    d.writesParams = d.params > 0 && (!d.macros.empty() || writesParam(p, body));
  }
}

}  // namespace xrt::macro
