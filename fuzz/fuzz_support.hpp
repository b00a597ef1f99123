// Common set-up of the preprocessor fuzz targets: silent messages, console
// and key waits.
#pragma once

#include <string>

#include "pp/messages.hpp"
#include "pp/ppstate.hpp"

namespace vxfuzz {

inline void quiet() {
  static bool done = false;
  if (done) return;
  done = true;
  vx::setMessageHandler([](int, const std::string&, const std::string&, int) { return 1; });
  auto& s = vx::ppState();
  s.consoleWrite = [](std::string_view) {};
  s.waitKey = [] {};
  s.preprocessFile = [](const std::string&) {};
}

}  // namespace vxfuzz
