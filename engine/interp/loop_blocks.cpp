#include "interp/loop_blocks.hpp"

#include "interp/compiler.hpp"
#include "interp/text.hpp"
#include "xrt/ops.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

using xrt::Value;

// A number literal as the macro compiler reads it: digits, at most one
// point, an optional sign.
bool plainNumber(std::string_view s) {
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s = text::trimLeft(s.substr(1));
  bool digit = false, point = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c == '.' && !point) point = true;
    else return false;
  }
  return digit;
}

// A name the macro compiler reads as a variable (NIL is the constant).
bool isNameText(std::string_view s) {
  if (!text::isIdentifier(s)) return false;
  return !(s.size() == 3 && (s[0] & ~0x20) == 'N' && (s[1] & ~0x20) == 'I' && (s[2] & ~0x20) == 'L');
}

// The counter's symbol when text is a name, else null.
xrt::Symbol* counterOf(std::string_view text) {
  text = text::trim(text);
  return isNameText(text) ? xrt::intern(text) : nullptr;
}

// Whether text reads as a name or an integer constant (out: which).
bool operandOf(std::string_view text, LoopOperand& out) {
  text = text::trim(text);
  out = LoopOperand();
  if (isNameText(text)) {
    out.name = xrt::intern(text);
    return true;
  }
  if (!plainNumber(text)) return false;
  // A literal's value cannot change: read once.
  const Value k = xrt::macro::evaluate(text);
  out.value = k.isInteger() ? k.asInteger() : 0;
  return k.isInteger();
}

// A block whose expression reads its names where they stand (no names
// bound to it).
bool directBlock(const Value& block) { return block.isBlock() && xrt::macro::directCode(block.blk()); }

// The test compiled from its text.
class TextTest final : public ForTest {
 public:
  TextTest(xrt::Symbol* counter, LoopOperand end, bool down, Value test) : test_(std::move(test)) {
    direct_ = xrt::macro::directCode(test_.blk());
    counter_ = counter;
    end_ = end;
    down_ = down;
  }
  Value eval(xrt::Args& args) override { return test_.blk().eval(args); }

 private:
  Value test_;
};

// A FOR's variable, end or step: its compiled expression.
struct CompiledOperand {
  Value block;
  Value get() const {
    xrt::Args none;
    return block.blk().eval(none);
  }
};

bool compileOperand(std::string_view text, CompiledOperand& out) {
  out.block = compileStatement(text);
  return out.block.isBlock();
}

// The end value first, then the step, whose sign decides the test.
class StepSignTest final : public ForTest {
 public:
  bool compile(std::string_view var, std::string_view end, std::string_view step) {
    if (!compileOperand(var, varCode_) || !compileOperand(end, endCode_) || !compileOperand(step, stepCode_))
      return false;
    fixedStep_ = false;
    // Names read in place only where their blocks read them so.
    LoopOperand e, s;
    if (directBlock(varCode_.block) && operandOf(end, e) && (!e.name || directBlock(endCode_.block)) &&
        operandOf(step, s) && (!s.name || directBlock(stepCode_.block))) {
      counter_ = counterOf(var);
      end_ = e;
      step_ = s;
    }
    return true;
  }
  Value eval(xrt::Args&) override {
    Value e = endCode_.get();
    Value s = stepCode_.get();
    bool down;
    if (s.isInteger()) [[likely]] {
      down = s.asInteger() < 0;
    } else {
      Value below = xrt::ops::less(s, Value::integer(0));
      down = below.isLogical() && below.asLogical();
    }
    Value v = varCode_.get();
    // Integers compared directly; anything else as the operators compare.
    if (v.isInteger() && e.isInteger()) [[likely]]
      return Value::logical(down ? v.asInteger() >= e.asInteger() : v.asInteger() <= e.asInteger());
    return down ? xrt::ops::greaterEqual(v, e) : xrt::ops::lessEqual(v, e);
  }

 private:
  CompiledOperand varCode_, endCode_, stepCode_;
};

// The step compiled from its text.
class TextStep final : public ForStep {
 public:
  TextStep(xrt::Symbol* counter, LoopOperand step, Value code) : code_(std::move(code)) {
    direct_ = xrt::macro::directCode(code_.blk());
    counter_ = counter;
    step_ = step;
  }
  Value eval(xrt::Args& args) override { return code_.blk().eval(args); }

 private:
  Value code_;
};

}  // namespace

Value forTestBlock(std::string_view var, std::string_view end, bool down, Value test) {
  xrt::Symbol* counter = counterOf(var);
  LoopOperand e;
  if (!directBlock(test) || !counter || !operandOf(end, e)) return test;
  return Value::block(xrt::Rc<xrt::BlockData>(new TextTest(counter, e, down, std::move(test))));
}

Value forConditionBlock(std::string_view var, std::string_view end, std::string_view step) {
  auto* b = new StepSignTest;
  xrt::Rc<xrt::BlockData> keep(b);
  if (!b->compile(var, end, step)) return Value();
  return Value::block(keep);
}

Value forStepBlock(std::string_view var, std::string_view step, bool minus, Value code) {
  xrt::Symbol* counter = counterOf(var);
  LoopOperand s;
  if (!directBlock(code) || !counter || !operandOf(step, s)) return code;
  if (minus) {
    // A literal: at most the largest integer, so its negative is one too.
    if (s.name) return code;
    s.value = -s.value;
  }
  return Value::block(xrt::Rc<xrt::BlockData>(new TextStep(counter, s, std::move(code))));
}

}  // namespace vx
