// A capture screen for each test, read back cell by cell.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "xrt/gt.hpp"
#include "xrt/xrt.hpp"

namespace gttest {

// Runs script expressions against an in-memory screen and reads the cells back. A derived SetUp()
// must call this one first, since it installs the driver that later calls draw on.
class CaptureScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = xrt::console::setDriver(xrt::gt::makeCaptureDriver());
    xrt::console::reset();
    xrt::gt::clearKeys();
    xrt::gt::setLastKey(0);
    // Tests change these settings, so each one starts from known values.
    xrt::settings().typeAhead = 50;
    xrt::settings().cursor = 1;
    eval("Scroll()");
  }
  void TearDown() override {
    // Keys a test left unread must not reach the next one.
    xrt::gt::clearKeys();
    xrt::console::setDriver(std::move(old_));
  }

  static xrt::Value eval(std::string_view expr) { return xrt::macro::evaluate(expr); }
  static int64_t num(std::string_view expr) { return eval(expr).toInt(); }
  static std::string str(std::string_view expr) { return eval(expr).str(); }
  static const xrt::gt::Screen& screen() { return xrt::gt::screen(); }
  // n characters of row r from column c.
  static std::string text(int r, int c, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += static_cast<char>(screen().at(r, c + i).ch);
    return out;
  }
  static int attr(int r, int c) { return screen().at(r, c).attr; }
  // Row r without its trailing blanks.
  static std::string line(int r) {
    std::string s = text(r, 0, screen().cols());
    // On a blank row the search gives npos, and adding 1 wraps to 0, so the result is empty.
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  static void feed(std::string_view keys) {
    // Unsigned, because negative codes are function keys.
    for (char ch : keys) xrt::gt::feedKey(static_cast<unsigned char>(ch));
  }

 private:
  std::unique_ptr<xrt::console::Driver> old_;
};

}  // namespace gttest
