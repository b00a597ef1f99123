// The control lines of a FOR loop: its condition and its step. Each is a
// block that runs as the language defines; each also has an integer form
// that the executor runs in place of the block while the counter and the
// operands it reads are integers that can be read without evaluating
// anything (a number constant, or a name whose visible variable no field
// stands for), so that the outcome is the one the block would give.
#pragma once

#include <cstdint>
#include <string_view>

#include "xrt/macro.hpp"
#include "xrt/memvar.hpp"
#include "xrt/value.hpp"

namespace vx {

// A name's variable as it reads without an evaluation: null when there is
// none (reading it raises an error) or a field of the current work area
// stands for the name.
inline xrt::Value* cellOf(xrt::Symbol* sym) {
  xrt::VarCell* c = sym->memvar.get();
  return c && (!xrt::memvar::fieldHooksInstalled.get || c->lexical) ? &c->v : nullptr;
}

// An operand of a control line that reads without an evaluation: an
// integer constant, or a name.
struct LoopOperand {
  xrt::Symbol* name = nullptr;  // null: the constant
  int64_t value = 0;
  // The operand's value when it is an integer read in place.
  bool read(int64_t& out) const {
    if (!name) {
      out = value;
      return true;
    }
    const xrt::Value* v = cellOf(name);
    if (!v || !v->isInteger()) return false;
    out = v->asInteger();
    return true;
  }
};

class ForStep;

// The condition: var <= end, or var >= end when the step is below zero.
// With a number literal as the step the direction is fixed and the test is
// the compiled text; otherwise the block reads the end value, then the
// step, then the counter, each time round.
class ForTest : public xrt::BlockData {
 public:
  // Whether quick() can give the outcome: the counter is a name, the end
  // (and a step in a variable) a name or an integer constant.
  bool quickable() const { return counter_ != nullptr; }
  // 1 or 0: the test's outcome, when every operand reads as an integer;
  // -1 when the block must run.
  int quick() const {
    const xrt::Value* v = cellOf(counter_);
    if (!v || !v->isInteger()) return -1;
    return outcome(v->asInteger());
  }
  // The compiled test's expression, run without the block (empty when the
  // step is not a literal).
  const xrt::macro::DirectCode& direct() const { return direct_; }

 protected:
  // quick() for a counter known to hold the integer n.
  [[gnu::always_inline]] int outcome(int64_t n) const {
    int64_t end;
    if (!end_.read(end)) return -1;
    bool down = down_;
    if (!fixedStep_) {
      int64_t step;
      if (!step_.read(step)) return -1;
      down = step < 0;
    }
    return down ? n >= end : n <= end;
  }
  friend int stepAndTest(const ForStep& step, const ForTest& test);

  xrt::Symbol* counter_ = nullptr;
  LoopOperand end_, step_;
  bool fixedStep_ = true;
  bool down_ = false;
  xrt::macro::DirectCode direct_;
};

// The step: var := var + step (var - step for a negative literal, held as
// the negative constant), the compiled text, made when the counter is a
// name and the step a name or an integer constant.
class ForStep : public xrt::BlockData {
 public:
  // Adds the step to an integer counter in its own cell; false (nothing
  // done) when the block must run: an operand is not an integer read in
  // place, or the sum leaves the integers.
  bool quick() const { return advance() != nullptr; }
  const xrt::macro::DirectCode& direct() const { return direct_; }

 protected:
  // quick(), giving the counter's cell when it stepped.
  [[gnu::always_inline]] xrt::Value* advance() const {
    xrt::Value* a = cellOf(counter_);
    int64_t b, r;
    if (!a || !a->isInteger() || !step_.read(b) || __builtin_add_overflow(a->asInteger(), b, &r)) return nullptr;
    *a = xrt::Value::integer(r);
    return a;
  }
  friend int stepAndTest(const ForStep& step, const ForTest& test);

  xrt::Symbol* counter_ = nullptr;
  LoopOperand step_;
  xrt::macro::DirectCode direct_;
};

// A loop's step, then its test: 1 or 0 the test's outcome after the step;
// -1 when the step must run as its block (nothing done); -2 when it was
// made and the test must run as its block.
inline int stepAndTest(const ForStep& step, const ForTest& test) {
  const xrt::Value* counter = step.advance();
  if (!counter) return -1;
  const int passed = step.counter_ == test.counter_ ? test.outcome(counter->asInteger()) : test.quick();
  return passed < 0 ? -2 : passed;
}

// The condition line of a FOR whose step is a number literal: test is the
// compiled "var <= end" (">=" when down), returned as it is when quick()
// could not stand for it.
xrt::Value forTestBlock(std::string_view var, std::string_view end, bool down, xrt::Value test);
// The condition line of a FOR whose step is not a number literal, or NIL
// when one of the texts does not compile (reported).
xrt::Value forConditionBlock(std::string_view var, std::string_view end, std::string_view step);
// The step line: code is the compiled "var := var + step" ("- step" when
// minus), returned as it is when quick() could not stand for it.
xrt::Value forStepBlock(std::string_view var, std::string_view step, bool minus, xrt::Value code);

}  // namespace vx
