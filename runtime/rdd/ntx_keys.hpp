// Index keys from values, in the NTX encodings: characters as they are
// (padded with blanks), numbers as fixed-width digits arranged so that byte
// order is numeric order, dates as YYYYMMDD, logicals as T or F. CDX tags
// keep numbers and dates (the day number) as 8-byte doubles, big-endian,
// the sign bit flipped for positive values and every bit for negative ones.
#pragma once

#include <cstdint>
#include <string>

#include "xrt/value.hpp"

namespace xrt::rdd {

struct KeyShape {
  char type = 'C';
  uint16_t size = 0;
  uint16_t dec = 0;
  bool binary = false;  // N and D as ordered doubles (CDX; size 8)
};

constexpr uint16_t kBinaryKeySize = 8;

// The shape a key expression's value gives an index (false: not indexable).
bool keyShape(const Value& v, KeyShape& out);
// The full key of v (false when v's type is not the key's).
bool encodeKey(const Value& v, const KeyShape& shape, std::string& out);
// A search key for SEEK: strings may be shorter (a prefix).
bool encodeSeek(const Value& v, const KeyShape& shape, std::string& out);
// The value a stored key stands for (ORDKEYVAL).
Value decodeKey(const unsigned char* key, const KeyShape& shape);

}  // namespace xrt::rdd
