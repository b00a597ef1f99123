// BEGIN SEQUENCE ... RECOVER [USING x] ... END: the compiled lines that open
// and close a protected region of a procedure, and the recover entry.
//
// The line that opens the region registers it with the running activation;
// a BREAK inside it (from any depth) lands on the region's recover line. The
// line that ends the region's body removes the registration and jumps over
// the recover lines.
#pragma once

#include <string_view>

#include "xrt/value.hpp"

namespace vx {

// The block of the BEGIN SEQUENCE line; its recover line is set once the
// RECOVER (or END) line is known.
xrt::Value sequenceBeginBlock();
void setRecoverLine(const xrt::Value& beginBlock, int line);
// The block that ends the protected region (it yields .F., so that a jump
// on its line is taken).
xrt::Value sequenceEndBlock();
// The first recover line of RECOVER USING target: assigns the break value.
xrt::Value recoverUsingBlock(std::string_view target);

}  // namespace vx
