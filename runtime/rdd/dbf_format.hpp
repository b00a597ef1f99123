// The DBF file layout (dBASE III+ as Clipper writes it): a 32-byte header,
// one 32-byte descriptor per field, the 0x0D terminator, then fixed-size
// records (a deletion flag byte and the fields) and a 0x1A end-of-file byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xrt::rdd {

struct FieldDesc {
  std::string name;    // upper case, at most 10 characters
  char type = 'C';     // C N D L M
  uint32_t len = 0;    // C fields: up to 65535 (the decimals byte is the high byte)
  uint32_t dec = 0;
  uint32_t offset = 0; // in the record, after the deletion flag
};

struct DbfHeader {
  uint8_t version = 0x03;  // 0x83 with a DBT memo, 0xF5 with an FPT memo
  bool fptMemo = false;    // the memo file is FPT (FoxPro)
  bool productionIndex = false;  // a production CDX (<table>.cdx) goes with it
  int year = 0, month = 0, day = 0;  // last update
  uint32_t recCount = 0;
  uint32_t headerLen = 0;
  uint32_t recordLen = 0;
  std::vector<FieldDesc> fields;
  bool hasMemo() const;
};

constexpr size_t kHeaderSize = 32;
constexpr size_t kFieldSize = 32;
constexpr uint8_t kTerminator = 0x0D;
constexpr uint8_t kEofByte = 0x1A;
constexpr size_t kMaxFields = 2046;  // what a 64 KB header holds

enum class HeaderFault { None, TooShort, BadSizes, BadField };

// Reads the header and field descriptors from the first bytes of a file.
// fileSize bounds the record count: a count beyond the file is cut to the
// records that are there (the caller is told through `truncated`).
HeaderFault parseHeader(std::string_view bytes, uint64_t fileSize, DbfHeader& out, bool* truncated = nullptr);
// The number of bytes of the header block to read before parseHeader:
// the header length the first 32 bytes give (0 when they are too short).
uint32_t headerLength(std::string_view first32);

// A field list checked for DBCREATE: names, types, lengths and decimals.
// Returns an empty string, or what is wrong with the list.
std::string checkFields(std::vector<FieldDesc>& fields);
// Lays out a new table's header (offsets, lengths, record length).
void layout(DbfHeader& h);
// The header block as written: 32 bytes, the descriptors and the terminator.
std::string headerBytes(const DbfHeader& h);
// The 32-byte fixed part only (written on every count or date change).
void fixedHeader(const DbfHeader& h, uint8_t out[kHeaderSize]);

}  // namespace xrt::rdd
