// Helpers for the data-family tests: evaluate expression text, capture what
// the console writes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "xrt/console.hpp"
#include "xrt/format.hpp"
#include "xrt/xrt.hpp"

namespace rtltest {

// Replaces the screen's driver with a stream driver writing into a string for
// the lifetime of the object.
class Capture {
 public:
  Capture() {
    old_ = xrt::console::setDriver(xrt::console::makeStreamDriver(
        [this](std::string_view s) { out_.append(s); }, [this](std::string_view s) { err_.append(s); }));
  }
  ~Capture() { xrt::console::setDriver(std::move(old_)); }
  std::string take() { return std::exchange(out_, {}); }
  const std::string& err() const { return err_; }

 private:
  std::unique_ptr<xrt::console::Driver> old_;
  std::string out_;
  std::string err_;
};

// The value of an expression as ? shows it.
inline std::string show(std::string_view expr) { return xrt::console::outText(xrt::macro::evaluate(expr)); }

// What `? list` prints, without its leading line end.
inline std::string qline(std::string_view list) {
  Capture cap;
  xrt::macro::evaluate("QOut(" + std::string(list) + ")");
  std::string out = cap.take();
  if (!out.empty() && out[0] == '\n') out.erase(0, 1);
  return out;
}

// Runs each statement of a ';'-free list of expressions.
inline void run(std::initializer_list<std::string_view> statements) {
  for (std::string_view s : statements) xrt::macro::evaluate(s);
}

// Error fields of what evaluating expr raises, as "SUBSYSTEM/code OPERATION".
inline std::string errorOf(std::string_view expr) {
  xrt::Value seen;
  xrt::Value old = xrt::setErrorBlock(xrt::nativeBlock([&](xrt::Args& a) -> xrt::Value {
    seen = a[0];
    throw xrt::Break{a[0]};
  }));
  bool ok = xrt::protect([&] { xrt::macro::evaluate(expr); });
  xrt::setErrorBlock(old);
  if (ok || !seen.isObject()) return "no error";
  return xrt::send(seen, "SUBSYSTEM").str() + "/" + std::to_string(xrt::send(seen, "SUBCODE").asInteger()) + " " +
         xrt::send(seen, "OPERATION").str();
}

// Restores the settings and console state the tests change.
inline void resetState() {
  xrt::settings() = xrt::Settings();
  xrt::console::reset();
}

}  // namespace rtltest
