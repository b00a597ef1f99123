// Calls, the call stack and code-block evaluation.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "xrt/memvar.hpp"
#include "xrt/symbol.hpp"

namespace xrt {

// One activation: a native function, a code block or a host frame.
struct Frame {
  Symbol* fn = nullptr;     // function symbol (for a block: its owner)
  bool isBlock = false;     // PROCNAME shows "(b)" + owner name
  int line = 0;             // PROCLINE
  Args args;                // PCOUNT(), HB_APARAMS()
  size_t privateBase = 0;   // private variables above this belong to the frame
};

class CallStack {
 public:
  static CallStack& instance() {
    static CallStack s;
    return s;
  }
  size_t depth() const { return frames_.size(); }
  Frame& top() { return frames_.back(); }
  // Frame `level` calls above the top (0 = top); nullptr when out of range.
  Frame* at(size_t level);
  void push(Symbol* fn, Args args, bool isBlock) {
    if (frames_.size() >= kMaxDepth) [[unlikely]] checkDepth(fn);
    frames_.push_back(Frame{fn, isBlock, 0, args, memvar::privateCount()});
  }
  // Pops the top frame and releases the privates it created.
  void pop() {
    Frame& f = frames_.back();
    // A block's privates belong to the frame that runs it.
    if (!f.isBlock) memvar::releasePrivatesAbove(f.privateBase);
    frames_.pop_back();
  }
  // The name PROCNAME(level) reports ("" beyond the stack).
  std::string procName(size_t level);
  int procLine(size_t level);
  // Bound on nesting: deeper calls raise an error instead of overflowing.
  static constexpr size_t kMaxDepth = 4000;
  // Frames the error block may use to report an overflow.
  static constexpr size_t kOverflowMargin = 200;

 private:
  // Raises the overflow error when the stack is full.
  void checkDepth(Symbol* fn);
  std::vector<Frame> frames_;
  bool overflowing_ = false;  // the overflow error is being raised
};

// Pushes a frame for its lifetime (exception safe).
class FrameGuard {
 public:
  FrameGuard(Symbol* fn, Args args, bool isBlock = false) { CallStack::instance().push(fn, args, isBlock); }
  ~FrameGuard() { CallStack::instance().pop(); }
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;
};

// Calls the function of sym with args. A symbol without a function raises
// BASE/1001 "Undefined function" (substitutable: the error block's value is
// the call's value).
Value call(Symbol* sym, Args& args);
Value call(Symbol* sym, std::initializer_list<Value> args);
Value call(std::string_view name, std::initializer_list<Value> args);

// EVAL(): evaluates a block with the given arguments. A value that is not a
// block raises BASE/1004 "No exported method" with operation "EVAL".
Value evalBlock(const Value& block, Args& args);
Value evalBlock(const Value& block, std::initializer_list<Value> args = {});
// evalBlock() with self before the arguments: how an inline method runs.
Value evalMethodBlock(const Value& block, const Value& self, Args& args);

// A code block implemented in C++.
template <class F>
struct NativeBlock : BlockData {
  F f;
  explicit NativeBlock(F fn) : f(std::move(fn)) {}
  Value eval(Args& args) override { return f(args); }
};
template <class F>
Value nativeBlock(F f) { return Value::block(Rc<BlockData>(new NativeBlock<F>(std::move(f)))); }

// Owned argument storage for calls made from C++.
class ArgList {
 public:
  ArgList() = default;
  ArgList(std::initializer_list<Value> v) : v_(v) {}
  void push(Value v) { v_.push_back(std::move(v)); }
  Args args() { return Args(v_.data(), static_cast<int>(v_.size())); }
  std::vector<Value>& values() { return v_; }
 private:
  std::vector<Value> v_;
};

}  // namespace xrt
