#include "interp/loop_blocks.hpp"

#include "interp/text.hpp"
#include "xrt/macro.hpp"
#include "xrt/memvar.hpp"
#include "xrt/ops.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

using xrt::Value;

// A name, read as the expression evaluator reads it: a field of the
// current work area first, then the memory variable.
Value readName(xrt::Symbol* s) {
  auto& h = xrt::memvar::fieldHooks();
  if (h.get) {
    Value out;
    if (h.get(s, out)) return out;
  }
  if (s->memvar) return s->memvar->v;
  return xrt::memvar::get(s);
}

void writeName(xrt::Symbol* s, Value v) {
  auto& h = xrt::memvar::fieldHooks();
  if (h.put && h.put(s, v)) return;
  xrt::memvar::put(s, std::move(v));
}

bool isNumberText(std::string_view s) {
  if (!s.empty() && s[0] == '-') s = s.substr(1);
  bool digit = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != '.') return false;
  }
  return digit && s.front() != '.' && s.back() != '.';
}

// A number literal or a variable name.
struct Operand {
  Value constant;
  xrt::Symbol* name = nullptr;
  bool valid = false;
  Value get() const { return name ? readName(name) : constant; }
};

Operand operandOf(std::string_view text) {
  Operand o;
  text = text::trim(text);
  if (text::isIdentifier(text)) {
    std::string upperText = xrt::upper(text);
    if (upperText == "NIL") return o;
    o.name = xrt::intern(text);
    o.valid = true;
  } else if (isNumberText(text)) {
    o.constant = xrt::macro::evaluate(text);  // the literal's own width and decimals
    o.valid = o.constant.isNumber();
  }
  return o;
}

struct ConditionBlock : xrt::BlockData {
  xrt::Symbol* var;
  Operand end, step;
  int direction;  // 1 up, -1 down, 0 by the sign of step
  Value eval(xrt::Args&) override {
    Value v = readName(var);
    Value e = end.get();
    bool down = direction < 0;
    if (direction == 0) {
      Value s = step.get();
      Value less = xrt::ops::less(s, Value::integer(0));
      down = less.isLogical() && less.asLogical();
    }
    return down ? xrt::ops::greaterEqual(v, e) : xrt::ops::lessEqual(v, e);
  }
};

struct StepBlock : xrt::BlockData {
  xrt::Symbol* var;
  Operand step;
  Value eval(xrt::Args&) override {
    Value r = xrt::ops::plus(readName(var), step.get());
    writeName(var, r);
    return r;
  }
};

}  // namespace

Value forConditionBlock(std::string_view var, std::string_view end, std::string_view step) {
  var = text::trim(var);
  if (!text::isIdentifier(var)) return Value();
  Operand e = operandOf(end), s = operandOf(step);
  if (!e.valid || !s.valid) return Value();
  auto* b = new ConditionBlock;
  xrt::Rc<xrt::BlockData> keep(b);
  b->var = xrt::intern(var);
  b->end = e;
  b->step = s;
  b->direction = s.name ? 0 : (s.constant.asDouble() < 0 ? -1 : 1);
  return Value::block(keep);
}

Value forStepBlock(std::string_view var, std::string_view step) {
  var = text::trim(var);
  if (!text::isIdentifier(var)) return Value();
  Operand s = operandOf(step);
  if (!s.valid) return Value();
  auto* b = new StepBlock;
  xrt::Rc<xrt::BlockData> keep(b);
  b->var = xrt::intern(var);
  b->step = s;
  return Value::block(keep);
}

}  // namespace vx
