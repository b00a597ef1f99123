// Field values in a record buffer: decoding a field's bytes into a value
// and encoding a value into them, in place.
#pragma once

#include <cstdint>

#include "dbf_format.hpp"
#include "xrt/value.hpp"

namespace xrt::rdd {

class MemoFile;

// The value of field f in rec (the record buffer, deletion flag first).
Value decodeField(const FieldDesc& f, const char* rec, const MemoFile* memo);
// The empty value of a field's type (what the phantom record at EOF holds).
Value emptyValue(const FieldDesc& f);

enum class PutFault { None, DataType, DataWidth, Write };
// Writes v into field f of rec. A memo text goes to memo (its block number
// into the field). On a fault the field keeps its old bytes.
PutFault encodeField(const FieldDesc& f, char* rec, const Value& v, MemoFile* memo);

// A number as a numeric field (or key) holds it: right-aligned in len
// bytes with dec decimals, as STR(v, len, dec) gives it. False when it
// does not fit.
bool numberText(const Value& v, uint32_t len, uint32_t dec, std::string& out);
// The digits of mag / 10^dec (negative when neg) right-aligned in the len
// bytes at out, as numberText() writes them; false (out untouched) when
// they do not fit.
bool scaledText(uint64_t mag, bool neg, uint32_t len, uint32_t dec, char* out);

// The block number a memo field holds (0 for none or junk).
uint32_t memoBlock(const char* field, uint32_t len);

}  // namespace xrt::rdd
