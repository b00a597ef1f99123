// The line compiler: turns one preprocessed line into compiled lines of a
// procedure table.
//
// A procedure table is an array of { name, lines }; a line is
// { jump, block or NIL, source line }. The INIT/EXIT pair is
// { {INIT indexes}, {EXIT indexes} }.
#pragma once

#include <string_view>

#include "xrt/value.hpp"

namespace vx {

// Compiles one statement into a block with no parameters.
xrt::Value compileStatement(std::string_view text);

// A fresh INIT/EXIT pair {{}, {}}.
xrt::Value newInitExit();

// Compiles one line into table (growing it), initExit and counter. Reports
// a statement that does not compile through the installed error block,
// which breaks; the rest of the line is then dropped.
void compileLine(std::string_view line, int lineNo, xrt::Value& table, xrt::Value& initExit, int& counter);

// Reports every control structure still open and removes it, so that no
// later closer patches lines of a procedure it does not belong to. Called
// when a procedure or a text ends.
void closeOpenStructures();

}  // namespace vx
