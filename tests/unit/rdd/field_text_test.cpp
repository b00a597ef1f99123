// The byte conversions of the bulk commands against the way through values
// (read the text or the field as a value, store or encode that value), on
// tables of awkward cases and on generated ones; the key sort against
// std::stable_sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "../../../runtime/rdd/dbf_fields.hpp"
#include "../../../runtime/rdd/field_text.hpp"
#include "../../../runtime/rdd/key_sort.hpp"
#include "../../../runtime/rdd/ntx_keys.hpp"

namespace {

using namespace xrt::rdd;
using xrt::Value;

// The closing 1 places the field behind the first byte of the record, which is why the tests build
// each record as one byte followed by the field.
FieldDesc numField(uint32_t len, uint32_t dec) { return FieldDesc{"N", 'N', len, dec, 1}; }

// A number read from text as a value (strtod, whole numbers without a point
// as integers) and stored in the field; a value that does not fit leaves
// the field's bytes.
std::string storedByValue(const FieldDesc& f, const std::string& text, const std::string& before) {
  std::string t = text;
  // For blanks only, find_first_not_of gives npos and the whole text is erased; strtod then reads
  // the empty string as 0.
  t.erase(0, t.find_first_not_of(' ') == std::string::npos ? t.size() : t.find_first_not_of(' '));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  double d = std::strtod(t.c_str(), nullptr);
  // The bounds keep the cast to int64_t within its range, outside of which it would be undefined.
  // For a field without decimals "1e3" has no point and becomes the integer 1000, while "12."
  // stays a double.
  bool whole = f.dec == 0 && t.find('.') == std::string::npos && d > -9.2e18 && d < 9.2e18;
  Value v = whole ? Value::integer(static_cast<int64_t>(d)) : Value::number(d, 10, static_cast<int>(f.dec));
  std::string s;
  return numberText(v, f.len, f.dec, s) ? s : before;
}

std::string storedByBytes(const FieldDesc& f, const std::string& text, const std::string& before) {
  std::string rec = " " + before;
  // Writes into the record in place, so bytes it leaves alone still show the text of before.
  putFieldText(f, rec.data(), text);
  return rec.substr(1);
}

TEST(FieldText, NumbersFromTextAsThroughValues) {
  const char* texts[] = {"0",     "-0",      "+5",        "007",      "  12.5  ", "12.",    ".5",      "-.5",
                         "-",     ".",       "",          "1.005",    "2.675",    "-1.115", "99999",   "123456",
                         "-9999", "1234.678", "0.1",      "1e3",      "12abc",    "  -3  ", "1.25",    "-0.00",
                         "42",    "999.995", "-999.995", "100000000000000", "12345678901234567890", "0.000001"};
  const std::pair<uint32_t, uint32_t> shapes[] = {{1, 0}, {4, 0}, {6, 2}, {7, 2}, {10, 3}, {12, 0}, {18, 4}, {20, 9}};
  for (auto [len, dec] : shapes) {
    FieldDesc f = numField(len, dec);
    // No number contains this character, so a field left as it was can be told from one that was
    // written.
    std::string before(len, '#');
    for (const char* t : texts)
      EXPECT_EQ(storedByBytes(f, t, before), storedByValue(f, t, before)) << "'" << t << "' into N " << len << "," << dec;
  }
}

TEST(FieldText, GeneratedNumbersAsThroughValues) {
  // The fixed seed gives the same texts in each run, so a failure can be repeated.
  std::mt19937 rng(7);
  // The extra zeros make leading and trailing zeros frequent.
  const char alphabet[] = "0123456789000-+. ";
  for (int i = 0; i < 20000; ++i) {
    uint32_t len = 1 + rng() % 14, dec = rng() % 5;
    // Decimals need room for the point and one digit before it: 4 decimals in a length of 5 would
    // need 6, so the field becomes a whole-number one.
    if (dec && dec + 2 > len) dec = 0;
    FieldDesc f = numField(len, dec);
    std::string text;
    // Up to 11 characters, possibly none; the subtraction keeps the terminating null of the array
    // out of the draw.
    for (int n = static_cast<int>(rng() % 12); n > 0; --n) text += alphabet[rng() % (sizeof alphabet - 1)];
    std::string before(len, '#');
    ASSERT_EQ(storedByBytes(f, text, before), storedByValue(f, text, before)) << "'" << text << "' N " << len << "," << dec;
  }
}

// Characters are padded with blanks or cut to the length. A date that is incomplete or impossible,
// such as 20241399 with its month 13, is stored as blanks. Logical fields get T or F, and empty
// text counts as F.
TEST(FieldText, OtherTypesFromText) {
  struct Case {
    char type;
    uint32_t len;
    const char* text;
    const char* stored;
  } cases[] = {
      {'C', 5, "ab", "ab   "},       {'C', 3, "abcdef", "abc"},     {'C', 4, "", "    "},
      {'D', 8, "20240229", "20240229"}, {'D', 8, "  19991231", "19991231"}, {'D', 8, "", "        "},
      {'D', 8, "2024", "        "},     {'D', 8, "20241399", "        "}, {'L', 1, "T", "T"},
      {'L', 1, " y", "T"},            {'L', 1, "N", "F"},            {'L', 1, "", "F"},
  };
  for (const Case& c : cases) {
    FieldDesc f{"F", c.type, c.len, 0, 1};
    std::string rec(1 + c.len, '#');
    putFieldText(f, rec.data(), c.text);
    EXPECT_EQ(rec.substr(1), c.stored) << c.type << " '" << c.text << "'";
  }
}

// Field bytes as tables hold them, and junk that other programs may leave.
std::vector<std::string> numberBytes(const FieldDesc& f, std::mt19937& rng) {
  std::vector<std::string> out;
  for (int i = 0; i < 300; ++i) {
    // Values run from -10000.00 to 10000.00 in hundredths. The cast comes before the subtraction,
    // which would wrap around in unsigned arithmetic.
    double d = static_cast<double>(static_cast<int64_t>(rng() % 2000001) - 1000000) / 100.0;
    std::string s;
    // Values too wide for the field are left out, such as -10000 in a length of 5.
    if (numberText(Value::number(d, 10, static_cast<int>(f.dec)), f.len, f.dec, s)) out.push_back(s);
  }
  for (std::string junk : {"", "*", "-0", "00012", ".50", "1.5", "abc", "-", "-0.00", "1.5.5"}) {
    // Has to come before the padding below, where an unsigned length minus a larger size would
    // wrap to a huge count.
    if (junk.size() > f.len) continue;
    out.push_back(std::string(f.len - junk.size(), ' ') + junk);  // right-aligned
    out.push_back(junk + std::string(f.len - junk.size(), ' '));  // left-aligned
  }
  return out;
}

TEST(FieldText, NumberKeysAndTextAsThroughValues) {
  std::mt19937 rng(11);
  for (auto [len, dec] : {std::pair<uint32_t, uint32_t>{5, 0}, {8, 2}, {10, 2}, {12, 4}}) {
    FieldDesc f = numField(len, dec);
    for (const std::string& bytes : numberBytes(f, rng)) {
      if (bytes.size() != len) continue;
      std::string rec = " " + bytes;
      // The expected key and text both come from this decoded value, while the functions under
      // test work on the record's bytes directly.
      Value v = decodeField(f, rec.data(), nullptr);
      std::string expectKey;
      encodeKey(v, KeyShape{'N', static_cast<uint16_t>(len), static_cast<uint16_t>(dec)}, expectKey);
      std::string key(len, '?');
      ASSERT_EQ(writeSortKey(f, rec.data(), key.data()), len);
      EXPECT_EQ(key, expectKey) << "[" << bytes << "]";
      std::string text, expectText;
      appendTrimmedText(f, rec.data(), text);
      // A value that cannot be written in the field's width is expected as a row of asterisks.
      if (!numberText(v, len, dec, expectText)) expectText.assign(len, '*');
      expectText.erase(0, expectText.find_first_not_of(' '));
      EXPECT_EQ(text, expectText) << "[" << bytes << "]";
    }
  }
}

TEST(KeySort, StableAsStdStableSort) {
  std::mt19937 rng(3);
  for (size_t width : {1u, 3u, 8u, 9u, 17u, 30u}) {
    // Zero and one key are the edge cases in which there is nothing to compare.
    for (uint32_t n : {0u, 1u, 2u, 50u, 3000u}) {
      std::string keys(width * n, 'x');
      // Few distinct bytes, and some columns the same everywhere.
      for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = (i % width) % 3 == 1 ? 'k' : static_cast<char>(rng() % 4 ? 'a' + rng() % 3 : 0xF0 + rng() % 3);
      std::vector<uint32_t> expect(n);
      std::iota(expect.begin(), expect.end(), 0u);
      std::stable_sort(expect.begin(), expect.end(), [&](uint32_t x, uint32_t y) {
        // memcmp compares bytes as unsigned, so those from 0xF0 up sort after the letters even
        // where char is signed.
        return std::memcmp(keys.data() + x * width, keys.data() + y * width, width) < 0;
      });
      // The result lists key indexes in sorted order, with equal keys by rising index, and the
      // keys themselves are not moved.
      EXPECT_EQ(sortedOrder(keys.data(), width, n), expect) << "width " << width << ", " << n << " keys";
    }
  }
}

}  // namespace
