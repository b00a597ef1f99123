/*
 * Checks the runtime's values, symbol table, handling of undefined functions, unwinding and memory
 * variables through direct calls, with no compiled program. The symbol table, limits and error
 * block are shared by the whole process. A test that changes a limit or installs an error block
 * therefore puts the old one back, and the symbol test counts from the number of names already
 * entered.
 */
#include <gtest/gtest.h>

#include "xrt/limits.hpp"
#include "xrt/ops.hpp"
#include "xrt/xrt.hpp"

using namespace xrt;

TEST(Value, CopyOnWriteStrings) {
  Value a = Value::string("abc");
  Value b = a;
  b.mutableStr() += "d";
  EXPECT_EQ(a.str(), "abc");
  EXPECT_EQ(b.str(), "abcd");
}

// Appending in place happens only to a string of one owner and gives what
// plus() gives; every other case leaves the target alone.
TEST(Value, AppendInPlace) {
  Value a = Value::string("ab");
  // Kept only for comparing addresses; growth may free this buffer, so it must not be read later.
  const char* before = a.str().data();
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(ops::appendInPlace(a, Value::string("c")));
  EXPECT_EQ(a.str().size(), 1002u);
  EXPECT_NE(a.str().data(), before);  // grew (by doubling, not per append)

  Value shared = Value::string("x");
  Value other = shared;
  EXPECT_FALSE(ops::appendInPlace(shared, Value::string("y")));
  EXPECT_EQ(other.str(), "x");
  // A refused append does not split the pair either: both values still point to the same heap
  // string.
  EXPECT_EQ(shared.heap(), other.heap());

  Value memo = Value::string("m");
  memo.setMemo(true);
  ASSERT_TRUE(ops::appendInPlace(memo, Value::string("n")));
  EXPECT_EQ(memo.typeLetter(), 'C');
  EXPECT_EQ(memo.str(), "mn");

  // Source and target are one string here, so growing the target must not lose the bytes still to
  // be copied.
  Value self = Value::string("ab");
  ASSERT_TRUE(ops::appendInPlace(self, self));
  EXPECT_EQ(self.str(), "abab");

  Value number = Value::integer(1);
  EXPECT_FALSE(ops::appendInPlace(number, Value::string("a")));
  Value text = Value::string("a");
  EXPECT_FALSE(ops::appendInPlace(text, Value::integer(1)));
  EXPECT_EQ(text.str(), "a");

  const int64_t limit = limits().stringLength;
  // "abc" just fits a limit of 3 and one more character would make 4, so the append is refused.
  limits().stringLength = 3;
  Value full = Value::string("abc");
  EXPECT_FALSE(ops::appendInPlace(full, Value::string("d")));
  EXPECT_EQ(full.str(), "abc");
  limits().stringLength = limit;
}

// Unlike strings, arrays are not copied on write: a store through b is seen through a.
TEST(Value, ArraysAreShared) {
  Value a = Value::newArray(2);
  Value b = a;
  b.mutableItems()[0] = Value::integer(7);
  EXPECT_EQ(a.items()[0].asInteger(), 7);
}

TEST(Value, DefaultWidths) {
  EXPECT_EQ(Value::integer(5).width(), 10);
  EXPECT_EQ(Value::integer(99999999999LL).width(), 20);
  // Ten digits and the sign take 11 places, one more than the default width of 10, so the width
  // becomes 20.
  EXPECT_EQ(Value::integer(-1000000000LL).width(), 20);
  Value d = Value::number(2.5);
  EXPECT_EQ(d.width(), 10);
  EXPECT_EQ(d.decimals(), settings().decimals);
}

TEST(Symbols, CaseInsensitive) {
  Symbol* s = intern("MyName");
  EXPECT_EQ(s->name, "MYNAME");
  EXPECT_EQ(findSymbol("myname"), s);
  EXPECT_EQ(findSymbol("never_entered_name_x"), nullptr);
}

TEST(Symbols, ManyNamesKeepTheirSymbolsAndOrderAcrossGrowth) {
  // Enough names to grow the table several times; long names too.
  std::vector<Symbol*> entered;
  const size_t before = symbolCount();
  for (int i = 0; i < 6000; ++i) {
    std::string name = "grow_" + std::to_string(i) + (i % 7 == 0 ? std::string(80, 'x') : std::string());
    // The pointers are kept to show that growing the table never moves a symbol already handed
    // out.
    entered.push_back(intern(name));
  }
  EXPECT_EQ(symbolCount(), before + entered.size());
  for (int i = 0; i < 6000; ++i) {
    std::string name = "GROW_" + std::to_string(i) + (i % 7 == 0 ? std::string(80, 'X') : std::string());
    ASSERT_EQ(findSymbol(name), entered[i]) << name;
    EXPECT_EQ(intern(name), entered[i]);
    EXPECT_EQ(symbolAt(entered[i]->index), entered[i]);
  }
  EXPECT_EQ(findSymbol("GROW_6000"), nullptr);
}

TEST(Calls, UndefinedFunctionIsSubstitutable) {
  Value seen;
  // What the error block returns becomes the result of the failed call, so r is "SUBST".
  Value old = setErrorBlock(nativeBlock([&](Args& a) {
    seen = a[0];
    return Value::string("SUBST");
  }));
  Value r = call("NO_SUCH_FUNCTION_AT_ALL", {Value::integer(1), Value::string("x")});
  setErrorBlock(old);
  EXPECT_EQ(r.str(), "SUBST");
  ASSERT_TRUE(seen.isObject());
  EXPECT_EQ(send(seen, "SUBCODE").asInteger(), 1001);
  EXPECT_EQ(send(seen, "GENCODE").asInteger(), 12);
  EXPECT_EQ(send(seen, "DESCRIPTION").str(), "Undefined function");
  EXPECT_EQ(send(seen, "OPERATION").str(), "NO_SUCH_FUNCTION_AT_ALL");
  Value args = send(seen, "ARGS");
  ASSERT_TRUE(args.isArray());
  EXPECT_EQ(args.items().size(), 2u);
}

TEST(Errors, BreakUnwindsToProtect) {
  // Instead of returning a substitute, this block throws the error object; protect catches it,
  // stores it in got and returns false.
  Value old = setErrorBlock(nativeBlock([](Args& a) -> Value { throw Break{a[0]}; }));
  Value got;
  size_t depth = CallStack::instance().depth();
  bool done = protect([&] { call("NO_SUCH_FUNCTION_AT_ALL", {}); }, &got);
  setErrorBlock(old);
  EXPECT_FALSE(done);
  EXPECT_TRUE(got.isObject());
  EXPECT_EQ(CallStack::instance().depth(), depth);
}

TEST(Memvars, PrivateHidesAndReturns) {
  Symbol* s = intern("TEST_MV_A");
  memvar::declarePublic(s, Value::integer(1));
  {
    FrameGuard g(intern("CALLER"), Args());
    memvar::declarePrivate(s, Value::integer(2));
    EXPECT_EQ(memvar::get(s).asInteger(), 2);
    {
      // A block frame does not own what it creates.
      BlockFrameGuard b(intern("CALLER"), Args());
      // Assigning an unknown name creates it in the nearest frame that is not a block's, here g.
      // It outlives b and vanishes with g.
      memvar::put(intern("TEST_MV_NEW"), Value::integer(3));
    }
    EXPECT_TRUE(memvar::find(intern("TEST_MV_NEW")));
  }
  EXPECT_EQ(memvar::get(s).asInteger(), 1);
  EXPECT_FALSE(memvar::find(intern("TEST_MV_NEW")));
}
