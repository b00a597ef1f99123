/*
 * Recognises the plainest statements (an increment, an assignment with at most one operator, a
 * comparison of two operands) and gives them native blocks in place of compiled text. simpleBlock
 * matches the text and simpleOperand resolves each side to a symbol or a constant; at run time the
 * blocks read and write through the field hooks first and the variable's cell second. Integers
 * take a short path, and other values go to the runtime's operators so that results stay the
 * language's own. A NIL from simpleBlock means the text is not of these forms.
 */
#include "interp/simple_blocks.hpp"

#include <string>

#include "interp/text.hpp"
#include "xrt/macro.hpp"
#include "xrt/memvar.hpp"
#include "xrt/ops.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

using xrt::Value;

// Accepts "12" and "1.5" but not "1.", ".5" or a signed number. An empty text fails on digit
// before front() is reached.
bool isNumberText(std::string_view s) {
  bool digit = false, dot = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c == '.' && !dot) dot = true;
    else return false;
  }
  return digit && s.front() != '.' && s.back() != '.';
}

// Words that read like names but are not variables.
bool reserved(std::string_view upperName) {
  // The comparison is exact, so the caller must pass the name in upper case.
  return upperName == "NIL" || upperName == "SELF" || upperName == "QSELF" || upperName == "IF" ||
         upperName == "IIF";
}

// The database layer's hooks, looked up once.
xrt::memvar::FieldHooks* const kHooks = &xrt::memvar::fieldHooks();
inline xrt::memvar::FieldHooks& hooks() { return *kHooks; }

// Reading through a reference (not a copy) matters in the hot loops: the
// variable was usually written just before.
inline const Value& nameRef(xrt::Symbol* s, Value& scratch) {
  // A field that answers for the name wins over a variable. The result may refer to scratch or to
  // the variable itself, so scratch must outlive it and a write to the variable changes what it
  // shows.
  auto& h = hooks();
  if (h.get && h.get(s, scratch)) return scratch;
  if (s->memvar) return s->memvar->v;
  scratch = xrt::memvar::get(s);
  return scratch;
}

// A name or a constant, without a copy.
inline const Value& operandRef(const SimpleOperand& o, Value& scratch) {
  return o.name ? nameRef(o.name, scratch) : o.constant;
}

enum class Arith : uint8_t { Plus, Minus, Mult };
enum class Rel : uint8_t { Less, LessEq, Greater, GreaterEq, Equal, ExactEqual, NotEqual };

Value arith(Arith op, const Value& a, const Value& b) {
  // An integer sum or difference that fits 64 bits is built here; one that overflows falls through
  // to the runtime's operator. Products are marked as overflowing to send them there too, so r is
  // never read unset.
  if (a.isInteger() && b.isInteger()) {
    int64_t r;
    bool overflow = op == Arith::Plus    ? __builtin_add_overflow(a.asInteger(), b.asInteger(), &r)
                    : op == Arith::Minus ? __builtin_sub_overflow(a.asInteger(), b.asInteger(), &r)
                                         : true;  // products keep the library's widths
    if (!overflow) return Value::integer(r);
  }
  switch (op) {
    case Arith::Plus: return xrt::ops::plus(a, b);
    case Arith::Minus: return xrt::ops::minus(a, b);
    default: return xrt::ops::mult(a, b);
  }
}

[[gnu::always_inline]] inline Value relation(Rel op, const Value& a, const Value& b) {
  // For two integers = and == mean the same; they part only in the operators called for other
  // types.
  if (a.isInteger() && b.isInteger()) {
    int64_t x = a.asInteger(), y = b.asInteger();
    switch (op) {
      case Rel::Less: return Value::logical(x < y);
      case Rel::LessEq: return Value::logical(x <= y);
      case Rel::Greater: return Value::logical(x > y);
      case Rel::GreaterEq: return Value::logical(x >= y);
      case Rel::Equal:
      case Rel::ExactEqual: return Value::logical(x == y);
      case Rel::NotEqual: return Value::logical(x != y);
    }
  }
  switch (op) {
    case Rel::Less: return xrt::ops::less(a, b);
    case Rel::LessEq: return xrt::ops::lessEqual(a, b);
    case Rel::Greater: return xrt::ops::greater(a, b);
    case Rel::GreaterEq: return xrt::ops::greaterEqual(a, b);
    case Rel::Equal: return xrt::ops::equal(a, b);
    case Rel::ExactEqual: return xrt::ops::exactEqual(a, b);
    default: return xrt::ops::notEqual(a, b);
  }
}

// v := a op b (or v := a when there is no op).
struct AssignBlock : xrt::BlockData {
  xrt::Symbol* target;
  SimpleOperand a, b;
  // op has a meaning only when this is true; otherwise b is unused as well.
  bool hasOp;
  Arith op;
  Value eval(xrt::Args&) override {
    Value sa, sb;
    if (hasOp && op != Arith::Mult) {
      const Value& x = operandRef(a, sa);
      const Value& y = operandRef(b, sb);
      int64_t r;
      // The short path needs two integers, no hook that could claim the write, an existing
      // variable and a result that fits. The overflow test stands last because it also computes r.
      // If a condition fails nothing has been stored, and the operands are simply read again
      // below.
      if (x.isInteger() && y.isInteger() && !hooks().put && target->memvar &&
          !(op == Arith::Plus ? __builtin_add_overflow(x.asInteger(), y.asInteger(), &r)
                              : __builtin_sub_overflow(x.asInteger(), y.asInteger(), &r))) {
        // Built where it is stored: copying a value just built stalls the CPU.
        target->memvar->v = Value::integer(r);
        return Value::integer(r);
      }
    }
    if (hasOp && op == Arith::Plus && a.name == target) {
      // v := v + b on a string v alone owns appends in place.
      const Value& x = operandRef(a, sa);
      // Comparing addresses proves that x is the variable's own value and not a field's value held
      // in sa, which must not be appended to here.
      if (target->memvar && &x == &target->memvar->v && x.isString()) {
        const Value& y = operandRef(b, sb);
        // On false the general path below does the concatenation.
        if (xrt::ops::appendInPlace(target->memvar->v, y)) return target->memvar->v;
      }
    }
    Value r = hasOp ? arith(op, operandRef(a, sa), operandRef(b, sb)) : a.get();
    // r is passed as a copy because it is also the value of the assignment.
    writeName(target, r);
    return r;
  }
};

// v++ v-- ++v --v: the value before (postfix) or after (prefix).
struct IncBlock : xrt::BlockData {
  xrt::Symbol* target;
  bool up, prefix;
  Value eval(xrt::Args&) override {
    // Held as a copy, since the write below replaces the variable. With v at 5, both v++ and ++v
    // store 6, but v++ yields 5 and ++v yields 6.
    Value old = readName(target);
    Value r = up ? xrt::ops::inc(old) : xrt::ops::dec(old);
    writeName(target, r);
    return prefix ? r : old;
  }
};

template <class T>
Value wrap(T* b) {
  xrt::Rc<xrt::BlockData> keep(b);
  return Value::block(keep);
}

// a op b, one class per operator.
template <Rel kOp>
struct RelBlock : xrt::BlockData {
  // The operator is a template argument, so the switch in relation can be settled at compile time
  // instead of on each run.
  SimpleOperand a, b;
  Value eval(xrt::Args&) override {
    Value sa, sb;
    return relation(kOp, operandRef(a, sa), operandRef(b, sb));
  }
};

template <Rel kOp>
Value relBlock(const SimpleOperand& a, const SimpleOperand& b) {
  auto* r = new RelBlock<kOp>;
  Value keep = wrap(r);
  r->a = a;
  r->b = b;
  return keep;
}

// Splits "lhs OP rhs" at the first operator of ops found outside the
// operands (both of which must be plain words).
struct Split {
  // Views into the text that was split; they must not outlive it.
  std::string_view lhs, op, rhs;
};

bool wordChar(char c) {
  // The point belongs to a word so that 1.5 stays in one piece. It also keeps "a .AND. b" out:
  // after the blank comes a word character, so no operator is found.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// text = word [blanks] op [blanks] word; op is the run of operator
// characters between the words.
bool splitBinary(std::string_view text, Split& out) {
  // "n <= 10" gives "n", "<=" and "10". "a + b + c" is refused because text remains after the
  // second word, and "a + -1" because no word follows the operator and blank.
  size_t i = 0, n = text.size();
  while (i < n && wordChar(text[i])) ++i;
  if (i == 0) return false;
  out.lhs = text.substr(0, i);
  while (i < n && text[i] == ' ') ++i;
  size_t opStart = i;
  while (i < n && !wordChar(text[i]) && text[i] != ' ') ++i;
  if (i == opStart) return false;
  out.op = text.substr(opStart, i - opStart);
  while (i < n && text[i] == ' ') ++i;
  size_t rhsStart = i;
  while (i < n && wordChar(text[i])) ++i;
  out.rhs = text.substr(rhsStart, i - rhsStart);
  return !out.rhs.empty() && i == n;
}

bool relOf(std::string_view op, Rel& r) {
  // The whole run of characters must match, so "+-" from "a+-1" is neither a relation here nor an
  // operator in arithOf.
  if (op == "<") r = Rel::Less;
  else if (op == "<=") r = Rel::LessEq;
  else if (op == ">") r = Rel::Greater;
  else if (op == ">=") r = Rel::GreaterEq;
  else if (op == "=") r = Rel::Equal;
  else if (op == "==") r = Rel::ExactEqual;
  else if (op == "!=" || op == "<>" || op == "#") r = Rel::NotEqual;
  else return false;
  return true;
}

bool arithOf(std::string_view op, Arith& a) {
  if (op == "+") a = Arith::Plus;
  else if (op == "-") a = Arith::Minus;
  else if (op == "*") a = Arith::Mult;
  else return false;
  return true;
}

xrt::Symbol* nameOf(std::string_view text) {
  // Null for a number and for a reserved word, neither of which can be assigned to.
  SimpleOperand o = simpleOperand(text);
  return o.valid ? o.name : nullptr;
}

}  // namespace

Value readName(xrt::Symbol* s) {
  auto& h = hooks();
  if (h.get) {
    Value out;
    // The hook reports whether the name is a field; only when it declines is the variable read.
    // The result is a copy, unlike that of readNameRef.
    if (h.get(s, out)) return out;
  }
  if (s->memvar) return s->memvar->v;
  return xrt::memvar::get(s);
}

void writeName(xrt::Symbol* s, Value v) {
  auto& h = hooks();
  // Same order as reading, so a name that a field stands for is written to the field. v is moved
  // only after the hook has declined it.
  if (h.put && h.put(s, v)) return;
  if (s->memvar) s->memvar->v = std::move(v);
  else xrt::memvar::put(s, std::move(v));
}

Value SimpleOperand::get() const { return name ? readName(name) : constant; }

const Value& SimpleOperand::ref(Value& scratch) const { return operandRef(*this, scratch); }

const Value& readNameRef(xrt::Symbol* s, Value& scratch) { return nameRef(s, scratch); }

SimpleOperand simpleOperand(std::string_view text) {
  SimpleOperand o;
  text = text::trim(text);
  if (text::isIdentifier(text)) {
    // o is still invalid here, which makes the callers give up on the whole statement.
    if (reserved(xrt::upper(text))) return o;
    o.name = xrt::intern(text);
    o.valid = true;
  } else if (!text.empty() && isNumberText(text)) {
    o.constant = xrt::macro::evaluate(text);  // the literal with its own width and decimals
    o.valid = o.constant.isNumber();
  }
  return o;
}

Value simpleBlock(std::string_view in) {
  std::string_view text = text::trim(in);
  if (text.empty()) return Value();
  // v++ v-- ++v --v
  for (bool prefix : {false, true}) {
    // Tried before the other forms, because splitBinary cannot read an operator with a word on one
    // side only.
    for (bool up : {true, false}) {
      std::string_view op = up ? "++" : "--";
      std::string_view rest;
      if (prefix && text.substr(0, 2) == op) rest = text.substr(2);
      else if (!prefix && text.size() > 2 && text.substr(text.size() - 2) == op) rest = text.substr(0, text.size() - 2);
      else continue;
      // What is left must be a single name: "a + b++" leaves "a + b", which is not one, so the
      // statement is refused.
      if (xrt::Symbol* s = nameOf(rest)) {
        auto* b = new IncBlock;
        b->target = s;
        b->up = up;
        b->prefix = prefix;
        return wrap(b);
      }
      return Value();
    }
  }
  // v := a op b, v := a, v += a ...
  size_t assign = text.find(":=");
  // The first ":=" splits the statement. One that stands inside a string or a call leaves
  // something other than a plain name on its left, so the target test refuses it.
  if (assign != std::string_view::npos) {
    xrt::Symbol* target = nameOf(text.substr(0, assign));
    if (!target) return Value();
    std::string_view rhs = text::trim(text.substr(assign + 2));
    auto* b = new AssignBlock;
    Value keep = wrap(b);
    b->target = target;
    b->hasOp = false;
    b->a = simpleOperand(rhs);
    // keep already owns b, so each return below either hands the block out or releases it.
    if (b->a.valid) return keep;
    Split sp;
    // Only + - * are taken after ":="; "x := a < b" splits well but is refused by arithOf.
    if (!splitBinary(rhs, sp) || !arithOf(sp.op, b->op)) return Value();
    b->hasOp = true;
    b->a = simpleOperand(sp.lhs);
    b->b = simpleOperand(sp.rhs);
    return b->a.valid && b->b.valid ? keep : Value();
  }
  Split sp;
  if (!splitBinary(text, sp)) return Value();
  // "v += 2" becomes the same block as "v := v + 2". Other two-character operators ending in "=",
  // such as "<=", go on to the relations.
  if (sp.op.size() == 2 && sp.op[1] == '=' && (sp.op[0] == '+' || sp.op[0] == '-' || sp.op[0] == '*')) {
    xrt::Symbol* target = nameOf(sp.lhs);
    SimpleOperand rhs = simpleOperand(sp.rhs);
    if (!target || !rhs.valid) return Value();
    auto* b = new AssignBlock;
    Value keep = wrap(b);
    b->target = target;
    b->hasOp = true;
    arithOf(sp.op.substr(0, 1), b->op);
    // Making the target the first operand also lets s += t use the in-place string append.
    b->a.name = target;
    b->a.valid = true;
    b->b = rhs;
    return keep;
  }
  Rel rel;
  // A bare "a + b" ends here: it splits, but + is not a relation.
  if (!relOf(sp.op, rel)) return Value();
  SimpleOperand a = simpleOperand(sp.lhs), b = simpleOperand(sp.rhs);
  if (!a.valid || !b.valid) return Value();
  // Turns the operator found at run time into the matching template instance.
  switch (rel) {
    case Rel::Less: return relBlock<Rel::Less>(a, b);
    case Rel::LessEq: return relBlock<Rel::LessEq>(a, b);
    case Rel::Greater: return relBlock<Rel::Greater>(a, b);
    case Rel::GreaterEq: return relBlock<Rel::GreaterEq>(a, b);
    case Rel::Equal: return relBlock<Rel::Equal>(a, b);
    case Rel::ExactEqual: return relBlock<Rel::ExactEqual>(a, b);
    case Rel::NotEqual: return relBlock<Rel::NotEqual>(a, b);
  }
  return Value();
}

}  // namespace vx
