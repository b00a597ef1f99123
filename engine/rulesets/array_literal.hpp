// Positional-array literals: the notation in which rule entries are written
// down, e.g. { "WAIT", { {1, 1, NIL, "<", {"TO"}} }, .F. }.
//
// Elements: NIL, .T., .F., integers (optionally negative), strings delimited
// by double quotes, single quotes or square brackets, and nested { } arrays.
// Used to hold the few built-in entries that are stored as data and to state
// expected compiled forms in tests.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "xrt/value.hpp"

namespace vx::rulesets {

struct ArrayLiteralError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads one literal (leading and trailing blanks allowed); throws
// ArrayLiteralError naming the offset of the first fault.
xrt::Value parseArrayLiteral(std::string_view text);

// Writes a value in the same notation: strings in double quotes (or single
// quotes / brackets when they hold a double quote), numbers as integers,
// arrays as { a, b }. Round-trips with parseArrayLiteral.
std::string formatArrayLiteral(const xrt::Value& v);

// Deep equality of the values this notation can hold (NIL, logical, number,
// string, array).
bool sameArrayValue(const xrt::Value& a, const xrt::Value& b);

}  // namespace vx::rulesets
