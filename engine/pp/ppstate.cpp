/*
 * Sends console text and key waits through the hooks in ppState(), falling back to stdout and
 * stdin.
 */
#include "pp/ppstate.hpp"

#include <cstdio>

namespace vx {

void consoleWrite(std::string_view text) {
  auto& s = ppState();
  if (s.consoleWrite) {
    s.consoleWrite(text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
}

void consoleLine(std::string_view text) {
  // The break comes first, leaving the line open.
  consoleWrite("\n");
  consoleWrite(text);
}

void waitKey() {
  auto& s = ppState();
  if (s.waitKey) {
    s.waitKey();
  } else {
    std::fgetc(stdin);
  }
}

}  // namespace vx
