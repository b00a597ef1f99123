// Module state of the preprocessor: the tokenizer's array-prefix flag, the
// conditional-compilation stack, include bookkeeping, debug switches and the
// hooks through which the preprocessor reaches the console and the
// interpreter.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/rule.hpp"

namespace vx {

class MatchObserver;
class PreproObserver;

struct PreprocessorState {
  // True: the previous token can carry a subscript, so "[" is an index.
  bool bArrayPrefix = false;
  // Counts the writes of bArrayPrefix by the tokenizer functions, so the
  // matcher can tell whether an attempt set the flag.
  unsigned long nArrayPrefixWrites = 0;

  int nIfDefDepth = 0;
  std::vector<bool> aIfDefStates;  // element i-1 holds the state of depth i

  std::optional<std::string> cLastInclude;
  std::string cCurrentFile;
  bool bCompileMode = false;

  // Debug traces of the matcher, the expression scanner and the result
  // generator (command-line switches -DM, -DE, -DP).
  bool bDebugMatch = false;
  bool bDebugExp = false;
  bool bDebugOut = false;
  // The matcher leaves untried the rules whose anchors a line lacks, keeps
  // the outcomes of its checks within a call and its expression scans
  // across calls (off only to compare results with and without them).
  bool bRulePrefilter = true;

  // The explaining observers (vx --explain, TInterpreter's Explain): null
  // unless one is at work.
  PreproObserver* explain = nullptr;
  MatchObserver* matchObserver = nullptr;
  // Where the directive being executed was met, for the provenance of the
  // rules it defines; empty outside VX_PREPROLINE's directives.
  RuleSite directiveSite;
  // The line of a script text being preprocessed (VX_PREPROTEXT), which the
  // line preprocessor is not told; 0 otherwise.
  long textLine = 0;

  // Counts the reports of the tokenizer and the expression scanner, so
  // callers can tell whether a scan said anything.
  unsigned long nDiagnostics = 0;

  // Console output; default: stdout.
  std::function<void(std::string_view)> consoleWrite;
  // Waits for one key (the tokenizer's pause and the debug traces); default:
  // reads one character from stdin.
  std::function<void()> waitKey;
  // Compiles one preprocessed line into the file-run table (VX_COMPILELINE);
  // installed by the interpreter. Called in compile mode only.
  std::function<void(const std::string& line, int lineNumber)> compileLine;
  // Preprocesses an included file (VX_PREPROFILE); installed by the file
  // preprocessor. Without it the VX_PREPROFILE function is called by name.
  std::function<void(const std::string& name)> preprocessFile;
};

inline PreprocessorState& ppState() {
  static PreprocessorState s;
  return s;
}

// Console helpers routed through ppState().consoleWrite.
void consoleWrite(std::string_view text);
// A console line made of values separated by one blank, as the traces print.
void consoleLine(std::string_view text);
void waitKey();

}  // namespace vx
