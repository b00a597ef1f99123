#include "interp/loop_blocks.hpp"

#include "interp/compiler.hpp"
#include "interp/text.hpp"
#include "xrt/ops.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

using xrt::Value;

// A FOR's variable, end or step: its compiled expression.
struct LoopOperand {
  Value block;
  Value get() const {
    xrt::Args none;
    return block.blk().eval(none);
  }
};

bool loopOperand(std::string_view text, LoopOperand& out) {
  out.block = compileStatement(text);
  return out.block.isBlock();
}

// The end value first, then the step, whose sign decides the test.
struct ConditionBlock : xrt::BlockData {
  LoopOperand var, end, step;
  Value eval(xrt::Args&) override {
    Value e = end.get();
    Value s = step.get();
    bool down;
    if (s.isInteger()) [[likely]] {
      down = s.asInteger() < 0;
    } else {
      Value below = xrt::ops::less(s, Value::integer(0));
      down = below.isLogical() && below.asLogical();
    }
    Value v = var.get();
    // Integers compared directly; anything else as the operators compare.
    if (v.isInteger() && e.isInteger()) [[likely]]
      return Value::logical(down ? v.asInteger() >= e.asInteger() : v.asInteger() <= e.asInteger());
    return down ? xrt::ops::greaterEqual(v, e) : xrt::ops::lessEqual(v, e);
  }
};

}  // namespace

Value forConditionBlock(std::string_view var, std::string_view end, std::string_view step) {
  auto* b = new ConditionBlock;
  xrt::Rc<xrt::BlockData> keep(b);
  if (!loopOperand(var, b->var) || !loopOperand(end, b->end) || !loopOperand(step, b->step)) return Value();
  return Value::block(keep);
}

}  // namespace vx
