// Script variables on the runtime's memory variables: every declared name is
// one memory variable, read and written through its symbol.
#pragma once

#include <string_view>

#include "xrt/symbol.hpp"

namespace vx {

// The value of sym's variable (NIL when there is none).
inline const xrt::Value& readVar(xrt::Symbol* sym) {
  return sym->memvar ? sym->memvar->v : xrt::Args::nilValue();
}
// Assigns, creating a public variable when none exists (a NIL assignment to
// a missing variable creates nothing).
void writeVar(xrt::Symbol* sym, xrt::Value v);
// intern(name), remembering the last few names asked for (declarations and
// procedure calls ask for the same names over and over).
xrt::Symbol* nameSymbol(std::string_view name);

// True when TYPE(name) would start with "U".
bool varFree(xrt::Symbol* sym);

}  // namespace vx
