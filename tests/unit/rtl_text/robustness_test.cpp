// Odd input never crashes or overruns: random pictures, extreme counts,
// widths and positions (run under the sanitizer build as well).
#include <cmath>
#include <limits>
#include <random>

#include "support.hpp"

namespace rtl_text {
namespace {

TEST(Robustness, RandomPictures) {
  std::mt19937 rng(12345);
  const std::string alphabet = "@!BCXZER()SD9#$*.,AXNLY -0123456789abc";
  const std::vector<Value> values = {
      L("0"), L("-0.001"), D(1e300), D(-1e300), D(std::numeric_limits<double>::infinity()),
      D(std::nan("")), I(std::numeric_limits<int64_t>::min()), I(std::numeric_limits<int64_t>::max()),
      L("1234.567"), S(""), S("abc def"), T(), F(), Date(2024, 2, 29), EmptyDate(),
  };
  for (int round = 0; round < 4000; ++round) {
    std::string pic;
    int len = static_cast<int>(rng() % 24);
    for (int i = 0; i < len; ++i) pic += alphabet[rng() % alphabet.size()];
    for (const Value& v : values) {
      std::string out;
      ASSERT_TRUE(xrt::fmt::transform(v, pic, out)) << pic;
      if (v.isNumber() && !pic.empty() && pic[0] != '@') {
        EXPECT_EQ(out.size(), pic.size()) << pic;
      }
    }
  }
}

TEST(Robustness, ExtremeNumbersInStr) {
  const std::vector<Value> values = {
      D(1e300), D(-1e300), D(std::numeric_limits<double>::infinity()), D(std::nan("")),
      I(std::numeric_limits<int64_t>::min()), D(5e-324), L("0.5"),
  };
  for (const Value& v : values) {
    for (int w : {-5, 0, 1, 2, 20, 255, 100000}) {
      for (int d : {-1, 0, 3, 60, 255}) {
        Value s = call("STR", {v, I(w), I(d)});
        ASSERT_TRUE(s.isString());
        EXPECT_LE(s.str().size(), 255u);
        Value z = call("STRZERO", {v, I(w), I(d)});
        ASSERT_TRUE(z.isString());
      }
    }
    EXPECT_TRUE(call("ROUND", {v, I(1000)}).isNumber());
    EXPECT_TRUE(call("ROUND", {v, I(-1000)}).isNumber());
    EXPECT_TRUE(call("INT", {v}).isNumber());
    EXPECT_TRUE(call("ABS", {v}).isNumber());
  }
  // The widest integer keeps all its digits.
  EXPECT_EQ(call("ABS", {I(std::numeric_limits<int64_t>::min())}).asDouble(), 9223372036854775808.0);
}

TEST(Robustness, ExtremePositionsAndCounts) {
  const std::vector<Value> counts = {
      I(std::numeric_limits<int64_t>::min()), I(-1), I(0), I(1), I(3), I(100),
      I(std::numeric_limits<int64_t>::max()), D(1e300), D(-1e300), D(std::nan("")),
  };
  for (const Value& a : counts) {
    for (const Value& b : counts) {
      EXPECT_LE(call("SUBSTR", {S("abcdef"), a, b}).str().size(), 6u);
      EXPECT_LE(call("STUFF", {S("abcdef"), a, b, S("XY")}).str().size(), 8u);
      EXPECT_LE(call("STRTRAN", {S("aaaa"), S("a"), S("bb"), a, b}).str().size(), 8u);
    }
    EXPECT_LE(call("LEFT", {S("abc"), a}).str().size(), 3u);
    EXPECT_LE(call("RIGHT", {S("abc"), a}).str().size(), 3u);
    EXPECT_TRUE(call("CHR", {a}).str().size() == 1);
  }
}

TEST(Robustness, StrTranGrowthIsBounded) {
  ErrorRecorder rec(S("stopped"));
  Value big = call("REPLICATE", {S("a"), I(1 << 20)});
  Value wide = call("REPLICATE", {S("x"), I(4096)});
  EXPECT_EQ(call("STRTRAN", {big, S("a"), wide}).str(), "stopped");
  ASSERT_EQ(rec.seen.size(), 1u);
  EXPECT_EQ(rec.field(0, "GENCODE").asInteger(), xrt::EG_STROVERFLOW);
}

}  // namespace
}  // namespace rtl_text
