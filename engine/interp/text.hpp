// Text helpers of the interpreter: searching outside string literals and
// trimming blanks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx::text {

inline constexpr size_t npos = std::string_view::npos;

// Position (0-based) of the first occurrence of `what` at or after `start`
// that lies outside string literals ("..", '..', and [..] where "[" cannot
// open an index), or npos.
size_t findOutside(std::string_view text, std::string_view what, size_t start = 0);

// Splits at every `sep` outside string literals.
std::vector<std::string_view> splitOutside(std::string_view text, char sep);

std::string_view trim(std::string_view s);
std::string_view trimLeft(std::string_view s);
std::string_view trimRight(std::string_view s);

// Case-sensitive prefix test.
inline bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool isIdentifier(std::string_view s);

// Splits an argument list at its commas outside brackets, braces,
// parentheses and string literals.
std::vector<std::string_view> splitArguments(std::string_view list);
// Position of the ")" that closes the "(" at position 0, or npos.
size_t closingParen(std::string_view text);
// A name, or M->name / MEMVAR->name: what can be passed by reference.
bool isVariableName(std::string_view s);

// Position of the "=" of a statement "target = value" that assigns: a
// single "=" outside brackets and string literals whose left side is a
// variable, an element (a[i + 1], a[2, 1], a[Len(a)][1]), an alias field
// (M->x) or a message (o:x); npos when the statement is no such assignment.
size_t assigningEquals(std::string_view stmt);

}  // namespace vx::text
