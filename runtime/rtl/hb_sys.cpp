// Time and version of the extension library: HB_MILLISECONDS, HB_DATETIME,
// HB_VERSION.
#include <algorithm>
#include <chrono>
#include <ctime>

#include "xrt/format.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {

// Milliseconds since 1970-01-01 00:00 UTC.
XRT_FUNC(HB_MILLISECONDS) {
  using namespace std::chrono;
  return Value::integer(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// HB_DATETIME([year, month, day]): the runtime has no time stamps, so this
// is the date: today's, or the one given.
XRT_FUNC(HB_DATETIME) {
  if (args[0].isNumber() && args[1].isNumber() && args[2].isNumber()) {
    auto part = [&](int i) { return static_cast<int>(std::clamp<int64_t>(args[i].toInt(), -1, 10000)); };
    return Value::date(fmt::dayFromYmd(part(0), part(1), part(2)));
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Value::date(fmt::dayFromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
}

// HB_VERSION([n]): 0 (or none) the version text, 1 the compiler, 2 3 4 the
// major, minor and release numbers, 5 the status.
XRT_FUNC(HB_VERSION) {
  constexpr int kMajor = 0, kMinor = 1, kRelease = 0;
  switch (args[0].isNumber() ? args[0].toInt() : 0) {
    case 0: return call("VERSION", {});
    case 1: return call("HB_COMPILER", {});
    case 2: return Value::integer(kMajor);
    case 3: return Value::integer(kMinor);
    case 4: return Value::integer(kRelease);
    case 5: return Value::string("");
    default: return {};
  }
}

}  // namespace xrt
