// Process-wide SET state read by the core (number display, string
// comparison, dates). The function library's SET() reads and writes it.
#pragma once

#include <string>

namespace xrt {

struct Settings {
  bool exact = false;           // SET EXACT
  bool fixed = false;           // SET FIXED
  int decimals = 2;             // SET DECIMALS
  int epoch = 1900;             // SET EPOCH
  std::string dateFormat = "mm/dd/yy";  // SET DATE
};

Settings& settings();

}  // namespace xrt
