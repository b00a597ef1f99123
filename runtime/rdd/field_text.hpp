// Field bytes to and from the text of the text formats (SDF, delimited)
// and to sort keys, worked on the record buffer: each conversion stores
// what reading the field's value (or the text's) and writing it again
// would store, and goes through a value only for text that is not in the
// form the field itself holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dbf_format.hpp"

namespace xrt::rdd {

// True when a numeric field's bytes are what numberText() writes for
// their value: right-aligned, the field's decimals, no leading zeros, no
// "-0", at most 15 digits.
bool canonicalNumber(const char* p, uint32_t len, uint32_t dec);

// Stores text in field f of rec as the value the text stands for:
// characters cut or padded with blanks, numbers right-aligned at the
// field's decimals (rounded as STR() rounds; one that does not fit leaves
// the field as it was), dates from YYYYMMDD (else empty), logicals T for a
// first T, t, Y or y, else F. Memo fields are left alone.
void putFieldText(const FieldDesc& f, char* rec, std::string_view text);

// The field as an SDF line holds it (its width; a logical as T or F).
void appendFixedText(const FieldDesc& f, const char* rec, std::string& out);
// The field as a delimited line holds it: characters without trailing
// blanks, numbers without leading ones, dates as YYYYMMDD or nothing, T or F.
void appendTrimmedText(const FieldDesc& f, const char* rec, std::string& out);

// The field's sort key (f.len bytes, none for a memo): byte order is value
// order. Characters as they are, numbers in the index encoding, dates as
// YYYYMMDD (blank when empty), logicals as T or F. Returns the bytes written.
uint32_t writeSortKey(const FieldDesc& f, const char* rec, char* out);
// The number of bytes writeSortKey() writes for f.
uint32_t sortKeyWidth(const FieldDesc& f);

}  // namespace xrt::rdd
