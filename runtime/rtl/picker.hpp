// What the menu, ACHOICE and ALERT pickers share: the colour pairs of a
// colour string, the stream test, and the answer line a pipe gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xrt::rtl {

// Whether the console is a text stream (no full screen to pick on).
bool streamConsole();
// The attribute of pair n (0-based) of a colour string; the current
// palette's pair n when the string has none.
uint8_t pairAttr(std::string_view spec, int n);
// One line of keys up to Enter; false when the input ended before any key.
bool readAnswerLine(std::string& line);
// The item an answer line names: its number (1-based) or the first item
// whose first non-blank character is the line's first character (any
// case); 0 for none.
size_t answerItem(std::string_view line, const std::vector<std::string>& items);
// The first item after `from` (1-based, wrapping) whose first non-blank
// character is key (any case); 0 for none.
size_t itemByLetter(int key, const std::vector<std::string>& items, size_t from);

}  // namespace xrt::rtl
