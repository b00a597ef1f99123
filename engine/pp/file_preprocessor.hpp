// The file preprocessor: reads a source file as one character stream,
// removes comments, joins continuation lines, hands each logical line to the
// line preprocessor and writes the results to the preprocessed-output file.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace vx {

struct FilePreprocessorState {
  // hOutFile: NIL until the first outermost file, then 0 (no output) or open.
  enum class Output { Unset, None, Open };
  Output hOutFile = Output::Unset;
  std::FILE* outFile = nullptr;
  std::vector<std::string> aIncludePaths;  // each ends with "\" or "/"
  bool bShowProgress = true;
  bool bWriteCCH = false;
  int includeDepth = 0;
  // Files that could not be opened (name as tried, extension added).
  std::vector<std::string> failedOpens;
  // Progress goes to the console only when it is a terminal.
  bool progressToTerminal = true;
};

FilePreprocessorState& filePpState();

// Deepest #include nesting accepted.
inline constexpr int kMaxIncludeDepth = 32;

// VX_PREPROFILE(name [, outExt [, write]]). `closeAtEnd` is true for the
// command-line driver's own call: the output file is closed and the rule
// export runs when it ends. Returns false when the file or the output file
// could not be opened.
bool preproFile(std::string name, const std::optional<std::string>& outExt = std::nullopt,
                std::optional<bool> write = std::nullopt, bool closeAtEnd = false);

// COMPILETOCCH(name): writes the rule tables to name with its extension
// replaced by ".cch".
bool compileToCch(const std::string& name);

// The text of the ".cch" file for the current rule tables.
std::string cchText();

// The runtime's last file error for errno, as FERROR() reports it.
int fileErrorCode(int err);

}  // namespace vx
