// Reads the input as the start of a DBF file: the header and field
// descriptors must parse or be refused, whatever the bytes; a header that
// parses is written back and must parse to the same layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../runtime/rdd/dbf_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  uint64_t fileSize = size + (size ? data[0] : 0) * 1000ULL;
  xrt::rdd::DbfHeader h;
  if (xrt::rdd::parseHeader(bytes, fileSize, h) != xrt::rdd::HeaderFault::None) return 0;
  uint32_t offset = 1;
  for (const auto& f : h.fields) {
    if (f.offset != offset || f.len == 0) std::abort();
    offset += f.len;
  }
  if (offset != h.recordLen) std::abort();
  std::vector<xrt::rdd::FieldDesc> fields = h.fields;
  if (!xrt::rdd::checkFields(fields).empty()) return 0;
  xrt::rdd::DbfHeader again = h;
  xrt::rdd::layout(again);
  std::string out = xrt::rdd::headerBytes(again);
  xrt::rdd::DbfHeader back;
  if (xrt::rdd::parseHeader(out, out.size() + uint64_t{again.recCount} * again.recordLen, back) !=
          xrt::rdd::HeaderFault::None ||
      back.fields.size() != h.fields.size() || back.recordLen != h.recordLen)
    std::abort();
  return 0;
}
