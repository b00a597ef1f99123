// The compile path's own edges: number literals read without a general
// conversion where they can be, the fixed compile cache across its wrap,
// and texts and names longer than any work space the parser keeps.
#include <charconv>
#include <random>

#include "../../../runtime/macro/internal.hpp"
#include "macro_support.hpp"

namespace {

using xrt::Value;
using xrt::macro::CompileCache;

Value literal(const std::string& text) {
  mt::Outcome o = mt::run(text);
  EXPECT_TRUE(o.ok) << text;
  return o.value;
}

// What a full conversion makes of the digits of text.
double converted(const std::string& text) {
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

TEST(NumberLiterals, IntegersUpToTheirLimitsAndBeyond) {
  struct Case {
    const char* text;
    bool integer;
    int64_t value;  // integer: the value
    int width, decimals;
  };
  const Case cases[] = {
      {"0", true, 0, 10, 0},
      {"007", true, 7, 10, 0},
      {"000000000000000000000000000042", true, 42, 10, 0},
      {"999999999", true, 999999999, 10, 0},
      {"1234567890", true, 1234567890, 11, 0},
      {"9007199254740992", true, 9007199254740992, 17, 0},  // 2^53
      {"9007199254740993", true, 9007199254740993, 17, 0},
      {"9223372036854775807", true, INT64_MAX, 20, 0},  // 2^63 - 1
      {"9223372036854775808", false, 0, 20, 0},         // 2^63
      {"18446744073709551616", false, 0, 21, 0},        // 2^64
      {"99999999999999999999", false, 0, 21, 0},
      {"0x7FFFFFFFFFFFFFFF", true, INT64_MAX, 20, 0},
      {"9007199254740993.0", false, 0, 17, 1},
      {"9007199254740992.5", false, 0, 17, 1},
      {"1.0000000000000000000001", false, 0, 10, 22},
      {"0.0000000000000000000000000001", false, 0, 10, 28},
      {"12.", false, 0, 10, 0},
      {".25", false, 0, 10, 2},
  };
  for (const Case& c : cases) {
    Value v = literal(c.text);
    ASSERT_EQ(v.isInteger(), c.integer) << c.text;
    if (c.integer) EXPECT_EQ(v.asInteger(), c.value) << c.text;
    else EXPECT_EQ(v.asDouble(), converted(c.text)) << c.text;
    EXPECT_EQ(v.width(), c.width) << c.text;
    EXPECT_EQ(v.decimals(), c.decimals) << c.text;
  }
}

// Decimal literals of every length up to and past what is read exactly:
// the same double as a full conversion, bit for bit.
TEST(NumberLiterals, DecimalsAgreeWithAFullConversion) {
  std::mt19937_64 rng(20261225);
  for (int i = 0; i < 4000; ++i) {
    std::string text;
    const int whole = static_cast<int>(rng() % 22), frac = 1 + static_cast<int>(rng() % 25);
    for (int k = 0; k < whole; ++k) text += static_cast<char>('0' + rng() % 10);
    text += '.';
    for (int k = 0; k < frac; ++k) text += static_cast<char>('0' + (k < frac / 2 && rng() % 3 == 0 ? 0 : rng() % 10));
    Value v = literal(text);
    ASSERT_TRUE(v.isDouble()) << text;
    ASSERT_EQ(v.asDouble(), converted(text)) << text;
    ASSERT_EQ(v.decimals(), frac) << text;
  }
}

std::string numbered(size_t i) { return "2000000 + " + std::to_string(i); }

// Through several wraps the cache keeps exactly the newest texts, each of
// them found (entries moved back when older ones left stay reachable).
TEST(CompileCacheWrap, KeepsExactlyTheNewestTexts) {
  CompileCache& cache = xrt::macro::state().cache;
  const size_t n = CompileCache::kEntries;
  const size_t total = 3 * n + n / 3;
  for (size_t i = 0; i < total; ++i) ASSERT_TRUE(xrt::macro::cachedProgram(numbered(i))) << i;
  EXPECT_EQ(cache.size(), n);
  for (size_t i = total - n; i < total; ++i) {
    xrt::macro::Program* p = cache.find(numbered(i));
    ASSERT_NE(p, CompileCache::end()) << i;
    EXPECT_EQ(p->text, numbered(i));
  }
  for (size_t i = total - n - 300; i < total - n; ++i) EXPECT_EQ(cache.find(numbered(i)), CompileCache::end()) << i;
  // A kept text comes back as the same program; one that left is compiled anew.
  EXPECT_EQ(xrt::macro::cachedProgram(numbered(total - 1)).get(), cache.find(numbered(total - 1)));
  EXPECT_EQ(mt::run(numbered(0)).value.toInt(), 2000000);
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.find(numbered(total - 1)), CompileCache::end());
}

// Texts past the cache's text limit, names and literals longer than any
// buffer, many nodes and blocks in one text.
TEST(LongTexts, CompileAndRunAsShortOnes) {
  std::string sum = "0";
  for (int i = 1; i <= 700; ++i) sum += "+" + std::to_string(i);
  ASSERT_GT(sum.size(), xrt::macro::MacroState::kCacheTextLimit);
  EXPECT_EQ(mt::run(sum).value.toInt(), 700 * 701 / 2);
  EXPECT_EQ(mt::run(sum).value.toInt(), 700 * 701 / 2);

  const std::string name(3000, 'q');
  const std::string upperName(3000, 'Q');
  EXPECT_EQ(mt::shown("Eval({|" + name + "| " + upperName + " * 2}, 21)"), "        42");
  const std::string text(5000, 'x');
  EXPECT_EQ(mt::run("Len(\"" + text + "\")").value.toInt(), 5000);

  std::string blocks = "{";
  for (int i = 0; i < 300; ++i) blocks += (i ? ", " : "") + std::string("{|a| a + ") + std::to_string(i) + "}";
  blocks += "}";
  Value arr = mt::run(blocks).value;
  ASSERT_TRUE(arr.isArray());
  ASSERT_EQ(arr.items().size(), 300u);
  EXPECT_EQ(xrt::evalBlock(arr.items()[299], {Value::integer(1)}).toInt(), 300);
}

// Names met again in another letter case are the same variable; names
// that share a slot of the parser's name cache stay apart.
TEST(LongTexts, NamesAreResolvedByTheirWholeSpelling) {
  for (int i = 0; i < 2000; ++i) {
    const std::string n = "mcName" + std::to_string(i);
    ASSERT_TRUE(mt::run(n + " := " + std::to_string(i)).ok) << n;
  }
  for (int i = 0; i < 2000; ++i) {
    const std::string n = "MCNAME" + std::to_string(i), lower = "mcname" + std::to_string(i);
    ASSERT_EQ(mt::run(n + " * 2 - " + lower).value.toInt(), i) << n;
  }
}

}  // namespace
