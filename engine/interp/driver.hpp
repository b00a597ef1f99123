// The run driver: compiles texts and line arrays into procedure tables and
// runs their INIT, main and EXIT procedures.
#pragma once

#include <string_view>

#include "xrt/value.hpp"

namespace vx {

// A compile or run started from inside a running script (a TInterpreter
// driven by the script, VX_RUNTEXT, ...) gives the script back its error
// block and pending arguments when it ends; one started by a host leaves
// its error block installed.
class NestedEntry {
 public:
  NestedEntry();
  ~NestedEntry();
  NestedEntry(const NestedEntry&) = delete;
  NestedEntry& operator=(const NestedEntry&) = delete;

 private:
  bool nested_;
  xrt::Value errorBlock_;
  xrt::Value pendingArgs_;
  const xrt::Value* pendingLent_ = nullptr;
  size_t nPendingLent_ = 0;
  size_t nPendingPos_ = 0;
};

// VX_EXEC: runs the INIT procedures, the first ordinary procedure and the
// EXIT procedures of table; returns the main procedure's result.
xrt::Value execTable(const xrt::Value& table, const xrt::Value& initExit, int count, const xrt::Value& args);

// VX_RUNINIT: empties table and initExit, installs the run error block and
// resets the rule tables for a run.
void runInit(xrt::Value& table, xrt::Value& initExit);

// Compiles lines (an array of preprocessed lines) into table, initExit and
// counter with the compile error block installed.
void compileLines(const xrt::Value& lines, xrt::Value& table, xrt::Value& initExit, int& counter);

// Splits a text into lines at line feeds outside string literals, after
// ending lines at CR LF or a CR alone and expanding tabs (no comment
// handling).
xrt::Value splitLines(std::string_view text);

// VX_PREPROTEXT through the preprocessor: fills lines, returns the output.
xrt::Value preprocessText(const xrt::Value& text, const xrt::Value& lines);

// VX_RUNTEXT and VX_RUNARRAY.
xrt::Value runText(const xrt::Value& text, bool preprocess, const xrt::Value& args);
xrt::Value runArray(const xrt::Value& lines, const xrt::Value& args);

// VX_COMPILETEXT: compiles one line into a fresh procedure table and
// returns the table (empty when the line adds nothing).
xrt::Value compileText(const xrt::Value& line);

// VX_RUN: compiles a script file into the file-run table and runs it.
void runFile(const xrt::Value& file, const xrt::Value& args, const xrt::Value& ext, const xrt::Value& flag);

}  // namespace vx
