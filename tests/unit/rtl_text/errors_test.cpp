// Wrong argument types raise the standard argument errors; the error block's
// value is the call's value. Huge counts raise instead of allocating.
#include "support.hpp"

namespace rtl_text {
namespace {

// One row of the table: the function to call, its arguments, and the sub-code and operation text
// expected in the error. The operation has its own column because it can differ from the function
// name: MOD reports "%", the operator it shares its error with.
struct BadCall {
  const char* fn;
  std::vector<Value> args;
  int subCode;
  const char* operation;
};

TEST(Errors, ArgumentErrors) {
  // Some rows start with good arguments, so that only a later one is at fault: STR(1, 5, "a") must
  // fail on its decimals alone. An explicit NIL is a wrong type here, not an omitted argument, as
  // in STR(1, NIL) and SUBSTR("abc", 1, NIL). TRIM and RTRIM share sub-code 1100, yet each must
  // report the name it was called by.
  const BadCall calls[] = {
      {"SUBSTR", {I(1), I(1)}, 1110, "SUBSTR"},
      {"SUBSTR", {S("a"), S("a")}, 1110, "SUBSTR"},
      {"LEFT", {I(1), I(1)}, 1124, "LEFT"},
      {"STR", {S("a")}, 1099, "STR"},
      {"STR", {I(1), S("a")}, 1099, "STR"},
      {"STR", {I(1), Value()}, 1099, "STR"},
      {"STR", {I(1), I(5), S("a")}, 1099, "STR"},
      {"STRZERO", {S("a")}, 9999, "STRZERO"},
      {"SUBSTR", {S("abc"), I(1), Value()}, 1110, "SUBSTR"},
      {"UPPER", {I(1)}, 1102, "UPPER"},
      {"UPPER", {Value()}, 1102, "UPPER"},
      {"LOWER", {I(1)}, 1103, "LOWER"},
      {"LEN", {I(1)}, 1111, "LEN"},
      {"LEN", {T()}, 1111, "LEN"},
      {"VAL", {I(1)}, 1098, "VAL"},
      {"AT", {I(1), S("a")}, 1108, "AT"},
      {"STRTRAN", {I(1), S("a")}, 1126, "STRTRAN"},
      {"REPLICATE", {I(1), I(2)}, 1106, "REPLICATE"},
      {"SPACE", {S("a")}, 1105, "SPACE"},
      {"CHR", {S("a")}, 1104, "CHR"},
      {"ASC", {I(1)}, 1107, "ASC"},
      {"TRIM", {I(1)}, 1100, "TRIM"},
      {"RTRIM", {I(1)}, 1100, "RTRIM"},
      {"LTRIM", {I(1)}, 1101, "LTRIM"},
      {"ALLTRIM", {I(1)}, 2022, "ALLTRIM"},
      {"ABS", {S("a")}, 1089, "ABS"},
      {"INT", {S("a")}, 1090, "INT"},
      {"ROUND", {I(1), S("a")}, 1094, "ROUND"},
      {"MOD", {S("a"), I(1)}, 1085, "%"},
      {"MAX", {I(1), S("a")}, 1093, "MAX"},
      {"MIN", {I(1), S("a")}, 1092, "MIN"},
      {"SQRT", {S("a")}, 1097, "SQRT"},
      {"EXP", {S("a")}, 1096, "EXP"},
      {"LOG", {S("a")}, 1095, "LOG"},
      {"TRANSFORM", {Value::newArray(0), S("")}, 1122, "TRANSFORM"},
  };
  for (const BadCall& c : calls) {
    // A new recorder for each row keeps its list down to this row's error, so index 0 below is the
    // right one.
    ErrorRecorder rec;
    xrt::ArgList list;
    for (const Value& v : c.args) list.push(v);
    xrt::Args a = list.args();
    Value r = xrt::call(xrt::intern(c.fn), a);
    // This must stop the test, since the field checks below read entry 0. An exact count of one
    // also catches a function that raises a second error after the first was answered.
    ASSERT_EQ(rec.seen.size(), 1u) << c.fn;
    EXPECT_EQ(r.str(), "SUBST") << c.fn;
    EXPECT_EQ(rec.field(0, "SUBCODE").asInteger(), c.subCode) << c.fn;
    EXPECT_EQ(rec.field(0, "GENCODE").asInteger(), xrt::EG_ARG) << c.fn;
    EXPECT_EQ(rec.field(0, "DESCRIPTION").str(), "Argument error") << c.fn;
    EXPECT_EQ(rec.field(0, "OPERATION").str(), c.operation) << c.fn;
    EXPECT_TRUE(rec.field(0, "CANSUBSTITUTE").asLogical()) << c.fn;
    Value errArgs = rec.field(0, "ARGS");
    ASSERT_TRUE(errArgs.isArray()) << c.fn;
    // The error carries the full argument list, NIL included: SUBSTR("abc", 1, NIL) must report
    // three arguments.
    EXPECT_EQ(errArgs.items().size(), c.args.size()) << c.fn;
  }
}

TEST(Errors, ModByZero) {
  // Both arguments are numbers, so this is a zero-divide error and not an argument error. The
  // block answers 7, which must come back as the result of MOD.
  ErrorRecorder rec(I(7));
  Value r = call("MOD", {I(1), I(0)});
  ASSERT_EQ(rec.seen.size(), 1u);
  EXPECT_EQ(r.asInteger(), 7);
  EXPECT_EQ(rec.field(0, "SUBCODE").asInteger(), 1341);
  EXPECT_EQ(rec.field(0, "GENCODE").asInteger(), xrt::EG_ZERODIV);
  EXPECT_EQ(rec.field(0, "OPERATION").str(), "%");
}

TEST(Errors, HugeCountsRaiseStringOverflow) {
  struct Huge { const char* fn; std::vector<Value> args; };
  // The counts are valid numbers but far too large. REPLICATE("ab", 10^12) would need 2 * 10^12
  // bytes, and 1e300 does not even fit a 64-bit integer, so the size has to be judged before any
  // conversion or allocation.
  const Huge calls[] = {
      {"SPACE", {L("1000000000000")}},
      {"REPLICATE", {S("ab"), L("1000000000000")}},
      {"REPLICATE", {S("x"), D(1e300)}},
      {"PADR", {S("x"), L("1000000000000")}},
  };
  for (const Huge& c : calls) {
    ErrorRecorder rec(S(""));
    xrt::ArgList list;
    for (const Value& v : c.args) list.push(v);
    xrt::Args a = list.args();
    Value r = xrt::call(xrt::intern(c.fn), a);
    ASSERT_EQ(rec.seen.size(), 1u) << c.fn;
    EXPECT_EQ(rec.field(0, "GENCODE").asInteger(), xrt::EG_STROVERFLOW) << c.fn;
    EXPECT_EQ(r.str(), "") << c.fn;
  }
  // Negative counts are simply empty.
  EXPECT_EQ(call("REPLICATE", {S("x"), I(-1)}).str(), "");
  // The large negative count guards against narrowing: cut to 32 bits, -1000000000000 would become
  // 727379968, a positive length.
  EXPECT_EQ(call("SPACE", {L("-1000000000000")}).str(), "");
}

// Wrong types where the language returns a neutral value instead.
TEST(Errors, NeutralResults) {
  // One recorder spans all the calls below; its count, checked last, shows that none of them
  // raised an error on the way to its neutral value.
  ErrorRecorder rec;
  EXPECT_EQ(call("RAT", {I(1), S("a")}).asInteger(), 0);
  EXPECT_EQ(call("STUFF", {I(1), I(1), I(1), S("x")}).str(), "");
  EXPECT_EQ(call("STUFF", {S("abc"), I(1), I(1)}).str(), "");
  EXPECT_EQ(call("PADL", {Value::newArray(0), I(3)}).str(), "");
  EXPECT_EQ(call("SOUNDEX", {I(1)}).str(), "0000");
  EXPECT_TRUE(call("DESCEND", {Value::newArray(0)}).isNil());
  EXPECT_EQ(call("WORD", {S("a")}).asInteger(), 0);
  EXPECT_EQ(rec.seen.size(), 0u);
}

}  // namespace
}  // namespace rtl_text
