// The condition line of a FOR loop whose step is not a number literal: it
// reads the end value, then the step, and tests with "<=" or ">=" by the
// sign of the step each time the loop comes round.
#pragma once

#include <string_view>

#include "xrt/value.hpp"

namespace vx {

// The block, or NIL when one of the texts does not compile (reported).
xrt::Value forConditionBlock(std::string_view var, std::string_view end, std::string_view step);

}  // namespace vx
