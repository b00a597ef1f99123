// The process's screen and the choice of its driver.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "xrt/gt.hpp"

namespace xrt::gt {
namespace {

// The driver a name stands for; nullptr for an unknown name. A terminal
// that cannot start gives the stream driver, with a note.
std::unique_ptr<console::Driver> driverNamed(std::string_view name) {
  if (name == "stream") return console::makeStreamDriver();
  if (name == "capture") return makeCaptureDriver(25, 80, isatty(0) ? -1 : 0, true);
  if (name == "terminal") {
    std::string why;
    if (auto d = makeTerminalDriver(&why)) return d;
    std::fprintf(stderr, "vx: %s; the console is the stream\n", why.c_str());
    return console::makeStreamDriver();
  }
  return nullptr;
}

}  // namespace

Screen& screen() {
  static Screen s;
  if (!s.driver) [[unlikely]] {
    // An explicit VX_GT applies to every program; otherwise the stream,
    // until the program's start chooses.
    const char* env = std::getenv("VX_GT");
    std::unique_ptr<console::Driver> d = env && *env ? driverNamed(env) : nullptr;
    s.driver = d ? std::move(d) : console::makeStreamDriver();
    s.resize(s.driver->rows(), s.driver->cols());
  }
  return s;
}

bool startDriver(std::string_view name) {
  std::string chosen(name);
  if (chosen.empty()) {
    const char* env = std::getenv("VX_GT");
    if (env && *env) chosen = env;
    else chosen = isatty(0) && isatty(1) ? "terminal" : "stream";
  }
  Screen& s = screen();
  if (chosen == s.driver->name()) return true;
  std::unique_ptr<console::Driver> d = driverNamed(chosen);
  if (!d) return false;
  console::setDriver(std::move(d));
  return true;
}

}  // namespace xrt::gt
