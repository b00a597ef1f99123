// The largest string and array the runtime builds on request. Requests past
// them raise the language's "String overflow" and "Bound error" instead of
// exhausting memory. Process-wide; a host lowers them before running scripts
// it does not trust with the machine's memory (the fuzz targets do).
#pragma once

#include <cstdint>

namespace xrt {

struct Limits {
  int64_t stringLength = int64_t{1} << 30;  // bytes
  int64_t arrayLength = int64_t{1} << 26;   // elements, all dimensions together
};

inline Limits& limits() {
  static constinit Limits current;
  return current;
}

}  // namespace xrt
