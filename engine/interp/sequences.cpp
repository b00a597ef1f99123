/*
 * Supplies the blocks that open and close a protected region and that pick up a break value.
 * Opening pushes the recover line on the running activation's stack of sequences and closing pops
 * it, while the state's count of open sequences moves in step.
 */
#include "interp/sequences.hpp"

#include <string>

#include "interp/state.hpp"
#include "xrt/macro.hpp"
#include "xrt/vm.hpp"

namespace vx {

using xrt::Value;

struct SequenceBegin : xrt::BlockData {
  int recoverAt = 0;
  Value eval(xrt::Args&) override {
    InterpState& st = interpState();
    // Without a running activation nothing is registered or counted.
    if (CallFrame* f = st.top()) {
      f->sequences.push_back(recoverAt);
      ++st.nOpenSequences;
    }
    return Value();
  }
};

namespace {

struct SequenceEnd : xrt::BlockData {
  Value eval(xrt::Args&) override {
    InterpState& st = interpState();
    if (CallFrame* f = st.top(); f && !f->sequences.empty()) {
      f->sequences.pop_back();
      --st.nOpenSequences;
    }
    return Value::logical(false);
  }
};

struct RecoverUsing : xrt::BlockData {
  Value assign;  // {|v| target := v}
  Value eval(xrt::Args&) override {
    // The value is moved out and the frame's copy reset, so one break value is assigned only once.
    CallFrame* f = interpState().top();
    Value v = f ? std::move(f->breakValue) : Value();
    if (f) f->breakValue.reset();
    return xrt::evalBlock(assign, {v});
  }
};

template <class T>
Value wrap(T* b) {
  return Value::block(xrt::Rc<xrt::BlockData>(b));
}

}  // namespace

Value sequenceBeginBlock() { return wrap(new SequenceBegin); }

void setRecoverLine(const Value& beginBlock, int line) {
  // The cast is unchecked: beginBlock must come from sequenceBeginBlock. The line is read when the
  // block runs, so it can be set after the block was made.
  if (beginBlock.isBlock()) static_cast<SequenceBegin&>(beginBlock.blk()).recoverAt = line;
}

Value sequenceEndBlock() { return wrap(new SequenceEnd); }

Value recoverUsingBlock(std::string_view target) {
  // For target x the text is {|vx_break_value| x := vx_break_value}; if it does not compile, the
  // result is NIL.
  Value assign = xrt::macro::compile("{|vx_break_value| " + std::string(target) + " := vx_break_value}");
  if (!assign.isBlock()) return Value();
  auto* b = new RecoverUsing;
  Value keep = wrap(b);
  b->assign = std::move(assign);
  return keep;
}

}  // namespace vx
