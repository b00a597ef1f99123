// Compiled statements: the values, variable changes and errors of the
// statement shapes the interpreter runs most (assignments of sums,
// increments, comparisons of names and literals), whose evaluation has
// fast paths for integers held in memory variables.
#include "interp/compiler.hpp"
#include "interp/marker_blocks.hpp"
#include "interp_fixture.hpp"
#include "xrt/format.hpp"

using xrt::Value;

namespace {

// The brace lists in the table below fill these fields by position: value, nbA, nbB, error.
struct Outcome {
  std::string value, a, b, error;
};

// Sets nbA, nbB, nbS to fresh values, evaluates block, reports the result.
Outcome evaluate(const Value& block) {
  // Symbols are interned in upper case; the statements reach the same variables as nbA, nbB and
  // nbS.
  xrt::Symbol* a = xrt::intern("NBA");
  xrt::Symbol* b = xrt::intern("NBB");
  xrt::Symbol* s = xrt::intern("NBS");
  for (auto* sym : {a, b, s}) xrt::memvar::declarePublic(sym, Value());
  // An integer, a decimal number and a string, so the statements can pair like, mixed and
  // mismatched operands.
  a->memvar->v = Value::integer(7);
  b->memvar->v = Value::number(2.5);
  s->memvar->v = Value::string("ab");
  Outcome o;
  // Records subsystem, subcode and operation, then leaves the block by a throw, since the failed
  // operation has no result to go on with.
  Value old = xrt::setErrorBlock(xrt::nativeBlock([&](xrt::Args& args) -> Value {
    Value err = args[0];
    o.error = xrt::send(err, "SUBSYSTEM").str() + "/" + std::to_string(xrt::send(err, "SUBCODE").toInt()) + " " +
              xrt::send(err, "OPERATION").str();
    throw xrt::Break{Value()};
  }));
  // If the block throws, the assignment to o.value is never reached and it stays empty, as the
  // error rows expect.
  xrt::protect([&] {
    Value r = xrt::evalBlock(block, {});
    o.value = std::string(1, r.typeLetter()) + ":" + xrt::fmt::display(r);
  });
  // Puts the earlier handler back before o, which this one refers to, goes out of scope.
  xrt::setErrorBlock(old);
  // The type letter follows the display text here, so an integer 8 reads as nine blanks, then 8N.
  o.a = xrt::fmt::display(a->memvar->v) + a->memvar->v.typeLetter();
  o.b = xrt::fmt::display(b->memvar->v) + b->memvar->v.typeLetter();
  return o;
}

}  // namespace

// Three rules show in the rows. A postfix operator yields the old value: nbA++ gives 7 and leaves
// 8, while ++nbA gives 8 both times. Integer results outside 64 bits do not wrap:
// 9223372036854775807 + 1 becomes a floating value shown as 9223372036854776000. A failed
// assignment leaves its target alone, so nbA stays 7 after nbS + 1 raises BASE/1081.
TEST(StatementBlocks, ValuesVariablesAndErrors) {
  // Decimals follow the operands: nbB * 2 shows 5.00 because 2.50 has two places, while nbA + 1
  // stays a plain 8.
  struct Case {
    const char* text;
    Outcome expected;
  } cases[] = {
      {"nbA := nbA + 1", {"N:         8", "         8N", "         2.50N", ""}},
      {"nbA := nbA - nbB", {"N:         4.50", "         4.50N", "         2.50N", ""}},
      {"nbA := nbB * 2", {"N:         5.00", "         5.00N", "         2.50N", ""}},
      {"nbA := nbB", {"N:         2.50", "         2.50N", "         2.50N", ""}},
      {"nbA := 5", {"N:         5", "         5N", "         2.50N", ""}},
      {"nbA += 3", {"N:        10", "        10N", "         2.50N", ""}},
      {"nbB -= nbA", {"N:        -4.50", "         7N", "        -4.50N", ""}},
      {"nbA *= nbB", {"N:        17.50", "        17.50N", "         2.50N", ""}},
      {"nbA++", {"N:         7", "         8N", "         2.50N", ""}},
      {"nbA--", {"N:         7", "         6N", "         2.50N", ""}},
      {"++nbA", {"N:         8", "         8N", "         2.50N", ""}},
      {"--nbB", {"N:         1.50", "         7N", "         1.50N", ""}},
      {"nbA < 8", {"L:.T.", "         7N", "         2.50N", ""}},
      {"nbA <= 7", {"L:.T.", "         7N", "         2.50N", ""}},
      {"nbA > nbB", {"L:.T.", "         7N", "         2.50N", ""}},
      {"nbA >= 7.5", {"L:.F.", "         7N", "         2.50N", ""}},
      {"nbA = 7", {"L:.T.", "         7N", "         2.50N", ""}},
      {"nbA == 7", {"L:.T.", "         7N", "         2.50N", ""}},
      {"nbA != 7", {"L:.F.", "         7N", "         2.50N", ""}},
      {"nbA <> 6", {"L:.T.", "         7N", "         2.50N", ""}},
      {"nbA # 7", {"L:.F.", "         7N", "         2.50N", ""}},
      {"nbS + nbA", {"", "         7N", "         2.50N", "BASE/1081 +"}},
      {"nbA := nbS + 1", {"", "         7N", "         2.50N", "BASE/1081 +"}},
      {"nbS < nbA", {"", "         7N", "         2.50N", "BASE/1073 <"}},
      {"nbA := nbNone", {"", "         7N", "         2.50N", "BASE/1003 NBNONE"}},
      {"nbNone < 1", {"", "         7N", "         2.50N", "BASE/1003 NBNONE"}},
      {"nbA := 9223372036854775807 + 1", {"N: 9223372036854776000", " 9223372036854776000N", "         2.50N", ""}},
      {"nbA := nbA - 9223372036854775807 - 9", {"N:-9223372036854776000", "-9223372036854776000N", "         2.50N", ""}},
      {"nbS := nbS + nbS", {"C:abab", "         7N", "         2.50N", ""}},
      {"nbS == \"ab\"", {"L:.T.", "         7N", "         2.50N", ""}},
      {"nbA := 1.50 + 1", {"N:         2.50", "         2.50N", "         2.50N", ""}},
      {"nbA := nbA + nbA", {"N:        14", "        14N", "         2.50N", ""}},
      {"nbB := nbA - 10", {"N:        -3", "         7N", "        -3N", ""}},
      {"nbA := nbNone + 1", {"", "         7N", "         2.50N", "BASE/1003 NBNONE"}},
      {"nbA := 1 + nbNone", {"", "         7N", "         2.50N", "BASE/1003 NBNONE"}},
      {"nbA < nbB", {"L:.F.", "         7N", "         2.50N", ""}},
  };
  for (const Case& c : cases) {
    // Variables are reset inside evaluate, so no row depends on the one before it.
    Outcome o = evaluate(vx::compileStatement(c.text));
    EXPECT_EQ(o.value, c.expected.value) << c.text;
    EXPECT_EQ(o.a, c.expected.a) << c.text;
    // Checked on every row, so that a statement meant for nbA cannot change nbB unnoticed.
    EXPECT_EQ(o.b, c.expected.b) << c.text;
    // An empty expectation counts too: it demands that no error was raised.
    EXPECT_EQ(o.error, c.expected.error) << c.text;
  }
}

TEST(StatementBlocks, MarkerCallsInTheirPlainForm) {
  // Lists may be empty, an argument may be missing, and an initial value may itself hold braces
  // and commas, as in s := {1, 2}.
  for (const char* text : {"VX_LocalParams( { \"a\", \"b\" } )", "VX_Locals( { \"n := 0\", \"m\" } )",
                           "VX_SetReturn(  )", "VX_SetReturn( a + b )", "vx_setreturn( f( \")\" ) )",
                           "VX_Statics( { \"s := {1, 2}\" } )", "VX_Params( {} )"})
    EXPECT_TRUE(vx::markerBlock(text).isBlock()) << text;
  // Here the call is not the whole text, or its argument is not a plain list or expression, so the
  // result must not be a block.
  for (const char* text : {"VX_SetReturn( a ) + 1", "VX_Locals( aNames )", "VX_Locals( { \"a\" } , 1 )",
                           "VX_SetReturn( x[1] )", "VX_LocalParams( { \"&x\" } )", "VX_ProcName()",
                           "VX_Locals( { \"a\", } )"})
    EXPECT_FALSE(vx::markerBlock(text).isBlock()) << text;
}
