// Native blocks for the interpreter calls that the run-time statement rules
// write: VX_LocalParams / VX_Params / VX_Locals / VX_Privates / VX_Publics /
// VX_Statics with a list of string literals, and VX_SetReturn( expr ). The
// names are resolved and the initial values compiled once, when the line is
// compiled, instead of on every run of the line.
#pragma once

#include <string_view>

#include "xrt/value.hpp"

namespace vx {

// The native block for stmt, or NIL when it is not one of these calls in
// their plain form (the caller compiles the text as it stands).
xrt::Value markerBlock(std::string_view stmt);

}  // namespace vx
