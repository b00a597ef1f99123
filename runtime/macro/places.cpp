// Places a macro text reads and assigns: variables and fields (fields
// first for undeclared names), aliases, array elements, message sends.
#include "places.hpp"

#include <string>

#include "internal.hpp"
#include "lexer.hpp"
#include "xrt/error.hpp"
#include "xrt/memvar.hpp"
#include "xrt/object.hpp"
#include "xrt/ops.hpp"
#include "xrt/vm.hpp"

namespace xrt::macro {

// Resolves the place a macro text names, then reads or assigns it. bind() must run first: it
// follows macros until it reaches an assignable node and evaluates the container, index or alias
// into the Target. get() and set() then work from that Target, so a read followed by a write does
// not evaluate those parts twice. Errors sent through raiseFixed() do not return, while argError()
// and missingField() can hand back a substitute value that stands for the result.
[[noreturn]] void raiseFixed(int genCode, int subCode, const char* op, Value args) {
  ErrorInfo e;
  e.genCode = genCode;
  e.subCode = subCode;
  e.operation = op;
  e.args = std::move(args);
  raiseNoRecovery(std::move(e));
}

// Each Retry asks the field hook again with a higher try count; another recovery ends the loop
// with its value.
Value missingField(Symbol* s) {
  for (int tries = 1;; ++tries) {
    auto& h = memvar::fieldHooks();
    Value out;
    if (h.get && h.get(s, out)) return out;
    Recovered r = memvar::raiseMissing(s, tries);
    if (r.how != Recovery::Retry) return r.value;
  }
}

static bool isMemvarAlias(std::string_view a) { return a == "M" || a == "MEMVAR"; }

[[noreturn]] static void noAlias(std::string_view alias) {
  ErrorInfo e;
  e.genCode = EG_NOALIAS;
  e.subCode = 1002;
  e.operation = std::string(alias);
  raiseNoRecovery(std::move(e));
}

// The comparison is case-sensitive, so computed aliases are put in upper case first, by
// aliasText() or bind().
Value readAlias(const std::string& alias, Symbol* s) {
  if (isMemvarAlias(alias)) return memvar::get(s);
  if (alias == "FIELD" || alias == "_FIELD") return missingField(s);
  auto& h = memvar::fieldHooks();
  Value out;
  if (h.getAlias && h.getAlias(alias, s, out)) return out;
  noAlias(alias);
}

void writeAlias(const std::string& alias, Symbol* s, Value v) {
  if (isMemvarAlias(alias)) return memvar::put(s, std::move(v));
  auto& h = memvar::fieldHooks();
  if (alias == "FIELD" || alias == "_FIELD") {
    // A missing or refusing hook ends in an error with no retry, unlike the read in
    // missingField().
    if (h.put && h.put(s, v)) return;
    // No such field in the selected area.
    ErrorInfo e;
    e.genCode = EG_NOVAR;
    e.subCode = 1003;
    e.operation = s->name;
    raiseNoRecovery(std::move(e));
  } else if (h.putAlias && h.putAlias(alias, s, v)) {
    return;
  }
  noAlias(alias);
}

std::string aliasText(const Value& v) {
  if (v.isString()) return upper(v.view());
  if (v.isNumber()) return std::to_string(v.toInt());
  Value sub = argError(1065, "->", argsOf(v));
  return sub.isString() ? upper(sub.view()) : std::string();
}

Value arrayGet(const Value& a0, const Value& i0) {
  const Value& a = a0.deref();
  const Value& i = i0.deref();
  if (!a.isArray()) raiseFixed(EG_ARG, 1068, "array access", argsOf(a, i));
  // A non-array raises for good, but for a non-numeric index the error's answer stands as the
  // element.
  if (!i.isNumber()) return argError(1068, "array access", argsOf(a, i));
  int64_t n = i.toInt();
  auto& items = a.items();
  // Indexes are 1-based: with 3 items, 1 to 3 pass and 0 or 4 raise. Testing n < 1 first keeps a
  // negative from turning into a huge unsigned value.
  if (n < 1 || static_cast<uint64_t>(n) > items.size()) raiseFixed(EG_BOUND, 1132, "array access", argsOf(a, i));
  return items[static_cast<size_t>(n - 1)];
}

void arraySet(const Value& a0, const Value& i0, Value v) {
  const Value& a = a0.deref();
  const Value& i = i0.deref();
  if (!a.isArray() || !i.isNumber()) raiseFixed(EG_ARG, 1069, "array assign", argsOf(i));
  int64_t n = i.toInt();
  auto& items = a.mutableItems();
  if (n < 1 || static_cast<uint64_t>(n) > items.size()) raiseFixed(EG_BOUND, 1133, "array assign", argsOf(i));
  items[static_cast<size_t>(n - 1)] = std::move(v);
}



void bind(Target& t, uint32_t node, Ctx& c, Symbol* setter) {
  t.prog = c.prog;
  t.node = node;
  t.ctx = c;
  t.setter = setter;
  for (int hops = 0;; ++hops) {
    const Node& n = t.prog->node(t.node);
    switch (n.op) {
      case Op::Macro:
      case Op::MacroExpr: {
        // Stops a text that expands to itself, such as a variable b holding "&b", from looping
        // forever.
        if (hops > 64) tooDeep("&");
        Value sub;
        std::string text;
        Rc<Program> p = macroProgram(n, t.ctx, &sub, &text);
        if (!p) {
          // From here get() and set() both return the substitute in key, and set() stores nothing.
          t.dead = true;
          t.key = std::move(sub);
          return;
        }
        const Node& root = p->node(p->root);
        if (root.kidCount != 1) raiseFixed(EG_SYNTAX, 1449, "&", argsOf(Value::string(text)));
        uint32_t item = p->kid(root, 0);
        Op op = p->node(item).op;
        if (op == Op::Const || op == Op::List || op == Op::Call) raiseFixed(EG_SYNTAX, 1449, "&", argsOf(Value::string(text)));
        // prog is a raw pointer, so keep holds the reference that keeps its nodes alive. On a
        // later hop this may free the previous program, so n must not be used after it.
        t.keep = p;
        t.prog = p.get();
        t.node = item;
        // The expanded text gets no parameter slots or captured cells from the enclosing block.
        t.ctx = Ctx{p.get(), nullptr, nullptr};
        // The old setter belonged to the outer node; a send found in the text builds its own.
        t.setter = nullptr;
        continue;
      }
      case Op::Index:
        t.container = eval(t.prog->kid(n, 0), t.ctx);
        t.key = eval(t.prog->kid(n, 1), t.ctx);
        return;
      case Op::Send:
        t.container = eval(t.prog->kid(n, 0), t.ctx);
        // Assigning obj:total sends _total.
        if (!t.setter) t.setter = intern("_" + n.sym->name);
        return;
      case Op::AliasField:
        t.alias = n.k.str();
        return;
      case Op::AliasExpr: {
        const Node& a = t.prog->node(t.prog->kid(n, 0));
        if (a.op == Op::Macro && a.slot == 1) {
          Value sub;
          if (!macroText(a, t.alias, sub)) t.alias.clear();
          t.alias = upper(t.alias);
        } else {
          t.alias = aliasText(eval(t.prog->kid(n, 0), t.ctx));
        }
        return;
      }
      case Op::Name: case Op::Memvar: case Op::Field: case Op::Param: case Op::Upvalue:
        return;
      default:
        raiseFixed(EG_SYNTAX, 1449, "&", argsOf(Value::string(t.prog->text)));
    }
  }
}

Value get(Target& t) {
  if (t.dead) return t.key;
  const Node& n = t.prog->node(t.node);
  switch (n.op) {
    case Op::Name: return readName(n.sym);
    case Op::Memvar: return memvar::get(n.sym);
    case Op::Field: return missingField(n.sym);
    case Op::AliasField:
    case Op::AliasExpr: return readAlias(t.alias, n.sym);
    case Op::Param: return t.ctx.slots[n.slot].deref();
    case Op::Upvalue: return t.ctx.blk->captured[static_cast<size_t>(n.slot)]->v;
    case Op::Index: return arrayGet(t.container, t.key);
    case Op::Send: {
      Args none;
      return send(t.container, n.sym, none);
    }
    default: return Value();
  }
}

Value set(Target& t, Value v) {
  if (t.dead) return t.key;
  const Node& n = t.prog->node(t.node);
  switch (n.op) {
    case Op::Name: writeName(n.sym, v); return v;
    case Op::Memvar: memvar::put(n.sym, v); return v;
    // Going through writeAlias() makes an unknown field an error, where writeName() would fall
    // back to a memory variable.
    case Op::Field: writeAlias("FIELD", n.sym, v); return v;
    case Op::AliasField:
    case Op::AliasExpr: writeAlias(t.alias, n.sym, v); return v;
    case Op::Param: {
      Value& slot = t.ctx.slots[n.slot];
      // A by-reference parameter is written through its cell, so the caller's variable changes;
      // overwriting the slot would cut that link.
      if (slot.isRef()) slot.cell().v = v;
      else slot = v;
      return v;
    }
    case Op::Upvalue: t.ctx.blk->captured[static_cast<size_t>(n.slot)]->v = v; return v;
    case Op::Index: arraySet(t.container, t.key, v); return v;
    case Op::Send: {
      Value arg[1] = {std::move(v)};
      Args a(arg, 1);
      return send(t.container, t.setter, a);
    }
    default: return v;
  }
}

}  // namespace xrt::macro
