// The condition and step lines of a FOR loop over a plain variable, as
// native blocks: the same reads, writes and operators as the macro-compiled
// "var <= end" and "var := var + step", without the expression evaluator.
#pragma once

#include <string_view>

#include "xrt/value.hpp"

namespace vx {

// Block for "var <= end" ("var >= end" when descending), or for the
// continuation test chosen by the sign of a step held in a variable. Returns
// NIL when the texts are not a plain variable and plain operands; the caller
// then compiles the text instead.
xrt::Value forConditionBlock(std::string_view var, std::string_view end, std::string_view step);
// Block for "var := var + step".
xrt::Value forStepBlock(std::string_view var, std::string_view step);

}  // namespace vx
