// Code page 437 glyphs.
#pragma once

#include <cstdint>
#include <string>

#include "xrt/gt.hpp"

namespace xrt::gt {

// The Unicode character shown for a cell byte (Chr(1) is U+263A).
char32_t glyphOf(uint8_t byte);
// The byte whose glyph is c; -1 when code page 437 has none.
int byteOfGlyph(char32_t c);
void appendUtf8(std::string& out, char32_t c);
// The screen as UTF-8 text: each row without its trailing blanks, up to the
// last row that shows anything.
std::string screenText(const Screen& s);

}  // namespace xrt::gt
