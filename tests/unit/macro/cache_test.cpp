// The cache of texts compiled at run time: a full cache gives up entries one
// at a time, and a program it gives up lives on while a block holds it.
#include "../../../runtime/macro/internal.hpp"
#include "macro_support.hpp"

namespace {

using xrt::Value;
using xrt::macro::MacroState;

std::string numbered(size_t i) { return "1000000 + " + std::to_string(i); }

TEST(CompileCache, FullCacheEvictsGraduallyAndStaysCorrect) {
  const size_t limit = MacroState::kCacheLimit;
  Value block = xrt::macro::evaluate("{|x| x * 3}");
  ASSERT_TRUE(block.isBlock());
  for (size_t i = 0; i < 3 * limit; ++i) {
    mt::Outcome o = mt::run(numbered(i));
    ASSERT_TRUE(o.ok) << numbered(i);
    ASSERT_EQ(o.value.toInt(), static_cast<int64_t>(1000000 + i));
    ASSERT_LE(xrt::macro::state().cache.size(), limit);
  }
  // Still full after the overflow: nothing was flushed wholesale.
  EXPECT_EQ(xrt::macro::state().cache.size(), limit);
  // A text seen again while full is found, not compiled afresh.
  const std::string hot = "2 * 21";
  auto first = xrt::macro::cachedProgram(hot);
  EXPECT_EQ(xrt::macro::cachedProgram(hot).get(), first.get());
  EXPECT_EQ(mt::run(hot).value.toInt(), 42);
  // The block's program has long left the cache; the block still runs.
  EXPECT_EQ(xrt::evalBlock(block, {Value::integer(14)}).toInt(), 42);
}

TEST(CompileCache, FailedTextsLeaveNoEntry) {
  const size_t before = xrt::macro::state().cache.size();
  for (const char* bad : {"1 +", "(((", "{|x| ", "a b c"}) {
    EXPECT_FALSE(mt::run(bad).ok) << bad;
    EXPECT_EQ(xrt::macro::state().cache.find(std::string(bad)), xrt::macro::state().cache.end()) << bad;
  }
  EXPECT_LE(xrt::macro::state().cache.size(), before);
}

}  // namespace
