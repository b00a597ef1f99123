// The condition line of a FOR loop whose step is held in a variable: the
// continuation test ("<=" or ">=") follows the sign of the step each time
// the loop comes round.
#pragma once

#include <string_view>

#include "xrt/value.hpp"

namespace vx {

// The native block, or NIL when var, end and step are not plain names or
// number literals (the caller then compiles the equivalent expression).
xrt::Value forConditionBlock(std::string_view var, std::string_view end, std::string_view step);

}  // namespace vx
