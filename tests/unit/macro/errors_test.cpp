// The standard run-time errors: the fields of the error object and what
// the expression yields when the error block returns a value.
#include "macro_support.hpp"

namespace {

using mt::field;
using xrt::Value;

// One row pairs an expression with the error object it has to raise. FieldsOfTheErrorObject checks
// the whole row, while ReturningFromTheErrorBlock needs just expr and canSubstitute.
struct ErrCase {
  const char* expr;
  int subCode;
  int genCode;
  const char* description;
  const char* operation;
  // Written the way mt::argsText prints ARGS. "NIL" covers two cases there, an ARGS that is NIL
  // itself and an array whose single element is NIL, so a row cannot tell them apart.
  const char* args;
  // Decides what happens when the error block returns a value: true lets the expression yield it,
  // false ends in Unrecoverable. It does not follow from subCode, since n[1] and a["x"] both
  // report 1068 and differ here.
  bool canSubstitute;
  // Also sets the TRIES value expected by the first test: 1 when true, 0 when false.
  bool canRetry;
};

class Errors : public ::testing::Test {
 protected:
  // Runs before each test, so a test may overwrite these variables without disturbing the next
  // one. The expressions refer to them in lower case.
  void SetUp() override {
    mt::setVar("N", Value::integer(1));
    mt::setVar("C", Value::string("a"));
    mt::setVar("D", Value::date(xrt::fmt::dayFromYmd(2024, 1, 1)));
    mt::setVar("A", mt::run("{1}").value);
    mt::setVar("B", mt::run("{|| 1}").value);
    mt::setVar("O", mt::run("ErrorNew()").value);
  }
};

// The expected operation is not always the operator as typed: ** is reported as ^, and both != and
// # as <>. Operands appear after evaluation, so 0 / (n - 1) lists N 0, N 0. A failed element
// access lists the array before the index ("A, N 5"), a failed assignment the index alone ("N 5").
const ErrCase kCases[] = {
    {"NoSuchFunc(1, \"x\")", 1001, 12, "Undefined function", "NOSUCHFUNC", "N 1, C \"x\"", true, false},
    {"undefinedVar", 1003, 14, "Variable does not exist", "UNDEFINEDVAR", "NIL", false, true},
    {"n[1] := 2", 1069, 1, "Argument error", "array assign", "N 1", false, false},
    {"n[1]", 1068, 1, "Argument error", "array access", "N 1, N 1", false, false},
    {"a[5]", 1132, 2, "Bound error", "array access", "A, N 5", false, false},
    {"a[5] := 7", 1133, 2, "Bound error", "array assign", "N 5", false, false},
    {"a[0]", 1132, 2, "Bound error", "array access", "A, N 0", false, false},
    {"a[\"x\"]", 1068, 1, "Argument error", "array access", "A, C \"x\"", true, false},
    {"1 + \"a\"", 1081, 1, "Argument error", "+", "N 1, C \"a\"", true, false},
    {"NIL + 1", 1081, 1, "Argument error", "+", "NIL, N 1", true, false},
    {"c - 1", 1082, 1, "Argument error", "-", "C \"a\", N 1", true, false},
    {"1 - d", 1082, 1, "Argument error", "-", "N 1, D 20240101", true, false},
    {"c * 1", 1083, 1, "Argument error", "*", "C \"a\", N 1", true, false},
    {"c / 1", 1084, 1, "Argument error", "/", "C \"a\", N 1", true, false},
    {"c % 1", 1085, 1, "Argument error", "%", "C \"a\", N 1", true, false},
    {"c ** 1", 1088, 1, "Argument error", "^", "C \"a\", N 1", true, false},
    {"c ^ 1", 1088, 1, "Argument error", "^", "C \"a\", N 1", true, false},
    {"n == c", 1070, 1, "Argument error", "==", "N 1, C \"a\"", true, false},
    {"n = c", 1071, 1, "Argument error", "=", "N 1, C \"a\"", true, false},
    {"a = a", 1071, 1, "Argument error", "=", "A, A", true, false},
    {"n != c", 1072, 1, "Argument error", "<>", "N 1, C \"a\"", true, false},
    {"n <> c", 1072, 1, "Argument error", "<>", "N 1, C \"a\"", true, false},
    {"n # c", 1072, 1, "Argument error", "<>", "N 1, C \"a\"", true, false},
    {"n < c", 1073, 1, "Argument error", "<", "N 1, C \"a\"", true, false},
    {"NIL < 1", 1073, 1, "Argument error", "<", "NIL, N 1", true, false},
    {"n > c", 1075, 1, "Argument error", ">", "N 1, C \"a\"", true, false},
    {"n <= c", 1074, 1, "Argument error", "<=", "N 1, C \"a\"", true, false},
    {"n >= c", 1076, 1, "Argument error", ">=", "N 1, C \"a\"", true, false},
    {"n $ c", 1109, 1, "Argument error", "$", "N 1, C \"a\"", true, false},
    {"-c", 1080, 1, "Argument error", "-", "C \"a\"", true, false},
    {"-d", 1080, 1, "Argument error", "-", "D 20240101", true, false},
    {".NOT. n", 1077, 1, "Argument error", ".NOT.", "N 1", true, false},
    {".NOT. c", 1077, 1, "Argument error", ".NOT.", "C \"a\"", true, false},
    {"++c", 1086, 1, "Argument error", "++", "C \"a\"", true, false},
    {"--c", 1087, 1, "Argument error", "--", "C \"a\"", true, false},
    {"n / 0", 1340, 5, "Zero divisor", "/", "N 1, N 0", true, false},
    {"0 / (n - 1)", 1340, 5, "Zero divisor", "/", "N 0, N 0", true, false},
    {"n % 0", 1341, 5, "Zero divisor", "%", "N 1, N 0", true, false},
    {"o:foo", 1004, 13, "No exported method", "FOO", "O", true, false},
    {"o:foo := 1", 1005, 16, "No exported variable", "FOO", "O, N 1", true, false},
    {"n:foo", 1004, 13, "No exported method", "FOO", "N 1", true, false},
    {"n:foo := 1", 1005, 16, "No exported variable", "FOO", "N 1, N 1", true, false},
    {"NIL:foo", 1004, 13, "No exported method", "FOO", "NIL", true, false},
    {"&(\"1 +\")", 1449, 7, "Syntax error", "&", "C \"1 +\"", true, false},
    {"&(\"undefinedVar2\")", 1003, 14, "Variable does not exist", "UNDEFINEDVAR2", "NIL", false, true},
    {"Eval(n)", 1004, 13, "No exported method", "EVAL", "N 1", true, false},
    {"Eval(c)", 1004, 13, "No exported method", "EVAL", "C \"a\"", true, false},
    {"Eval(NIL)", 1004, 13, "No exported method", "EVAL", "NIL", true, false},
    {"a[1, 1]", 1068, 1, "Argument error", "array access", "N 1, N 1", false, false},
    {"&n", 1065, 1, "Argument error", "&", "N 1", true, false},
};

TEST_F(Errors, FieldsOfTheErrorObject) {
  for (const ErrCase& c : kCases) {
    mt::setVar("C", Value::string("a"));
    mt::Outcome o = mt::run(c.expr);
    // Fatal on purpose: had the expression succeeded, o.error would still be NIL and the sends
    // below would have no error object to ask. The first failing row therefore ends the loop.
    ASSERT_FALSE(o.ok) << c.expr;
    ASSERT_TRUE(o.error.isObject()) << c.expr;
    const Value& e = o.error;
    EXPECT_EQ(field(e, "SUBSYSTEM"), "BASE") << c.expr;
    // field() turns numbers into decimal text and logicals into .T. or .F., so the expected values
    // are compared as strings.
    EXPECT_EQ(field(e, "SUBCODE"), std::to_string(c.subCode)) << c.expr;
    EXPECT_EQ(field(e, "GENCODE"), std::to_string(c.genCode)) << c.expr;
    EXPECT_EQ(field(e, "DESCRIPTION"), c.description) << c.expr;
    EXPECT_EQ(field(e, "OPERATION"), c.operation) << c.expr;
    // ARGS is fetched directly because field() handles single values, not arrays.
    EXPECT_EQ(mt::argsText(xrt::send(e, "ARGS")), c.args) << c.expr;
    EXPECT_EQ(field(e, "CANSUBSTITUTE"), c.canSubstitute ? ".T." : ".F.") << c.expr;
    EXPECT_EQ(field(e, "CANRETRY"), c.canRetry ? ".T." : ".F.") << c.expr;
    EXPECT_EQ(field(e, "CANDEFAULT"), ".F.") << c.expr;
    EXPECT_EQ(field(e, "SEVERITY"), "2") << c.expr;
    EXPECT_EQ(field(e, "TRIES"), c.canRetry ? "1" : "0") << c.expr;
  }
}

// An error block that returns "SUBST": substitutable errors yield it, the
// others end the program (unrecoverable 9001).
TEST_F(Errors, ReturningFromTheErrorBlock) {
  // These tests call evaluate directly. mt::run would install its own breaking block over this
  // one, and the returned value would never be tried.
  mt::ErrorBlockScope scope(xrt::nativeBlock([](xrt::Args&) -> Value { return Value::string("SUBST"); }));
  for (const ErrCase& c : kCases) {
    // Restores the operand for every row, because an increment stores the substitute: after a row
    // such as ++c the variable may hold "SUBST" instead of "a".
    mt::setVar("C", Value::string("a"));
    if (c.canSubstitute) {
      Value v = xrt::macro::evaluate(c.expr);
      ASSERT_TRUE(v.isString()) << c.expr;
      EXPECT_EQ(v.str(), "SUBST") << c.expr;
    } else {
      try {
        xrt::macro::evaluate(c.expr);
        // Reached only if evaluate returned normally, which means the error block's value was
        // accepted for an error that does not allow it.
        ADD_FAILURE() << c.expr << " went on";
      } catch (xrt::Unrecoverable& u) {
        EXPECT_EQ(u.code, 9001) << c.expr;
      }
    }
  }
}

// Adding one to "a" fails, and the block's "SUBST" takes the place of the sum, so that is what
// gets written back to the variable. The value of the expression itself is not checked.
TEST_F(Errors, IncrementStoresTheSubstitute) {
  mt::ErrorBlockScope scope(xrt::nativeBlock([](xrt::Args&) -> Value { return Value::string("SUBST"); }));
  mt::setVar("C", Value::string("a"));
  xrt::macro::evaluate("c++");
  EXPECT_EQ(mt::getVar("C").str(), "SUBST");
}

TEST_F(Errors, RetryReadsTheVariableAgain) {
  int calls = 0;
  // Returning true asks for a retry. The first read fails and call 1 changes nothing; the second
  // read fails and call 2 creates LATECOMER as 5; the third read succeeds, giving 5 + 1 = 6 after
  // exactly two calls.
  mt::ErrorBlockScope scope(xrt::nativeBlock([&calls](xrt::Args& a) -> Value {
    ++calls;
    if (calls == 2) mt::setVar("LATECOMER", Value::integer(5));
    return Value::logical(true);
  }));
  Value v = xrt::macro::evaluate("lateComer + 1");
  EXPECT_EQ(v.toInt(), 6);
  EXPECT_EQ(calls, 2);
}

// As an assigned value the failed macro yields the substitute, but in an argument or element list
// it adds nothing: PCount2(1, bad, 3) receives 2 arguments and {1, bad} has length 1. A valid list
// macro spreads out instead, so 1, "2, 3", 4 arrives as 4 arguments.
TEST_F(Errors, MacroSyntaxErrorAsArgumentSuppliesNoArgument) {
  mt::ErrorBlockScope scope(xrt::nativeBlock([](xrt::Args&) -> Value { return Value::string("SUBST"); }));
  EXPECT_EQ(xrt::macro::evaluate("x := &(\"1 +\")").str(), "SUBST");
  EXPECT_EQ(xrt::macro::evaluate("PCount2(1, &(\"1 +\"), 3)").toInt(), 2);
  EXPECT_EQ(xrt::macro::evaluate("PCount2(1, &(\"2, 3\"), 4)").toInt(), 4);
  EXPECT_EQ(xrt::macro::evaluate("Len({1, &(\"1 +\")})").toInt(), 1);
}

TEST_F(Errors, NoErrorCases) {
  // Dates add as day numbers: 1 January 2024 is day 2460311, twice that is 4920622, which falls on
  // 8 February 8760.
  EXPECT_EQ(mt::shown("DToS(d + d)"), "87600208");
  EXPECT_EQ(mt::shown(".T. .AND. 1"), "         1");
  EXPECT_EQ(mt::shown(".F. .OR. 1"), "         1");
  // a left operand of another type: .AND. goes on to the right, .OR. stops
  EXPECT_EQ(mt::shown("n .AND. .F."), ".F.");
  EXPECT_EQ(mt::shown("c .OR. .F."), "a");
  // Arrays can be compared with == though the table has a = a failing with 1071.
  EXPECT_EQ(mt::shown("a == a"), ".T.");
  EXPECT_EQ(mt::shown("b == b"), ".T.");
}

}  // namespace

// Counts its arguments: shows how many a call received.
XRT_FUNC(PCOUNT2) { return xrt::Value::integer(args.count()); }
