// Small helpers for the rule engine's messages and traces.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "xrt/value.hpp"

namespace vx {

// A number right-aligned in width columns, as STR(n, width) shows it.
std::string padNum(long n, int width);

// TRACELOG(...) with text arguments.
void traceTexts(std::initializer_list<std::string_view> texts);

// Abandons the current line: an unvalued BREAK.
[[noreturn]] void breakLine();

}  // namespace vx
