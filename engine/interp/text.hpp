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

}  // namespace vx::text
