// VX_MAIN: the command-line driver of the engine's module.
#pragma once

#include <string>
#include <vector>

namespace vx {

struct DriverResult {
  bool fileOpened = true;  // false when the source or output file could not be opened
  bool ranPrompt = false;  // no file was given
};

// args[0] is the file argument (with "-R", it may carry the script's
// parameters after a blank); args[1..9] are switches, joined into one text.
DriverResult VX_MAIN(const std::vector<std::string>& args);
// The same without pushing the VX_MAIN frame (for the script function).
DriverResult driverMain(const std::vector<std::string>& args);

// Whether the switches ask for a run ("-R"), read as the driver reads them
// (the text of an "-I" switch holds no switch).
bool runRequested(const std::vector<std::string>& args);

// Include directories from a ";"-separated list, as INCLUDE and "-I" give
// them: each gets a "\" unless it ends with "\" or "/"; an empty element
// between separators becomes "\"; an empty last element is skipped.
std::vector<std::string> splitIncludePaths(const std::string& list);

}  // namespace vx
