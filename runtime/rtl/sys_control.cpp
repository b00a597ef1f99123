// Running commands and ending the program: __RUN, ERRORLEVEL, DOSERROR,
// __QUIT, TONE.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "xrt/console.hpp"
#include "xrt/error.hpp"
#include "xrt/process.hpp"
#include "xrt/symbol.hpp"

namespace xrt {

// __RUN(command): RUN / !. Running the command through the shell is what
// the statement is for.
XRT_FUNC(__RUN) {
  if (!args[0].isString()) return Value();
  const std::string& cmd = args[0].str();
  if (cmd.find_first_not_of(' ') == std::string::npos) return Value();
  console::flush();
  std::fflush(nullptr);
  int status = std::system(cmd.c_str());
  processState().nDosError = status == -1 ? 8 : 0;  // not enough memory to start it
  return Value();
}

// ERRORLEVEL([n]): the exit code so far; n replaces it.
XRT_FUNC(ERRORLEVEL) {
  ProcessState& st = processState();
  int old = st.nErrorLevel;
  if (args[0].isNumber()) st.nErrorLevel = static_cast<int>(args[0].toInt() & 0xFF);
  return Value::integer(old);
}

// DOSERROR([n]): the last operating-system error; n replaces it.
XRT_FUNC(DOSERROR) {
  ProcessState& st = processState();
  int old = st.nDosError;
  if (args[0].isNumber()) st.nDosError = static_cast<int>(args[0].toInt());
  return Value::integer(old);
}

// __QUIT(): QUIT / CANCEL.
XRT_FUNC(__QUIT) {
  console::flush();
  std::fflush(nullptr);
  throw Quit{processState().nErrorLevel};
}

// TONE(frequency, duration): sounds the terminal bell when there is one and
// waits duration/18.2 seconds (at most a minute).
XRT_FUNC(TONE) {
  double ticks = args[1].isNumber() ? args[1].asDouble() : 0.0;
  if (::isatty(STDOUT_FILENO)) {
    std::fflush(stdout);
    ssize_t w = ::write(STDOUT_FILENO, "\a", 1);
    (void)w;
  }
  if (ticks > 0) {
    double seconds = ticks / 18.2;
    if (seconds > 60) seconds = 60;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  return Value();
}

}  // namespace xrt
