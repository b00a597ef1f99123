// Reads the input as a report form and as a label form: each must parse or
// be refused, whatever the bytes; a layout that parses stays in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../runtime/rdd/form_files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  if (auto r = xrt::rdd::parseFrm(bytes, why)) {
    if (r->columns.size() > xrt::rdd::formfile::kMaxColumns) std::abort();
    for (const auto& c : r->columns)
      if (c.width < 1 || c.width > r->pageWidth || c.contents.empty() || c.contents.size() > 1440) std::abort();
  }
  if (auto l = xrt::rdd::parseLbl(bytes, why)) {
    if (l->contents.size() != static_cast<size_t>(l->height) || l->width < 1 || l->across < 1) std::abort();
    for (const auto& line : l->contents)
      if (line.size() > xrt::rdd::formfile::kLblLineSize) std::abort();
  }
  return 0;
}
