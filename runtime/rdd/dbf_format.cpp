/*
 * Converts between the raw header block of a table file and a DbfHeader, working on memory only;
 * the callers do the file access. For reading, headerLength() tells from the first 32 bytes how
 * much to fetch, and parseHeader() decodes that block. For writing, layout() derives offsets,
 * lengths and the version byte, after which headerBytes() gives the entire block or fixedHeader()
 * just its first 32 bytes. checkFields() both tests a field list and normalises it in place.
 */
#include "dbf_format.hpp"

#include <cstring>

namespace xrt::rdd {
namespace {

// Assembling the value by shifts makes the result independent of the host's byte order and of
// alignment: the bytes 0x41 0x01 give 0x0141, which is 321.
uint32_t u16(const unsigned char* p) { return p[0] | (uint32_t{p[1]} << 8); }
uint32_t u32(const unsigned char* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
void put16(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool validName(std::string_view n) {
  if (n.empty() || n.size() > 10 || (n[0] >= '0' && n[0] <= '9')) return false;
  for (char c : n) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              static_cast<unsigned char>(c) >= 0x80 || (c >= 'a' && c <= 'z');
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool DbfHeader::hasMemo() const {
  for (const auto& f : fields)
    if (f.type == 'M') return true;
  return false;
}

uint32_t headerLength(std::string_view first) {
  if (first.size() < kHeaderSize) return 0;
  return u16(reinterpret_cast<const unsigned char*>(first.data()) + 8);
}

// Works on a local header and moves it into out as the last step, so on a fault out keeps what it
// had.
HeaderFault parseHeader(std::string_view bytes, uint64_t fileSize, DbfHeader& out, bool* truncated) {
  if (truncated) *truncated = false;
  if (bytes.size() < kHeaderSize + 1) return HeaderFault::TooShort;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  DbfHeader h;
  h.version = p[0];
  h.fptMemo = h.version == 0xF5;
  h.year = 1900 + p[1];
  h.month = p[2];
  h.day = p[3];
  h.recCount = u32(p + 4);
  h.headerLen = u16(p + 8);
  h.recordLen = u16(p + 10);
  h.productionIndex = p[28] & 0x01;
  // The header must lie within both the bytes passed in and the file. The loop below relies on
  // this when it indexes p up to headerLen.
  if (h.headerLen < kHeaderSize + 1 || h.headerLen > bytes.size() || h.headerLen > fileSize || h.recordLen < 2)
    return HeaderFault::BadSizes;
  // Offset 0 of a record is the deletion flag, so the first field starts at 1.
  uint32_t offset = 1;
  for (size_t at = kHeaderSize; at < h.headerLen && p[at] != kTerminator; at += kFieldSize) {
    // A descriptor cut off by the end of the header is rejected before its 32 bytes are read.
    if (at + kFieldSize > h.headerLen) return HeaderFault::BadSizes;
    const unsigned char* d = p + at;
    FieldDesc f;
    size_t n = 0;
    while (n < 11 && d[n] != 0) ++n;
    for (size_t i = 0; i < n; ++i) {
      char c = static_cast<char>(d[i]);
      f.name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    }
    while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
    f.type = static_cast<char>(d[11]);
    if (f.type >= 'a' && f.type <= 'z') f.type = static_cast<char>(f.type - 32);
    f.len = d[16];
    f.dec = d[17];
    switch (f.type) {
      case 'C':
        // The decimals byte carries the high byte of the length: 0x2C with decimals 0x01 gives
        // 0x012C, a field of 300 bytes.
        f.len |= f.dec << 8;  // long character fields
        f.dec = 0;
        break;
      case 'N': case 'F':
        f.type = 'N';
        // Decimals need room for the point and one digit before it, so 2 decimals require a length
        // of at least 4.
        if (f.len == 0 || f.len > 20 || (f.dec && f.dec + 2 > f.len)) return HeaderFault::BadField;
        break;
      case 'D': if (f.len != 8) return HeaderFault::BadField; break;
      case 'L': if (f.len != 1) return HeaderFault::BadField; break;
      case 'M': if (f.len != 10) return HeaderFault::BadField; break;
      default: return HeaderFault::BadField;
    }
    if (f.len == 0 || f.name.empty()) return HeaderFault::BadField;
    f.offset = offset;
    offset += f.len;
    h.fields.push_back(std::move(f));
    if (h.fields.size() > kMaxFields) return HeaderFault::BadField;
  }
  // By now offset is 1 plus the sum of the field lengths and has to equal the stored record
  // length: C 10 and N 5 make 16.
  if (h.fields.empty() || offset != h.recordLen) return HeaderFault::BadSizes;
  // Counts only whole records. With 1000 bytes, a header of 97 and records of 16, there is room
  // for 903 / 16 = 56, so a stored count of 60 becomes 56.
  uint64_t room = fileSize > h.headerLen ? (fileSize - h.headerLen) / h.recordLen : 0;
  if (h.recCount > room) {
    h.recCount = static_cast<uint32_t>(room);
    if (truncated) *truncated = true;
  }
  out = std::move(h);
  return HeaderFault::None;
}

// Changes the list as it checks it: names go to upper case, F becomes N, and D, L and M get their
// fixed lengths whatever was asked for. After an error the fields before the bad one are already
// changed.
std::string checkFields(std::vector<FieldDesc>& fields) {
  if (fields.empty()) return "no fields";
  if (fields.size() > kMaxFields) return "too many fields";
  uint64_t total = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    FieldDesc& f = fields[i];
    for (char& c : f.name)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (!validName(f.name)) return "invalid field name \"" + f.name + "\"";
    // Both names are in upper case at this point, so "Name" and "NAME" count as duplicates.
    for (size_t j = 0; j < i; ++j)
      if (fields[j].name == f.name) return "duplicate field name \"" + f.name + "\"";
    switch (f.type) {
      case 'C':
        if (f.len < 1 || f.len > 65535) return "invalid length of field \"" + f.name + "\"";
        f.dec = 0;
        break;
      case 'N': case 'F':
        f.type = 'N';
        // The separate limit on dec also catches a value so large that dec + 2 would wrap round to
        // a small number.
        if (f.len < 1 || f.len > 20 || (f.dec > 0 && f.dec + 2 > f.len) || f.dec > 18)
          return "invalid length of field \"" + f.name + "\"";
        break;
      case 'D': f.len = 8; f.dec = 0; break;
      case 'L': f.len = 1; f.dec = 0; break;
      case 'M': f.len = 10; f.dec = 0; break;
      default: return "invalid type of field \"" + f.name + "\"";
    }
    total += f.len;
  }
  // The header stores the record length in 16 bits.
  if (total > 65535) return "record too long";
  return {};
}

// Has to run after the last change to the fields and before headerBytes(), which sizes its buffer
// from headerLen and copies the other derived values as they stand.
void layout(DbfHeader& h) {
  uint32_t offset = 1;
  for (auto& f : h.fields) {
    f.offset = offset;
    offset += f.len;
  }
  h.recordLen = offset;
  h.headerLen = static_cast<uint32_t>(kHeaderSize + kFieldSize * h.fields.size() + 1);
  h.version = !h.hasMemo() ? 0x03 : h.fptMemo ? 0xF5 : 0x83;
}

void fixedHeader(const DbfHeader& h, uint8_t out[kHeaderSize]) {
  std::memset(out, 0, kHeaderSize);
  out[0] = h.version;
  // The year is kept as one byte counted from 1900, so 2024 is written as 124.
  out[1] = static_cast<uint8_t>(h.year >= 1900 ? h.year - 1900 : 0);
  out[2] = static_cast<uint8_t>(h.month);
  out[3] = static_cast<uint8_t>(h.day);
  put32(out + 4, h.recCount);
  put16(out + 8, h.headerLen);
  put16(out + 10, h.recordLen);
  out[28] = h.productionIndex ? 0x01 : 0x00;
}

std::string headerBytes(const DbfHeader& h) {
  std::string b(h.headerLen, '\0');
  auto* p = reinterpret_cast<unsigned char*>(b.data());
  fixedHeader(h, p);
  size_t at = kHeaderSize;
  for (const auto& f : h.fields) {
    unsigned char* d = p + at;
    // At most 10 bytes are copied into the zero-filled block, so the 11th byte stays zero and ends
    // the name.
    std::memcpy(d, f.name.data(), f.name.size() < 11 ? f.name.size() : 10);
    d[11] = static_cast<unsigned char>(f.type);
    if (f.type == 'C') {
      d[16] = static_cast<unsigned char>(f.len & 0xff);
      d[17] = static_cast<unsigned char>(f.len >> 8);
    } else {
      d[16] = static_cast<unsigned char>(f.len);
      d[17] = static_cast<unsigned char>(f.dec);
    }
    at += kFieldSize;
  }
  p[at] = kTerminator;
  return b;
}

}  // namespace xrt::rdd
