// Dynamic symbols and native functions.
//
// One process-wide table maps upper-case names to symbols. A symbol holds the
// function of that name (if any) and the memory variable of that name (if
// any), so compiled code resolves a name once and then reaches both directly.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "xrt/value.hpp"

namespace xrt {

// Arguments of a native call: a window on the evaluation stack.
class Args {
 public:
  Args() = default;
  Args(Value* base, int count) : base_(base), count_(count) {}
  // PCOUNT(): the number of arguments passed.
  int count() const { return count_; }
  // Argument i (0-based), dereferenced; NIL beyond the count.
  const Value& operator[](int i) const {
    return (i >= 0 && i < count_) ? base_[i].deref() : nilValue();
  }
  // The argument as passed (a by-reference item stays a reference).
  Value& raw(int i) { return base_[i]; }
  bool isRef(int i) const { return i >= 0 && i < count_ && base_[i].isRef(); }
  // Writes v through a by-reference argument; does nothing for a plain one.
  void assignRef(int i, Value v) const;
  std::span<Value> span() const { return {base_, static_cast<size_t>(count_)}; }
  // All arguments (dereferenced) as an array, the form error objects carry.
  Value toArray() const;

  static const Value& nilValue();

 private:
  Value* base_ = nullptr;
  int count_ = 0;
};

using NativeFn = Value (*)(Args&);

struct Symbol {
  std::string name;  // upper case
  uint32_t index = 0;
  uint32_t hash = 0;  // of name, for the symbol table
  NativeFn fn = nullptr;
  // The visible memory variable of this name (public or the newest private).
  Rc<VarCell> memvar;
  // Scope of memvar: 0 none, 1 public, 2 private.
  uint8_t memvarScope = 0;
  // Free for one upper layer to cache what it resolves for this name.
  void* cache = nullptr;
  // The name as a string value, made on first use (error operations).
  const Value& nameValue() {
    if (!nameValue_.isString()) nameValue_ = Value::string(name);
    return nameValue_;
  }

 private:
  Value nameValue_;
};

// Case-insensitive lookup; nullptr when the name was never entered.
Symbol* findSymbol(std::string_view name);
// The symbol of that name, entered when absent.
Symbol* intern(std::string_view name);
size_t symbolCount();
Symbol* symbolAt(size_t index);  // 0-based; nullptr out of range

// Registers fn under name (upper-cased). A later registration replaces an
// earlier one.
void registerFunction(std::string_view name, NativeFn fn);

struct FunctionRegistrar {
  FunctionRegistrar(const char* name, NativeFn fn) { registerFunction(name, fn); }
};

// Defines and registers a script-callable native function:
//   XRT_FUNC(LEN) { ... return Value::integer(n); }
// The body sees `Args& args`.
#define XRT_FUNC(NAME)                                                        \
  static ::xrt::Value XRT_FN_##NAME(::xrt::Args& args);                       \
  static const ::xrt::FunctionRegistrar xrt_reg_##NAME(#NAME, XRT_FN_##NAME); \
  static ::xrt::Value XRT_FN_##NAME([[maybe_unused]] ::xrt::Args& args)

// Upper-cases ASCII letters.
std::string upper(std::string_view s);

}  // namespace xrt
