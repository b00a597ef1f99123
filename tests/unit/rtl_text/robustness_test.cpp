// Odd input never crashes or overruns: random pictures, extreme counts,
// widths and positions (run under the sanitizer build as well).
#include <cmath>
#include <limits>
#include <random>

#include "support.hpp"
#include "xrt/limits.hpp"
#include "xrt/ops.hpp"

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

// Long needles whose prefixes recur in the text: the search must not slip
// past a match that overlaps a partial one.
TEST(Robustness, SearchesWithLongNeedles) {
  const std::string run(40, 'a');
  const std::string needle = run + "b";  // longer than the short-needle path
  struct Case {
    std::string hay;
    int64_t at, rat;
  };
  const std::vector<Case> cases = {
      {needle, 1, 1},
      {run + needle, 41, 41},
      {needle + run + needle, 1, 82},
      {run + run + "b" + run, 41, 41},
      {run + run, 0, 0},
      {"b" + run, 0, 0},
      {needle + "b", 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(call("AT", {S(needle), S(c.hay)}).asInteger(), c.at) << c.hay;
    EXPECT_EQ(call("RAT", {S(needle), S(c.hay)}).asInteger(), c.rat) << c.hay;
  }
  // The worst case of a naive scan: a million bytes against a needle of a
  // thousand that almost matches everywhere.
  Value hay = S(std::string(1 << 20, 'a'));
  Value almost = S(std::string(1000, 'a') + "b");
  Value reversed = S("b" + std::string(1000, 'a'));
  EXPECT_EQ(call("AT", {almost, hay}).asInteger(), 0);
  EXPECT_EQ(call("RAT", {almost, hay}).asInteger(), 0);
  EXPECT_EQ(call("RAT", {reversed, hay}).asInteger(), 0);
}

// Lowered limits refuse what they did not refuse before, with the
// language's errors, and restore cleanly.
TEST(Robustness, LoweredLimitsRefuseLargeResults) {
  const xrt::Limits saved = xrt::limits();
  xrt::limits() = {.stringLength = 1000, .arrayLength = 1000};
  ErrorRecorder rec(S("stopped"));
  EXPECT_EQ(call("SPACE", {I(1000)}).str().size(), 1000u);
  EXPECT_EQ(call("SPACE", {I(1001)}).str(), "stopped");
  EXPECT_EQ(call("REPLICATE", {S("ab"), I(501)}).str(), "stopped");
  EXPECT_EQ(call("PADR", {S("x"), I(1001)}).str(), "stopped");
  EXPECT_EQ(xrt::ops::plus(S(std::string(600, 'x')), S(std::string(600, 'y'))).str(), "stopped");
  ASSERT_EQ(rec.seen.size(), 4u);
  for (const Value& e : rec.seen) EXPECT_EQ(xrt::send(e, "GENCODE").asInteger(), xrt::EG_STROVERFLOW);
  EXPECT_TRUE(call("ARRAY", {I(1000)}).isArray());
  // A bound error cannot be answered with a value.
  EXPECT_THROW(call("ARRAY", {I(100), I(11)}), xrt::Unrecoverable);
  ASSERT_EQ(rec.seen.size(), 5u);
  EXPECT_EQ(rec.field(4, "GENCODE").asInteger(), xrt::EG_BOUND);
  xrt::limits() = saved;
  EXPECT_EQ(call("SPACE", {I(1001)}).str().size(), 1001u);
}

}  // namespace
}  // namespace rtl_text
