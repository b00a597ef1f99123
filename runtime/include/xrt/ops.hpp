// The language's operators on values, raising the standard errors
// (BASE/1070.. "Argument error", 1340/1341 "Zero divisor") with the error
// block's substitute as the result.
#pragma once

#include "xrt/value.hpp"

namespace xrt::ops {

Value plus(const Value& a, const Value& b);
Value minus(const Value& a, const Value& b);
Value mult(const Value& a, const Value& b);
Value divide(const Value& a, const Value& b);
Value modulus(const Value& a, const Value& b);
Value power(const Value& a, const Value& b);
Value negate(const Value& a);
Value inc(const Value& a);   // ++
Value dec(const Value& a);   // --

// Relational operators; each returns a logical (or the substitute).
Value exactEqual(const Value& a, const Value& b);  // ==
Value equal(const Value& a, const Value& b);       // =  (SET EXACT for strings)
Value notEqual(const Value& a, const Value& b);    // != <> #
Value less(const Value& a, const Value& b);
Value lessEqual(const Value& a, const Value& b);
Value greater(const Value& a, const Value& b);
Value greaterEqual(const Value& a, const Value& b);
Value contains(const Value& a, const Value& b);    // a $ b
Value logicalNot(const Value& a);

// Error-free helpers for the function library (ASCAN, ASORT, MAX, ...).
// Same-type ordering: -1, 0, 1 (strings by bytes, the shorter padded as
// the language compares; exact selects == semantics).
int compare(const Value& a, const Value& b, bool exact);
bool sameValue(const Value& a, const Value& b, bool exact);  // = or == without errors
// True for .F., 0, "", blanks-only strings, empty arrays, empty dates, NIL.
bool isEmpty(const Value& v);

}  // namespace xrt::ops
