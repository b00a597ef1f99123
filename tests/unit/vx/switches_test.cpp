// How the driver reads its switches: an "-I" switch's directory text runs to
// the next blank, so a "-" inside a directory name is no switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pp/vx_main.hpp"

TEST(DriverSwitches, RunIsAskedOnlyOutsideIncludeText) {
  struct Case {
    std::vector<std::string> args;
    bool run;
  } cases[] = {
      {{"f.prg", "-R"}, true},
      {{"f.prg", "-P-R"}, true},
      {{"f.prg", "-P", "-r"}, true},
      {{"f.prg", "-Ix-r", "-P"}, false},
      {{"f.prg", "-Ix-r -P"}, false},
      {{"f.prg", "-Imy-inc -R"}, true},
      {{"f.prg", "-Ia;b-r", "-R"}, true},
      {{"f.prg"}, false},
  };
  for (const Case& c : cases) {
    std::string text;
    for (const auto& a : c.args) text += a + " ";
    EXPECT_EQ(vx::runRequested(c.args), c.run) << text;
  }
}
