/*
 * Evaluates expression text to check that DO reaches its target by name, reference or block, that
 * MemvarBlock's block reads and assigns a variable, and that IsPrinter reflects whether the
 * printer file can be written.
 */
#include <gtest/gtest.h>

#include "xrt/xrt.hpp"

using xrt::Value;

namespace {

Value eval(const char* text) { return xrt::macro::evaluate(text); }

TEST(Do, CallsByNameReferenceAndBlock) {
  EXPECT_EQ(eval("DO( \"UPPER\", \"abc\" )").str(), "ABC");
  EXPECT_EQ(eval("DO( @Upper(), \"xy\" )").str(), "XY");
  EXPECT_EQ(eval("DO( {|a, b| a + b}, 2, 3 )").toInt(), 5);
}

TEST(Do, BadTargetsAreArgumentErrors) {
  Value seen;
  // The block returns instead of throwing, so SUBST becomes the result of DO. Each error
  // overwrites seen, so its fields are checked before the next failing call.
  Value old = xrt::setErrorBlock(xrt::nativeBlock([&](xrt::Args& a) {
    seen = a[0];
    return Value::string("SUBST");
  }));
  EXPECT_EQ(eval("DO( 1 )").str(), "SUBST");
  EXPECT_EQ(xrt::send(seen, "OPERATION").str(), "DO");
  EXPECT_EQ(eval("DO( \"NO_SUCH_FUNCTION_FOR_DO\" )").str(), "SUBST");
  EXPECT_EQ(xrt::send(seen, "SUBCODE").toInt(), 1001);
  xrt::setErrorBlock(old);
}

TEST(MemvarBlock, ReadsAndAssigns) {
  xrt::memvar::declarePublic(xrt::intern("MVB_PUB"), Value::integer(1));
  Value b = eval("MemvarBlock( \"mvb_pub\" )");
  ASSERT_TRUE(b.isBlock());
  EXPECT_EQ(xrt::evalBlock(b).toInt(), 1);
  // An argument makes the block assign; the next line confirms that the variable itself changed.
  EXPECT_EQ(xrt::evalBlock(b, {Value::integer(9)}).toInt(), 9);
  EXPECT_EQ(eval("mvb_pub").toInt(), 9);
  EXPECT_TRUE(eval("MemvarBlock( \"mvb_never_declared\" )").isNil());
  EXPECT_TRUE(eval("MemvarBlock( 1 )").isNil());
}

TEST(IsPrinter, APrinterFileInAWritableDirectoryIsReady) {
  auto& s = xrt::settings();
  std::string saved = s.printFile;
  s.printFile = "/nonexistent-dir-for-vx/prn";
  EXPECT_FALSE(eval("IsPrinter()").asLogical());
  s.printFile = ::testing::TempDir() + "vx_prn_test";
  EXPECT_TRUE(eval("IsPrinter()").asLogical());
  // The settings are shared by the whole program, so the old name goes back.
  s.printFile = saved;
}

}  // namespace
