// Native blocks for the commonest statement and condition shapes over plain
// names and number literals:
//   v := a op b   v := a   v += a   v -= a   v *= a   v++   v--   ++v   --v
//   a relop b     (op: + - *; relop: < <= > >= = == != <> #)
// They read and write names exactly as the expression evaluator does (a
// field of the current work area first, then the memory variable) and use
// the same operators, so a line runs the same without the evaluator.
#pragma once

#include <string_view>

#include "xrt/value.hpp"

namespace vx {

// A name or a number literal; invalid for anything else.
struct SimpleOperand {
  xrt::Value constant;
  xrt::Symbol* name = nullptr;
  bool valid = false;
  xrt::Value get() const;
  // The value without a copy: the variable itself, the constant, or (for a
  // field) scratch holding it.
  const xrt::Value& ref(xrt::Value& scratch) const;
};
SimpleOperand simpleOperand(std::string_view text);

// Reads and writes a name as the expression evaluator does.
xrt::Value readName(xrt::Symbol* s);
const xrt::Value& readNameRef(xrt::Symbol* s, xrt::Value& scratch);
void writeName(xrt::Symbol* s, xrt::Value v);

// The native block for text, or NIL when text has none of the shapes.
xrt::Value simpleBlock(std::string_view text);

}  // namespace vx
