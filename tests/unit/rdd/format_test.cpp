// The on-disk layers: DBF headers, field encodings, NTX key encodings and
// the NTX B-tree against a sorted model, DBT memo blocks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>
#include <fstream>
#include <functional>
#include <algorithm>
#include <cstring>

#include "../../../runtime/rdd/dbf_fields.hpp"
#include "../../../runtime/rdd/dbf_format.hpp"
#include "../../../runtime/rdd/dbt_memo.hpp"
#include "../../../runtime/rdd/ntx_index.hpp"
#include "../../../runtime/rdd/ntx_keys.hpp"
#include "xrt/format.hpp"

namespace {

namespace fs = std::filesystem;
using namespace xrt::rdd;
using xrt::Value;

// The process number in the directory name keeps test programs running at the same time from
// writing each other's files. The directory is created on demand and stays behind; each caller
// removes only its own file.
fs::path scratch(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("vx_rdd_unit_" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir / name;
}

// Gives the header tests and the field tests one common layout. checkFields and layout run here,
// so callers can read recordLen and the field offsets at once. The check is an EXPECT because an
// ASSERT needs a function returning void, and this one returns the header.
DbfHeader sampleHeader() {
  DbfHeader h;
  // A length of 300 does not fit in one byte: it is 1 * 256 + 44, so the record of NAME needs its
  // second length byte. The other four cover the remaining types, and the 'M' field makes this a
  // table with a memo.
  h.fields = {{"NAME", 'C', 300, 0}, {"QTY", 'N', 8, 2}, {"DAY", 'D', 8, 0}, {"OK", 'L', 1, 0}, {"NOTE", 'M', 10, 0}};
  EXPECT_EQ(checkFields(h.fields), "");
  layout(h);
  h.recCount = 3;
  return h;
}

TEST(DbfHeader, RoundTripWithLongCharacterField) {
  DbfHeader h = sampleHeader();
  std::string bytes = headerBytes(h);
  // 32 bytes of fixed header, 32 for each of the five fields and one terminator: 193 in all.
  ASSERT_EQ(bytes.size(), 32u + 5 * 32 + 1);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x83);  // with a memo
  DbfHeader back;
  // The second argument is the size of the whole file, here 193 + 3 * 328 = 1177 bytes. With less
  // than that the record count of 3 would be cut down.
  ASSERT_EQ(parseHeader(bytes, bytes.size() + 3ull * h.recordLen, back), HeaderFault::None);
  ASSERT_EQ(back.fields.size(), 5u);
  EXPECT_EQ(back.fields[0].len, 300u);  // through the decimals byte
  EXPECT_EQ(back.fields[1].dec, 2u);
  // The leading 1 is the deletion mark in front of the fields, which gives 328 bytes a record.
  EXPECT_EQ(back.recordLen, 1u + 300 + 8 + 8 + 1 + 10);
  EXPECT_EQ(back.recCount, 3u);
}

// Spoils one value at a time in a valid header and expects the matching fault. Bytes 8-9 hold the
// header length and 10-11 the record length, low byte first. Descriptors start at 32, each with
// its type at 11 and its length at 16, so 32 + 11 is the type of NAME and 64 + 16 the length of
// QTY. A header length of 40 ends eight bytes into the first descriptor.
TEST(DbfHeader, Faults) {
  DbfHeader h = sampleHeader();
  std::string good = headerBytes(h);
  // Stays at 1177 for each case, even the one cut to 20 bytes, so that case must be caught from
  // the length of the block itself and not from the file size.
  uint64_t size = good.size() + 3ull * h.recordLen;
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    HeaderFault fault;
  } cases[] = {
      {"too short", [](std::string& b) { b.resize(20); }, HeaderFault::TooShort},
      {"header length beyond the block", [](std::string& b) { b[8] = '\xff'; b[9] = '\x7f'; }, HeaderFault::BadSizes},
      {"record length differs from the fields", [](std::string& b) { b[10] = 5; b[11] = 0; }, HeaderFault::BadSizes},
      {"unknown field type", [](std::string& b) { b[32 + 11] = 'X'; }, HeaderFault::BadField},
      {"numeric field too wide", [](std::string& b) { b[64 + 16] = 40; }, HeaderFault::BadField},
      {"no terminator, descriptor cut", [](std::string& b) { b[8] = 40; b[9] = 0; }, HeaderFault::BadSizes},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one fault cannot hide another.
    std::string b = good;
    c.damage(b);
    DbfHeader out;
    EXPECT_EQ(parseHeader(b, size, out), c.fault) << c.what;
  }
  // A count beyond the file is cut to the records present.
  DbfHeader out;
  bool truncated = false;
  // The file size allows one whole record and five bytes of a second: (526 - 193) / 328 is 1 with
  // 5 left over. The header still says 3, so the count becomes 1 and the flag is raised.
  ASSERT_EQ(parseHeader(good, good.size() + 1ull * h.recordLen + 5, out, &truncated), HeaderFault::None);
  EXPECT_TRUE(truncated);
  EXPECT_EQ(out.recCount, 1u);
}

// Uses xrt::fmt::str as the measure for numberText: both must write the same text, and where str
// overflows the width numberText must return false. 99999 fills a width of 5, while 100000 does
// not fit it.
TEST(DbfFields, NumbersAsStrWritesThem) {
  struct Case {
    Value v;
    uint32_t len, dec;
  } cases[] = {
      {Value::integer(42), 6, 0},        {Value::integer(-42), 6, 2},      {Value::number(0.25, 10, 2), 9, 2},
      {Value::number(-1234.5, 10, 2), 9, 2}, {Value::number(1.005, 10, 3), 8, 2}, {Value::number(2.5, 10, 1), 3, 0},
      {Value::number(-0.004, 10, 3), 6, 2}, {Value::integer(0), 4, 1},        {Value::number(1e20, 20, 0), 10, 0},
      {Value::integer(99999), 5, 0},     {Value::integer(100000), 5, 0},    {Value::number(-9.44, 10, 2), 4, 1},
  };
  for (const Case& c : cases) {
    std::string want = xrt::fmt::str(c.v, static_cast<int>(c.len), static_cast<int>(c.dec));
    // str marks an overflow with asterisks, so a text of the right length can still be a failure.
    bool fits = want.size() == c.len && want.find('*') == std::string::npos;
    std::string got;
    EXPECT_EQ(numberText(c.v, c.len, c.dec, got), fits) << want;
    if (fits) {
      // The text is compared only when the number fits; after a refusal the content of got is left
      // open.
      EXPECT_EQ(got, want);
    }
  }
}

// Writes values into one record buffer and reads them back, looking at the raw bytes where their
// form matters. The memo argument is nullptr throughout, as the 'M' field is not touched. The
// steps build on each other: the refused writes to QTY are checked against the text left there by
// the earlier good one.
TEST(DbfFields, EncodeDecodeEachType) {
  DbfHeader h = sampleHeader();
  std::vector<char> rec(h.recordLen, ' ');
  const auto& f = h.fields;
  ASSERT_EQ(encodeField(f[0], rec.data(), Value::string("abc"), nullptr), PutFault::None);
  // Character fields come back at full width: 3 letters and 297 blanks make 300.
  EXPECT_EQ(decodeField(f[0], rec.data(), nullptr).str(), "abc" + std::string(297, ' '));
  ASSERT_EQ(encodeField(f[1], rec.data(), Value::number(-12.345, 10, 3), nullptr), PutFault::None);
  // -12.345 is rounded to the two decimals of the field and set to the right: six characters after
  // two blanks.
  EXPECT_EQ(std::string(rec.data() + f[1].offset, 8), "  -12.35");
  EXPECT_DOUBLE_EQ(decodeField(f[1], rec.data(), nullptr).asDouble(), -12.35);
  // With two decimals this would be "123456.00", nine characters for a field of eight.
  EXPECT_EQ(encodeField(f[1], rec.data(), Value::integer(123456), nullptr), PutFault::DataWidth);
  EXPECT_EQ(std::string(rec.data() + f[1].offset, 8), "  -12.35");  // kept
  // A string is refused by its type, even when its text would read as a number.
  EXPECT_EQ(encodeField(f[1], rec.data(), Value::string("1"), nullptr), PutFault::DataType);
  ASSERT_EQ(encodeField(f[2], rec.data(), Value::date(xrt::fmt::dayFromYmd(2024, 2, 29)), nullptr), PutFault::None);
  EXPECT_EQ(std::string(rec.data() + f[2].offset, 8), "20240229");
  ASSERT_EQ(encodeField(f[3], rec.data(), Value::logical(true), nullptr), PutFault::None);
  EXPECT_TRUE(decodeField(f[3], rec.data(), nullptr).asLogical());
  // Junk in fields reads as empty values, never beyond the field.
  std::memset(rec.data() + f[1].offset, '*', 8);
  // The field now holds eight asterisks, which is no number.
  EXPECT_EQ(decodeField(f[1], rec.data(), nullptr).asDouble(), 0.0);
  std::memcpy(rec.data() + f[2].offset, "2024ab31", 8);
  // The year is readable but the month is not, and no part of the date is kept: the result is the
  // empty date, 0.
  EXPECT_EQ(decodeField(f[2], rec.data(), nullptr).asDate(), 0);
  // A trailing letter spoils the whole number; the digits before it do not count as block 12.
  EXPECT_EQ(memoBlock("  12x", 5), 0u);
  // Eleven nines exceed 4294967295, the largest 32-bit number, and must give 0 instead of a
  // wrapped block number.
  EXPECT_EQ(memoBlock("99999999999", 11), 0u);
}

// Keys are compared as plain bytes, so the encoding itself must put negative numbers before
// positive ones and larger negative amounts before smaller ones. Each key is compared with the one
// before it, so values must stay in ascending order. The end values are the widest that fit:
// -9999.99 and 99999.99 both take eight characters.
TEST(NtxKeys, ByteOrderIsValueOrder) {
  KeyShape shape{'N', 8, 2};
  std::vector<double> values = {-9999.99, -1000, -15.5, -5, -0.01, 0, 0.01, 5, 15.5, 1000, 99999.99};
  // Beyond the key's width: the extreme keys of each sign.
  std::string low, high, least, most;
  ASSERT_TRUE(encodeKey(Value::number(-1e9, 10, 2), shape, low));
  ASSERT_TRUE(encodeKey(Value::number(-9999.99, 5, 2), shape, least));
  ASSERT_TRUE(encodeKey(Value::number(99999.99, 5, 2), shape, most));
  ASSERT_TRUE(encodeKey(Value::number(1e9, 10, 2), shape, high));
  // Only "not above" and "not below" are asked, so a number too wide for the key may share the
  // extreme key of its sign.
  EXPECT_LE(low, least);
  EXPECT_GE(high, most);
  std::string prev;
  for (size_t i = 0; i < values.size(); ++i) {
    std::string key;
    ASSERT_TRUE(encodeKey(Value::number(values[i], 5, 2), shape, key));
    ASSERT_EQ(key.size(), 8u);
    if (i) {
      EXPECT_LT(prev, key) << values[i - 1] << " vs " << values[i];
    }
    // The key must also lead back to the number, not just sort correctly.
    EXPECT_DOUBLE_EQ(decodeKey(reinterpret_cast<const unsigned char*>(key.data()), shape).asDouble(), values[i]);
    prev = key;
  }
}

// Applies the same inserts and removals to the index and to a std::set, then compares the two in
// full: as built, after reopening the file, and after building anew from a list. The set orders
// pairs by key and then by record number, so the index must keep equal keys in record order too.
TEST(NtxIndex, MatchesASortedModelThroughInsertsAndRemovals) {
  fs::path p = scratch("model.ntx");
  NtxHeader h;
  h.keyExpr = "KEY";
  h.keySize = 6;
  auto ntx = NtxIndex::create(p.string(), h, {}, false);
  ASSERT_TRUE(ntx);
  std::set<std::pair<std::string, uint32_t>> model;
  // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
  std::mt19937 rng(7);
  // Just 500 different keys for 3000 records, "000000" to "000499", so duplicates are certain. The
  // buffer has room for six digits and the closing zero, which is not part of the key.
  auto keyOf = [&](uint32_t v) {
    char b[8];
    std::snprintf(b, sizeof b, "%06u", v % 500);
    return std::string(b, 6);
  };
  for (uint32_t rec = 1; rec <= 3000; ++rec) {
    std::string k = keyOf(rng());
    ASSERT_TRUE(ntx->insert(reinterpret_cast<const unsigned char*>(k.data()), rec));
    model.insert({k, rec});
    // One removal for three inserts leaves 2000 pairs. The pair is picked from the model after an
    // insert, so the model is not empty and the index must hold the pair.
    if (rec % 3 == 0) {
      auto it = model.begin();
      std::advance(it, rng() % model.size());
      // The index goes first because it reads the key through the iterator, which the erase below
      // makes invalid.
      ASSERT_TRUE(ntx->remove(reinterpret_cast<const unsigned char*>(it->first.data()), it->second));
      model.erase(it);
    }
  }
  // An ASSERT in here ends only this lambda, not the test, so the stages after a failed check
  // still run.
  auto check = [&](NtxIndex& x) {
    std::vector<std::pair<std::string, uint32_t>> seen;
    // The current key and record are read only after first or next has returned true.
    for (bool ok = x.first(); ok; ok = x.next())
      seen.push_back({std::string(reinterpret_cast<const char*>(x.curKey()), 6), x.curRec()});
    std::vector<std::pair<std::string, uint32_t>> want(model.begin(), model.end());
    ASSERT_EQ(seen, want);
    std::vector<std::pair<std::string, uint32_t>> back;
    for (bool ok = x.last(); ok; ok = x.prev())
      back.push_back({std::string(reinterpret_cast<const char*>(x.curKey()), 6), x.curRec()});
    // Turned round, the backward walk must equal the forward one, duplicates included.
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, seen);
    // Seeks: the first key at or after a prefix, the last key at or before.
    for (const char* probe : {"0002", "000250", "9", "0"}) {
      size_t len = std::strlen(probe);
      // Compares just the first len characters of a key with the probe. For "0002" the match is
      // the first key from "000200" on; for "9" there is none, and seek must return false.
      auto lo = std::find_if(model.begin(), model.end(), [&](auto& e) { return e.first.compare(0, len, probe) >= 0; });
      bool ok = x.seek(reinterpret_cast<const unsigned char*>(probe), len, false);
      ASSERT_EQ(ok, lo != model.end()) << probe;
      if (ok) {
      EXPECT_EQ(x.curRec(), lo->second) << probe;
    }
      // Going from the end finds the last pair whose start is not above the probe. "9" and "0"
      // both give the very last pair, "0" because each key begins with that digit.
      auto hi = std::find_if(model.rbegin(), model.rend(), [&](auto& e) { return e.first.compare(0, len, probe) <= 0; });
      ok = x.seek(reinterpret_cast<const unsigned char*>(probe), len, true);
      ASSERT_EQ(ok, hi != model.rend()) << probe;
      if (ok) {
      EXPECT_EQ(x.curRec(), hi->second) << probe;
    }
    }
  };
  check(*ntx);
  ntx.reset();  // written to the file
  NtxIndex::Fault fault;
  auto again = NtxIndex::open(p.string(), false, false, fault);
  ASSERT_TRUE(again);
  check(*again);
  // Bottom-up building gives the same order.
  std::vector<NtxKeyRec> keys;
  for (auto& [k, r] : model) keys.push_back({k, r});
  // The list came sorted from the model; shuffling shows that create does not rely on the order it
  // is given.
  std::shuffle(keys.begin(), keys.end(), rng);
  // Lets go of the reopened index before create writes a new file at the same path.
  again.reset();
  auto built = NtxIndex::create(p.string(), h, keys, false);
  ASSERT_TRUE(built);
  check(*built);
  fs::remove(p);
}

// Builds a valid index, keeps its bytes, and writes them back with one value spoiled each time.
// Damage to the root position is found by open itself; damage inside the root page lets open
// succeed and must show as NtxCorrupt during the walk.
TEST(NtxIndex, DamagedFilesAreRefusedOrReportedAsCorrupt) {
  fs::path p = scratch("damaged.ntx");
  NtxHeader h;
  h.keyExpr = "KEY";
  h.keySize = 4;
  std::vector<NtxKeyRec> keys;
  // The keys "1001" to "1400" alone take 1600 bytes, more than a page of 1024, so the root has
  // child pointers that can be spoiled.
  for (uint32_t r = 1; r <= 400; ++r) keys.push_back({std::to_string(1000 + r), r});
  // The returned index is a temporary and is gone after this statement, before the file is read
  // below.
  ASSERT_TRUE(NtxIndex::create(p.string(), h, keys, false));
  std::string good;
  {
    std::ifstream in(p, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto withBytes = [&](const std::string& b) {
    // The stream is a temporary too: it is flushed and closed at the end of the statement, so open
    // finds the complete bytes.
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(b.data(), static_cast<std::streamsize>(b.size()));
  };
  NtxIndex::Fault fault;
  // Root beyond the file: refused at open.
  std::string b = good;
  // The header keeps the position of the root page at byte 4; 1 << 30 is far beyond this small
  // file.
  wr32(reinterpret_cast<unsigned char*>(b.data()) + 4, 1u << 30);
  withBytes(b);
  EXPECT_FALSE(NtxIndex::open(p.string(), false, true, fault));
  EXPECT_EQ(fault, NtxIndex::Fault::Corrupt);
  // A child pointer outside the file, a page pointing to itself, an item
  // offset outside its page: walking reports corruption and ends.
  for (int damage = 0; damage < 3; ++damage) {
    b = good;
    auto* d = reinterpret_cast<unsigned char*>(b.data());
    uint32_t root = rd32(d + 4);
    unsigned char* page = d + root;
    // The word at byte 2 of a page is the offset of its first item, counted from the start of the
    // page. The item begins with the position of its child page, which the first two cases
    // overwrite.
    uint16_t first = rd16(page + 2);
    // This is a multiple of 1024, so it looks like a proper page position and is wrong only by
    // lying outside the file.
    if (damage == 0) wr32(page + first, 0x7ffffc00u);
    // Going down to the leftmost key would return to the same page again and again.
    if (damage == 1) wr32(page + first, root);
    // Just one byte of the page is left at 1023, too little for a four-byte child pointer.
    if (damage == 2) wr16(page + 2, 1023);
    withBytes(b);
    auto x = NtxIndex::open(p.string(), false, true, fault);
    ASSERT_TRUE(x);
    bool corrupt = false;
    try {
      size_t n = 0;
      // The limit ends a walk that goes round in circles, as the file has just 400 keys. first is
      // inside the try block because it already goes down through the damaged page.
      for (bool ok = x->first(); ok && n < 100000; ok = x->next()) ++n;
      EXPECT_LT(n, 100000u);
    } catch (const NtxCorrupt&) {
      corrupt = true;
    }
    EXPECT_TRUE(corrupt) << damage;
  }
  fs::remove(p);
}

// write takes the block of the old text, or 0 for none, and returns the block now in use. The
// block numbers depend on the order of the calls: "short" takes block 1, after the header; 600
// characters exceed one block of 512 and take 2 and 3; the 700 that no longer fit block 1 go to 4.
TEST(DbtMemo, BlocksAreReusedWhenTheTextFits) {
  fs::path p = scratch("memo.dbt");
  ASSERT_TRUE(DbtMemo::create(p.string()));
  DbtMemo m;
  ASSERT_TRUE(m.open(p.string(), false, false));
  int64_t a = m.write(0, "short");
  EXPECT_EQ(a, 1);
  int64_t b = m.write(0, std::string(600, 'x'));
  EXPECT_EQ(b, 2);
  EXPECT_EQ(m.write(static_cast<uint32_t>(a), "other"), a);       // fits its block
  int64_t c = m.write(static_cast<uint32_t>(a), std::string(700, 'y'));
  EXPECT_EQ(c, 4);                                               // after b's two blocks
  EXPECT_EQ(m.read(static_cast<uint32_t>(c)), std::string(700, 'y'));
  // Moving the longer text to the end must leave its neighbour unharmed.
  EXPECT_EQ(m.read(static_cast<uint32_t>(b)), std::string(600, 'x'));
  EXPECT_EQ(m.read(1000), "");  // beyond the file
  // An empty text takes no block, and 0 says that there is no memo.
  EXPECT_EQ(m.write(0, ""), 0);
  fs::remove(p);
}

}  // namespace
