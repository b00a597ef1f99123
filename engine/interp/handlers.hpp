// The compile and run error handlers and the error blocks that call them.
#pragma once

#include <string>

#include "xrt/value.hpp"

namespace vx {

// Run-time errors reported in a row at one place that end the run.
inline constexpr unsigned kMaxSameErrors = 100;
// Thrown to end the run in progress (the outermost run catches it).
struct RunAborted {};

// Compile and run-time errors reported in this process so far.
unsigned errorsReported();

// " - Arguments: ..." for an error's argument array ("" when not an array).
std::string argumentText(const xrt::Value& args);

// ZT_COMP_ERR: reports a line that does not compile, then breaks.
[[noreturn]] void compileError(const xrt::Value& error, const xrt::Value& line, int lineNo);
// ZT_RUN_ERR: runs a called script procedure (undefined-function error) and
// returns its result; reports any other error and breaks.
xrt::Value runError(const xrt::Value& error, const xrt::Value& procedures, const xrt::Value& prefix);

// The error block of a compile of lines (an array of strings): an error
// while line interpState().nCompileLine compiles goes to ZT_COMP_ERR.
xrt::Value compileErrorBlock(xrt::Value lines);
// The error block of a run of procedures: ZT_RUN_ERR with the table and the
// run module at the time of the error.
xrt::Value runErrorBlock(xrt::Value procedures);

}  // namespace vx
