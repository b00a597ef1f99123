// The native blocks of simple statements must do what the expression
// compiler's blocks do: same values, same variable changes, same errors.
#include "interp/simple_blocks.hpp"

#include "interp/marker_blocks.hpp"
#include "interp_fixture.hpp"
#include "xrt/format.hpp"

using xrt::Value;

namespace {

// What one evaluation yields, as text, so two runs compare field by field. A block that fails
// leaves value empty.
struct Outcome {
  std::string value, a, b, error;
};

// Sets nbA, nbB, nbS to fresh values, evaluates block, reports the result.
Outcome evaluate(const Value& block) {
  xrt::Symbol* a = xrt::intern("NBA");
  xrt::Symbol* b = xrt::intern("NBB");
  xrt::Symbol* s = xrt::intern("NBS");
  // Declared afresh for each evaluation, because the statements change them and both blocks must
  // start from the same state.
  for (auto* sym : {a, b, s}) xrt::memvar::declarePublic(sym, Value());
  a->memvar->v = Value::integer(7);
  b->memvar->v = Value::number(2.5);
  s->memvar->v = Value::string("ab");
  Outcome o;
  // Notes the error as, for example, "BASE/1081 +", then throws to abandon the block; protect
  // below stops the throw.
  Value old = xrt::setErrorBlock(xrt::nativeBlock([&](xrt::Args& args) -> Value {
    Value err = args[0];
    o.error = xrt::send(err, "SUBSYSTEM").str() + "/" + std::to_string(xrt::send(err, "SUBCODE").toInt()) + " " +
              xrt::send(err, "OPERATION").str();
    throw xrt::Break{Value()};
  }));
  xrt::protect([&] {
    Value r = xrt::evalBlock(block, {});
    // The type letter tells apart values that display alike.
    o.value = std::string(1, r.typeLetter()) + ":" + xrt::fmt::display(r);
  });
  // The handler refers to the local o, so it must not stay installed after this function returns.
  xrt::setErrorBlock(old);
  o.a = xrt::fmt::display(a->memvar->v) + a->memvar->v.typeLetter();
  o.b = xrt::fmt::display(b->memvar->v) + b->memvar->v.typeLetter();
  return o;
}

}  // namespace

TEST(NativeBlocks, MatchTheExpressionCompiler) {
  // The list mixes integers, decimals and strings, reads the undeclared nbNone, and adds 1 to the
  // largest 64-bit integer to leave the integer range.
  const char* statements[] = {
      "nbA := nbA + 1",  "nbA := nbA - nbB", "nbA := nbB * 2", "nbA := nbB",  "nbA := 5",      "nbA += 3",
      "nbB -= nbA",      "nbA *= nbB",       "nbA++",          "nbA--",       "++nbA",         "--nbB",
      "nbA < 8",         "nbA <= 7",         "nbA > nbB",      "nbA >= 7.5",  "nbA = 7",       "nbA == 7",
      "nbA != 7",        "nbA <> 6",         "nbA # 7",        "nbS + nbA",   "nbA := nbS + 1", "nbS < nbA",
      "nbA := nbNone",   "nbNone < 1",       "nbA := 9223372036854775807 + 1",
      "nbS := nbS + nbS", "nbS == \"ab\"",   "nbA := 1.50 + 1",
  };
  for (const char* text : statements) {
    Value native = vx::simpleBlock(text);
    // The same text wrapped as a block gives the reference result.
    Value compiled = xrt::macro::compile(std::string("{||") + text + "}");
    if (!native.isBlock()) continue;  // not a simple shape: nothing to compare
    Outcome n = evaluate(native), c = evaluate(compiled);
    EXPECT_EQ(n.value, c.value) << text;
    EXPECT_EQ(n.a, c.a) << text;
    EXPECT_EQ(n.b, c.b) << text;
    EXPECT_EQ(n.error, c.error) << text;
  }
}

TEST(NativeBlocks, OnlySimpleShapesAreTaken) {
  for (const char* text : {"nbA := nbA + 1", "nbA++", "nbA < 3", "nbA := 5", "nbA += 2"})
    EXPECT_TRUE(vx::simpleBlock(text).isBlock()) << text;
  // Near misses: a second operator, a signed literal, a call, an index, a division, a statement
  // cut short. None may yield a block, not even for the part that fits.
  for (const char* text : {"nbA := nbA + 1 + 2", "nbA := -1", "nbA := Len( nbS )", "nbA[1] := 2", "a->b := 1",
                           "nbA := NIL", "nbA < .T.", "nbA := \"x\"", "nbA .AND. nbB", "x := y := 1", "",
                           "nbA :=", "++", "nbA := nbA / 2", "QSelf() == NIL"})
    EXPECT_FALSE(vx::simpleBlock(text).isBlock()) << text;
}

TEST(NativeBlocks, MarkerCallsInTheirPlainForm) {
  // Letter case is ignored, and a parenthesis inside quotes must not close the call.
  for (const char* text : {"VX_LocalParams( { \"a\", \"b\" } )", "VX_Locals( { \"n := 0\", \"m\" } )",
                           "VX_SetReturn(  )", "VX_SetReturn( a + b )", "vx_setreturn( f( \")\" ) )",
                           "VX_Statics( { \"s := {1, 2}\" } )", "VX_Params( {} )"})
    EXPECT_TRUE(vx::markerBlock(text).isBlock()) << text;
  // Text after the call, a variable in place of the literal list, a second argument, a macro name
  // or a trailing comma rules the plain form out.
  for (const char* text : {"VX_SetReturn( a ) + 1", "VX_Locals( aNames )", "VX_Locals( { \"a\" } , 1 )",
                           "VX_SetReturn( x[1] )", "VX_LocalParams( { \"&x\" } )", "VX_ProcName()",
                           "VX_Locals( { \"a\", } )"})
    EXPECT_FALSE(vx::markerBlock(text).isBlock()) << text;
}
