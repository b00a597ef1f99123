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

// target := target + b without a copy: when target holds a string it alone
// owns and b is a string that keeps the sum within the string limit, b's
// bytes are appended where target lies (the bytes grow by doubling) and the
// result is what plus() gives. Otherwise nothing changes and false is
// returned: the caller takes plus(), which copies or raises the error.
bool appendInPlace(Value& target, const Value& b);

// Error-free helpers for the function library (ASCAN, ASORT, MAX, ...).
// Same-type ordering: -1, 0, 1 (strings by bytes, the shorter padded as
// the language compares; exact selects == semantics).
int compare(const Value& a, const Value& b, bool exact);
bool sameValue(const Value& a, const Value& b, bool exact);  // = or == without errors
// True for .F., 0, "", blanks-only strings, empty arrays, empty dates, NIL.
bool isEmpty(const Value& v);

}  // namespace xrt::ops
