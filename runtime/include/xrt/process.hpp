// The program as the operating system started it: its arguments (HB_ARGC,
// HB_ARGV, HB_ARGSTRING, HB_ARGCHECK) and the exit code scripts set with
// ERRORLEVEL(). A program's main hands its arguments over first thing.
#pragma once

#include <string>
#include <vector>

namespace xrt {

struct ProcessState {
  std::vector<std::string> argv;  // argv[0] is the program
  int nErrorLevel = 0;            // ERRORLEVEL()
  int nDosError = 0;              // DOSERROR()
};
ProcessState& processState();

void setProgramArgs(int argc, char** argv);
void setProgramArgs(std::vector<std::string> argv);
// The exit code for a normal end of the program (ERRORLEVEL()).
int programErrorLevel();

}  // namespace xrt
