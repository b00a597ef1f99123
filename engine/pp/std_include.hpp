// Where the standard headers (inkey.ch, box.ch, ...) are found: after the
// user's include folders, in the data folder beside the program, then in the
// installed one.
#pragma once

#include <string>
#include <vector>

namespace vx {

struct StdIncludeState {
  std::vector<std::string> dirs;  // each ends with "/"
  bool resolved = false;
};

StdIncludeState& stdIncludeState();

// The folders for a program or library at `binaryPath`, in search order:
// <its folder>/../share/vx/include (the build tree and a relocated install),
// then <install prefix>/share/vx/include. Only folders that exist.
std::vector<std::string> standardIncludeDirsFor(const std::string& binaryPath);

// The process's folders: those of the file the engine was loaded from (the
// component's library in a host, else the program), unless a caller named
// another anchor with setStandardIncludeAnchor().
void setStandardIncludeAnchor(const std::string& binaryPath);
const std::vector<std::string>& standardIncludeDirs();

}  // namespace vx
