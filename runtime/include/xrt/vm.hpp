// Calls, the call stack and code-block evaluation.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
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
  // The process's call stack: a module object, constant-initialised, so
  // reaching it costs no initialisation check.
  static CallStack& instance() { return stack_; }
  size_t depth() const { return size_; }
  Frame& top() { return frames_[size_ - 1]; }
  // Frame `level` calls above the top (0 = top); nullptr when out of range.
  Frame* at(size_t level);
  // A function's frame: the privates created while it runs are its own.
  void pushCall(Symbol* fn, Args args) {
    if (size_ >= kMaxDepth) [[unlikely]] checkDepth(fn);
    frames_[size_++] = Frame{fn, false, 0, args, memvar::privateCount()};
  }
  // A block frame (PROCNAME "(b)" + owner). A block's privates belong to
  // the frame that runs it: its own base is never read.
  void pushBlock(Symbol* owner, Args args) {
    if (size_ >= kMaxDepth) [[unlikely]] checkDepth(owner);
    frames_[size_++] = Frame{owner, true, 0, args, 0};
  }
  // Pops the top frame and releases the privates it created.
  void pop() {
    Frame& f = frames_[size_ - 1];
    if (!f.isBlock) memvar::releasePrivatesAbove(f.privateBase);
    --size_;
  }
  // pop() of a pushCall() frame.
  void popCall() {
    memvar::releasePrivatesAbove(frames_[size_ - 1].privateBase);
    --size_;
  }
  // pop() of a pushBlock() frame.
  void popBlock() { --size_; }
  // The name PROCNAME(level) reports ("" beyond the stack).
  std::string procName(size_t level);
  int procLine(size_t level);
  // Bound on nesting: deeper calls raise an error instead of overflowing.
  static constexpr size_t kMaxDepth = 20000;
  // Frames the error block may use to report an overflow.
  static constexpr size_t kOverflowMargin = 200;

 private:
  static CallStack stack_;
  // Raises the overflow error when the stack is full.
  void checkDepth(Symbol* fn);
  Frame frames_[kMaxDepth + kOverflowMargin];
  size_t size_ = 0;
  bool overflowing_ = false;  // the overflow error is being raised
};

// Pushes a function's frame for its lifetime (exception safe).
class FrameGuard {
 public:
  FrameGuard(Symbol* fn, Args args) { CallStack::instance().pushCall(fn, args); }
  ~FrameGuard() { CallStack::instance().popCall(); }
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;
};

// Pushes a block frame for its lifetime.
class BlockFrameGuard {
 public:
  BlockFrameGuard(Symbol* owner, Args args) { CallStack::instance().pushBlock(owner, args); }
  ~BlockFrameGuard() { CallStack::instance().popBlock(); }
  BlockFrameGuard(const BlockFrameGuard&) = delete;
  BlockFrameGuard& operator=(const BlockFrameGuard&) = delete;
};

// Names a running code block sees bound to the variables it captured when
// it was made (the LOCALs and STATICs of the procedure that made it). An
// entry holds the cell that is not visible: the captured one while the
// binding is hidden, the displaced one while it is in force; swapping it
// with the name's visible cell switches between the two.
struct BoundName {
  Symbol* sym = nullptr;
  Rc<VarCell> other;
};
struct NameBindings {
  std::vector<BoundName> stack;  // newest last
  static NameBindings current;
};
inline size_t boundNameCount() { return NameBindings::current.stack.size(); }
// Hides the bindings from index `from` on, newest first (a script procedure
// called from a block must not see the block's names), and shows them
// again, oldest first.
void hideBoundNames(size_t from);
void showBoundNames(size_t from);

// Binds each name of `names` to its captured cell for its lifetime.
class BindNames {
 public:
  explicit BindNames(const std::vector<BoundName>& names);
  ~BindNames();
  BindNames(const BindNames&) = delete;
  BindNames& operator=(const BindNames&) = delete;

 private:
  size_t base_;
};

// Runaway recursion ends in BASE/1301 before the machine stack does: code
// that can recurse without pushing a frame checks the stack pointer against
// a floor measured once per thread.
class MachineStack {
 public:
  // Raises BASE/1301 with operation op when little stack is left.
  [[gnu::always_inline]] static void check(std::string_view op) {
    if (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < floor_) [[unlikely]] low(op);
  }
  // The same test without raising.
  [[gnu::always_inline]] static bool isLow() {
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < floor_ && measuredLow();
  }

 private:
  // Measures the floor on first use, then raises if the stack is low.
  [[gnu::noinline]] static void low(std::string_view op);
  [[gnu::noinline]] static bool measuredLow();
  // Lowest address a check may pass at; the maximum until measured.
  static inline thread_local uintptr_t floor_ = UINTPTR_MAX;
};

// Calls the function of sym with args. A symbol without a function raises
// BASE/1001 "Undefined function" (substitutable: the error block's value is
// the call's value).
Value call(Symbol* sym, Args& args);
// call() of a symbol that has a function: its frame, then the function.
inline Value callNative(Symbol* sym, Args& args) {
  FrameGuard frame(sym, args);
  return sym->fn(args);
}
Value call(Symbol* sym, std::initializer_list<Value> args);
Value call(std::string_view name, std::initializer_list<Value> args);

// EVAL(): evaluates a block with the given arguments. A value that is not a
// block raises BASE/1004 "No exported method" with operation "EVAL".
Value evalBlock(const Value& block, Args& args);
Value evalBlock(const Value& block, std::initializer_list<Value> args = {});
// evalBlock() of arguments made for this call alone that stay where they
// are while it runs (EVAL's own): see BlockData::evalDisposable().
Value evalBlockDisposable(const Value& block, Args& args);
// evalBlock() of a block that the caller keeps alive while it runs (AEVAL
// and friends calling one block for every element).
inline Value runBlock(BlockData& b, Args& args);
// evalBlock() with self before the arguments: how an inline method runs.
Value evalMethodBlock(const Value& block, const Value& self, Args& args);

inline Value runBlock(BlockData& b, Args& args) {
  BlockFrameGuard guard(b.owner, args);
  return b.eval(args);
}

// runBlock() of one block for many calls in a row (AEVAL and ASCAN over
// elements), which the caller keeps alive, with arguments made for each
// call alone (BlockData::evalDisposable()): the block frame is pushed at the
// first call and stays until the runner ends, its arguments following each
// call. Nothing but the block runs while the frame stands.
class BlockRunner {
 public:
  explicit BlockRunner(BlockData& b) : b_(b) {}
  ~BlockRunner() {
    if (frame_) CallStack::instance().popBlock();
  }
  BlockRunner(const BlockRunner&) = delete;
  BlockRunner& operator=(const BlockRunner&) = delete;
  Value run(Args& args) {
    if (frame_) [[likely]] {
      frame_->args = args;
    } else {
      CallStack& cs = CallStack::instance();
      cs.pushBlock(b_.owner, args);
      frame_ = &cs.top();
    }
    return b_.evalDisposable(args);
  }

 private:
  BlockData& b_;
  Frame* frame_ = nullptr;  // the block's frame once pushed (frames never move)
};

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
