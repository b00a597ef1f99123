// The largest string and array the runtime builds on request, and the most
// run-time macro text alive at once. Requests past them raise the language's
// errors instead of exhausting memory. Process-wide; a host lowers them before running scripts
// it does not trust with the machine's memory (the fuzz targets do).
#pragma once

#include <cstdint>

namespace xrt {

struct Limits {
  int64_t stringLength = int64_t{1} << 30;  // bytes
  int64_t arrayLength = int64_t{1} << 26;   // elements, all dimensions together
  // Bytes of long macro texts (over 1 KB) compiled at run time and alive at
  // once; past it the & operator raises "Stack overflow".
  int64_t macroText = int64_t{1} << 28;
};

inline Limits& limits() {
  static constinit Limits current;
  return current;
}

}  // namespace xrt
