#include "interp/loop_blocks.hpp"

#include "interp/simple_blocks.hpp"
#include "interp/text.hpp"
#include "xrt/ops.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

using xrt::Value;

struct ConditionBlock : xrt::BlockData {
  xrt::Symbol* var = nullptr;
  SimpleOperand end, step;
  Value eval(xrt::Args&) override {
    Value v = readName(var);
    Value e = end.get();
    Value below = xrt::ops::less(step.get(), Value::integer(0));
    bool down = below.isLogical() && below.asLogical();
    return down ? xrt::ops::greaterEqual(v, e) : xrt::ops::lessEqual(v, e);
  }
};

}  // namespace

Value forConditionBlock(std::string_view var, std::string_view end, std::string_view step) {
  SimpleOperand v = simpleOperand(var);
  if (!v.valid || !v.name) return Value();
  SimpleOperand e = simpleOperand(end), s = simpleOperand(step);
  if (!e.valid || !s.valid) return Value();
  auto* b = new ConditionBlock;
  xrt::Rc<xrt::BlockData> keep(b);
  b->var = v.name;
  b->end = e;
  b->step = s;
  return Value::block(keep);
}

}  // namespace vx
