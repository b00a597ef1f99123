// The macro compiler: expression text to code block; the & operator; TYPE().
#pragma once

#include <string>
#include <string_view>

#include "xrt/value.hpp"

namespace xrt::macro {

struct Node;
struct Ctx;

// A compiled block of one expression, no parameters and no bound names, as
// its caller may run it without the block: the expression's handler and the
// context it runs in (both the block's; the caller keeps the block alive).
// The caller checks the machine stack, as the block's eval() would.
struct DirectCode {
  Value (*run)(const Node&, Ctx&) = nullptr;
  const Node* node = nullptr;
  Ctx* ctx = nullptr;
  explicit operator bool() const { return run != nullptr; }
  Value operator()() const { return run(*node, *ctx); }
};
// The direct form of b; empty when b is not such a block.
DirectCode directCode(BlockData& b);

// Compiles text (an expression, a comma list, or a block literal such as
// "{|| x := 1}") into a code block value. A text that does not compile
// raises BASE/1449 "Syntax error" with operation "&" and the text as its
// argument; the error block's substitute (if it returns one) is returned.
Value compile(std::string_view text);

// &(text): compiles and evaluates text as an expression.
Value evaluate(std::string_view text);

// TYPE(text): the type letter of what text evaluates to, without calling
// user functions: "U" (undefined or NIL), "UE" (does not compile or fails),
// "UI" (calls a function that is not known to be safe), else a type letter.
std::string typeOf(std::string_view text);

// Frees what the macro compiler keeps for the life of the process (its
// cache and evaluation stack). Only for a library embedding the runtime that
// is being unloaded, after every other value of the runtime is gone.
void releaseStorage();

}  // namespace xrt::macro
