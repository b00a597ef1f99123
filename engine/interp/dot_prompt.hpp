// The dot prompt: ZT_DOT reads a line with a GET, preprocesses it and runs
// it with executeLine(); IF and DO CASE typed at the prompt move a stack of
// flags (the __SET* functions) that says whether statements execute.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct DotState {
  int nDotDepth = 0;               // open IF / DO CASE levels
  std::vector<bool> aDotActive;    // [k - 1]: the current branch of level k executes
  std::vector<bool> aDotDone;      // [k - 1]: a branch of level k has run (or its parent is skipped)
  int nOutRow = 1;                 // where script output continues
  int nOutCol = 0;
};

DotState& dotState();

// EXECUTELINE: runs one preprocessed line, statement by statement, against
// the flag stack; a break abandons the rest of the line.
void executeLine(std::string_view line);

// Whether the prompt has a full screen (else it reads and writes a stream).
bool dotOnScreen();

// The status line on row 0: "VX: " and the text in N/R.
void showDotStatus(std::string_view text);

// The length of the prompt's line; a typed line longer than this is refused.
inline constexpr size_t kDotLineLength = 256;

// ZT_DOT: the prompt's loop. Returns when the input has ended.
void runDotPrompt();

}  // namespace vx
