// TInterpreter's Explain method.
#pragma once

#include "xrt/value.hpp"

namespace vx {

// Explain(nLine [, cWord]): how the script's line nLine is preprocessed, as
// an array (see explainArray); with cWord also why each rule with that key
// did not match. Without nLine, an array of every line's record. NIL for a
// line the text does not have. The rule tables are left as they were.
xrt::Value TINTERPRETER_EXPLAIN(const xrt::Value& self, xrt::Args& args);

}  // namespace vx
