#include "xrt/vm.hpp"

#include <new>

#include "xrt/error.hpp"
#include "xrt/memvar.hpp"

namespace xrt {

Frame* CallStack::at(size_t level) {
  if (level >= frames_.size()) return nullptr;
  return &frames_[frames_.size() - 1 - level];
}

void CallStack::checkDepth(Symbol* fn) {
  if (frames_.size() >= kMaxDepth + (overflowing_ ? kOverflowMargin : 0)) {
    // The error block runs above the limit; if it overflows too, give up.
    if (overflowing_) throw Unrecoverable(1301, "Stack overflow");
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

Value call(Symbol* sym, Args& args) {
  if (!sym->fn) {
    if (CallResolver resolve = callResolver()) {
      const Value& block = errorBlock();
      Value result;
      if (block.isBlock() && resolve(block.blk(), sym, args, result)) return result;
    }
    ErrorInfo e;
    e.genCode = EG_NOFUNC;
    e.subCode = 1001;
    e.operationValue = sym->nameValue();
    e.args = args.toArray();
    e.canSubstitute = true;
    return raise(e).value;
  }
  FrameGuard guard(sym, args);
  return sym->fn(args);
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
  FrameGuard guard(owner, a, true);
  return eval(a);
}

Value evalBlock(const Value& block, Args& args) {
  const Value& b = block.deref();
  if (!b.isBlock()) return notABlock(b);
  Rc<BlockData> keep = b.blockRc();
  FrameGuard guard(keep->owner, args, true);
  return keep->eval(args);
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
