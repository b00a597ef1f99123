// Compiles the input as a macro text and evaluates it with an error block
// that breaks: whatever the bytes, the result is a value or an error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xrt/error.hpp"
#include "xrt/limits.hpp"
#include "xrt/macro.hpp"
#include "xrt/memvar.hpp"
#include "xrt/vm.hpp"

namespace {

struct Setup {
  Setup() {
    // Work over a string or array of these sizes stays well inside the time
    // an input may take, even repeated at every level of a runaway macro
    // recursion (thousands of levels before the stack runs low).
    xrt::limits() = {.stringLength = int64_t{1} << 16, .arrayLength = int64_t{1} << 20, .macroText = int64_t{1} << 24};
    xrt::setErrorBlock(xrt::nativeBlock([](xrt::Args& a) -> xrt::Value { throw xrt::Break{a[0]}; }));
    // A few variables for texts to work on, one of them a macro of itself.
    xrt::memvar::declarePublic(xrt::intern("N"), xrt::Value::integer(1));
    xrt::memvar::declarePublic(xrt::intern("C"), xrt::Value::string("&c"));
    xrt::memvar::declarePublic(xrt::intern("A"), xrt::Value::newArray(3));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    xrt::protect([&] {
      xrt::Value block = xrt::macro::compile(text);
      if (block.isBlock()) xrt::evalBlock(block);
    });
    xrt::protect([&] { xrt::macro::typeOf(text); });
  } catch (const xrt::Unrecoverable&) {
  } catch (const xrt::Quit&) {
  }
  // Texts may replace the shared variables; keep them in place for the next input.
  xrt::memvar::put(xrt::intern("C"), xrt::Value::string("&c"));
  return 0;
}
