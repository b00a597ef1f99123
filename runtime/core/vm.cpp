/*
 * Runs functions and blocks and limits how deep calls may nest. A symbol's call goes to its native
 * function, else to the resolver, else to an error whose answer stands in for the result; a block
 * is kept alive while it is evaluated. One limit counts call frames and another watches the
 * machine stack, and both end in raiseStackOverflow, which throws. Name bindings swap values with
 * their symbols, so they must be undone in reverse order.
 */
#include "xrt/vm.hpp"

#include <pthread.h>

#include <algorithm>
#include <new>

#include "xrt/error.hpp"
#include "xrt/memvar.hpp"

namespace xrt {

constinit CallStack CallStack::stack_;

Frame* CallStack::at(size_t level) {
  if (level >= size_) return nullptr;
  // Level 0 is the newest frame: with three frames, level 0 reads frames_[2] and level 2 reads
  // frames_[0].
  return &frames_[size_ - 1 - level];
}

void CallStack::checkDepth(Symbol* fn) {
  if (size_ >= kMaxDepth + (overflowing_ ? kOverflowMargin : 0)) {
    // The error block runs above the limit; if it overflows too, give up.
    if (overflowing_) throw Unrecoverable(1301, "Stack overflow");
    // raiseStackOverflow leaves only by an exception, so a destructor clears the flag; left set,
    // it would turn the next overflow into Unrecoverable.
    struct Raising {
      bool& flag;
      ~Raising() { flag = false; }
    } raising{overflowing_};
    overflowing_ = true;
    raiseStackOverflow(fn ? std::string_view(fn->name) : std::string_view());
  }
}

std::string CallStack::procName(size_t level) {
  Frame* f = at(level);
  if (!f) return {};
  std::string name = f->fn ? f->fn->name : std::string();
  return f->isBlock ? "(b)" + name : name;
}

int CallStack::procLine(size_t level) {
  Frame* f = at(level);
  return f ? f->line : 0;
}

namespace {

// The thread's stack end plus room for raising the error and running the
// error block; 3 MB below the caller when the stack cannot be read.
uintptr_t measureStackFloor() {
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  uintptr_t floor = here > (uintptr_t{3} << 20) ? here - (uintptr_t{3} << 20) : 1;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* low = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &low, &size) == 0 && low && size) {
      // A quarter of the stack, but at least 1 MB, or half of a small one: 8 MB reserves 2 MB, 2
      // MB reserves 1 MB, 1 MB reserves 512 KB.
      size_t margin = std::max(size / 4, std::min<size_t>(size_t{1} << 20, size / 2));
      uintptr_t limit = reinterpret_cast<uintptr_t>(low) + margin;
      // A limit at or above the current frame would report overflow at once, so the fallback
      // stays.
      if (limit < here) floor = limit;
    }
    pthread_attr_destroy(&attr);
  }
  return floor;
}

}  // namespace

bool MachineStack::measuredLow() {
  // UINTPTR_MAX means not measured yet; later calls only compare.
  if (floor_ == UINTPTR_MAX) floor_ = measureStackFloor();
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < floor_;
}

void MachineStack::low(std::string_view op) {
  if (measuredLow()) raiseStackOverflow(op);
}

constinit NameBindings NameBindings::current;

void hideBoundNames(size_t from) {
  auto& st = NameBindings::current.stack;
  // Newest first, because a symbol may be bound twice: with A, then B, then C bound, the swaps
  // bring back B and then A. showBoundNames runs oldest first to redo them.
  for (size_t i = st.size(); i-- > from;) std::swap(st[i].sym->memvar, st[i].other);
}

void showBoundNames(size_t from) {
  auto& st = NameBindings::current.stack;
  for (size_t i = from; i < st.size(); ++i) std::swap(st[i].sym->memvar, st[i].other);
}

BindNames::BindNames(const std::vector<BoundName>& names) : base_(boundNameCount()) {
  auto& st = NameBindings::current.stack;
  for (const BoundName& n : names) {
    st.push_back(n);
    // After the swap the stack entry holds the value the symbol had before, which the destructor
    // swaps back.
    std::swap(n.sym->memvar, st.back().other);
  }
}

BindNames::~BindNames() {
  auto& st = NameBindings::current.stack;
  while (st.size() > base_) {
    std::swap(st.back().sym->memvar, st.back().other);
    st.pop_back();
  }
}

Value call(Symbol* sym, Args& args) {
  if (!sym->fn) {
    if (const CallResolver& resolver = callResolver(); resolver.call) {
      Value result;
      // A false return means the resolver did not handle the call, and the error below is raised.
      if (resolver.call(sym, args, result)) return result;
    }
    ErrorInfo e;
    e.genCode = EG_NOFUNC;
    e.subCode = 1001;
    e.operationValue = sym->nameValue();
    e.args = args.toArray();
    e.canSubstitute = true;
    return raise(e).value;
  }
  return callNative(sym, args);
}

Value call(Symbol* sym, std::initializer_list<Value> list) {
  ArgList a(list);
  Args args = a.args();
  return call(sym, args);
}

Value call(std::string_view name, std::initializer_list<Value> list) { return call(intern(name), list); }

namespace {

Value notABlock(const Value& b) {
  ErrorInfo e;
  e.genCode = EG_NOMETHOD;
  e.subCode = 1004;
  e.operation = "EVAL";
  std::vector<Value> items{b};
  e.args = Value::array(std::move(items));
  e.canSubstitute = true;
  return raiseSubstitute(std::move(e));
}

// Self and the arguments of an inline method, on the machine stack when few.
class SelfArgs {
 public:
  SelfArgs(const Value& self, Args& args) : n_(args.count() + 1) {
    // Self takes one of the four inline places, so up to three arguments avoid the heap.
    if (n_ > kInline) {
      heap_.resize(static_cast<size_t>(n_));
      base_ = heap_.data();
      base_[0] = self;
      for (int i = 1; i < n_; ++i) base_[i] = args.raw(i - 1);
      return;
    }
    base_ = reinterpret_cast<Value*>(inline_);
    new (&base_[0]) Value(self);
    for (int i = 1; i < n_; ++i) new (&base_[i]) Value(args.raw(i - 1));
  }
  ~SelfArgs() {
    // Inline values were made by placement new and need explicit destruction; the vector destroys
    // its own.
    if (n_ <= kInline)
      for (int i = 0; i < n_; ++i) base_[i].~Value();
  }
  SelfArgs(const SelfArgs&) = delete;
  SelfArgs& operator=(const SelfArgs&) = delete;
  Args args() { return Args(base_, n_); }

 private:
  static constexpr int kInline = 4;
  int n_;
  Value* base_;
  alignas(Value) unsigned char inline_[kInline * sizeof(Value)];
  std::vector<Value> heap_;
};

}  // namespace

Value BlockData::evalMethod(const Value& self, Args& args) {
  SelfArgs all(self, args);
  Args a = all.args();
  BlockFrameGuard guard(owner, a);
  return eval(a);
}

Value BlockData::evalDisposable(Args& args) { return eval(args); }

Value evalBlock(const Value& block, Args& args) {
  const Value& b = block.deref();
  if (!b.isBlock()) return notABlock(b);
  // Holds a reference of its own, so the block survives code that overwrites the variable it came
  // from.
  Rc<BlockData> keep = b.blockRc();
  return runBlock(*keep, args);
}

Value evalBlockDisposable(const Value& block, Args& args) {
  const Value& b = block.deref();
  if (!b.isBlock()) return notABlock(b);
  Rc<BlockData> keep = b.blockRc();
  BlockFrameGuard guard(keep->owner, args);
  return keep->evalDisposable(args);
}

Value evalMethodBlock(const Value& block, const Value& self, Args& args) {
  const Value& b = block.deref();
  if (!b.isBlock()) return notABlock(b);
  Rc<BlockData> keep = b.blockRc();
  return keep->evalMethod(self, args);
}

Value evalBlock(const Value& block, std::initializer_list<Value> list) {
  ArgList a(list);
  Args args = a.args();
  return evalBlock(block, args);
}

}  // namespace xrt
