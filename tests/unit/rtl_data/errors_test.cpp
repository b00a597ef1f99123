// Argument errors and bad input: the standard codes, and no crash or memory
// exhaustion whatever the arguments are.
#include "script.hpp"

namespace {

// Both fields are plain text: expr goes through the macro evaluator, and error is compared by
// content with the string that rtltest::errorOf builds.
struct ErrorCase {
  const char* expr;
  const char* error;  // "SUBSYSTEM/code OPERATION" or "no error"
};

// The expected text "no error" is what errorOf returns when the evaluation completes. The size
// rows must be refused before anything is allocated: Array(100000, 100000) would need
// 10,000,000,000 elements in its inner arrays.
const ErrorCase kErrors[] = {
    {"CToD(1)", "BASE/1119 CTOD"},
    {"CToD()", "BASE/1119 CTOD"},
    {"DToC('20240101')", "BASE/1118 DTOC"},
    {"DToS(NIL)", "BASE/1120 DTOS"},
    {"Year(1)", "BASE/1112 YEAR"},
    {"Month('x')", "BASE/1113 MONTH"},
    {"Day(.T.)", "BASE/1114 DAY"},
    {"DoW({})", "BASE/1115 DOW"},
    {"CMonth(1)", "BASE/1116 CMONTH"},
    {"CDoW(1)", "BASE/1117 CDOW"},
    {"SToD(1)", "no error"},
    {"AAdd(1, 2)", "BASE/1123 AADD"},
    {"ASize(1, 2)", "BASE/2023 ASIZE"},
    {"ASize({}, 'x')", "BASE/2023 ASIZE"},
    {"AEval({1}, 1)", "BASE/2017 AEVAL"},
    {"AEval(1, {|| 1})", "BASE/2017 AEVAL"},
    {"AFill(1, 2)", "BASE/6004 AFILL"},
    {"Array(-1)", "BASE/1131 array dimension"},
    {"Array(2, -1)", "BASE/1131 array dimension"},
    {"Array(1000000000)", "BASE/1131 array dimension"},
    {"Array(100000, 100000)", "BASE/1131 array dimension"},
    {"ASize({}, 1000000000000)", "BASE/1131 array dimension"},
    {"Set(3, -1)", "BASE/2020 SET"},
    {"Set(5, -1900)", "BASE/2020 SET"},
    {"AIns(1, 1)", "no error"},
    {"ADel('x', 1)", "no error"},
    {"AScan(1, 1)", "no error"},
    {"ACopy(1, {})", "no error"},
    {"AClone(1)", "no error"},
    {"ATail(1)", "no error"},
    {"ASort(1)", "no error"},
    {"MemoLine(1)", "no error"},
    {"MLCount(NIL)", "no error"},
    {"Set('x')", "no error"},
    {"Set(99, 1)", "no error"},
};

// The first reset gives the Set rows the default settings, and the last one keeps them from
// reaching later tests. EXPECT rather than ASSERT lets the loop finish and the closing reset run
// after a mismatch.
TEST(Errors, ArgumentErrors) {
  rtltest::resetState();
  for (const ErrorCase& c : kErrors) EXPECT_EQ(rtltest::errorOf(c.expr), c.error) << c.expr;
  rtltest::resetState();
}

// Errors that can be substituted hand the error block's value back.
TEST(Errors, SubstitutedValue) {
  // Unlike the block in errorOf, which throws Break, this one returns normally, so its value
  // becomes the result of the failing call. The previous block is kept because the error block
  // outlives the test unless it is put back.
  xrt::Value old = xrt::setErrorBlock(xrt::nativeBlock([](xrt::Args&) { return xrt::Value::string("SUBST"); }));
  EXPECT_EQ(rtltest::show("CToD(1)"), "SUBST");
  EXPECT_EQ(rtltest::show("AAdd(1, 2)"), "SUBST");
  EXPECT_EQ(rtltest::show("Year(NIL)"), "SUBST");
  xrt::setErrorBlock(old);
}

// The shown text is exactly what the console would print, so padding counts: a plain number such
// as 0 is right-aligned in ten columns.
struct ValueCase {
  const char* expr;
  const char* shown;
};

// Out-of-range and odd arguments that the language answers without error.
const ValueCase kOdd[] = {
    {"Array()", "NIL"},
    {"Array('x')", "NIL"},
    {"Len(Array(0, 5))", "         0"},
    {"Len(Array(3, 0)[3])", "         0"},
    {"Set(1, 'ONWARD')", ".F."},
    {"Set(1)", ".T."},
    {"Set(1, 'OFFICE')", ".T."},
    {"Set(1)", ".F."},
    {"Set(14, 1000000000)", "        50"},
    {"Set(14)", "      4096"},
    {"Set(14, 50)", "      4096"},
    {"Len(MemoLine('x', 1000000000000))", "     65535"},
    {"MLCount(Replicate('ab ', 1000), 1)", "      2000"},
    {"MemoLine('abc', 5, 1000000000000000)", ""},
    {"MLPos('abc', 5, -1)", "         0"},
    {"AScan({1, 2, 3}, 3, 2, 1000000000000000000)", "         3"},
    {"AScan({1, 2, 3}, 3, -5, 1000000000000000000)", "         3"},
    {"Len(AFill(Array(3), 1, 2, 1000000000000000000))", "         3"},
    {"AIns({1, 2}, 1000000000000000000)[2]", "         2"},
    {"ADel({1, 2}, -1000000000000000000)[1]", "         1"},
    {"ACopy({1, 2}, {0, 0}, 1000000000000000000)[1]", "         0"},
    {"ACopy({1, 2}, {0, 0}, 1, 1000000000000000000, 2)[2]", "         1"},
    {"ASort({3, 2, 1}, 1000000000000000000)[1]", "         3"},
    {"ASort({3, 2, 1}, 2, 1000000000000000000)[1]", "         3"},
    {"DevPos(1000000000000000, -1000000000000000)", "NIL"},
    {"TString(-5)", "00:00:00"},
    {"Days(1000000000000000000)", "      11574074074074"},
    {"CToD(Replicate('9', 100))", "  /  /  "},
    {"SToD('99999999')", "  /  /  "},
    {"MemoTran(1)", ""},
    {"HardCR(NIL)", ""},
};

// Rows run in order and some depend on the one before. Set returns the old value, so Set(14,
// 1000000000) shows 50 and the next row shows the stored value, held at 4096. Huge counts are cut
// to the array, and Days(1000000000000000000) divides by 86400 and drops the fraction, giving
// 11574074074074.
TEST(Errors, OddArguments) {
  rtltest::resetState();
  // DevPos writes to the console, so the capture keeps its output out of the test log.
  rtltest::Capture cap;
  for (const ValueCase& c : kOdd) EXPECT_EQ(rtltest::show(c.expr), c.shown) << c.expr;
  rtltest::resetState();
}

// A block that is no consistent order, or that changes the array while it is
// sorted, leaves a permutation of the elements and nothing else.
TEST(Errors, SortWithHostileBlocks) {
  rtltest::resetState();
  xrt::macro::evaluate("aHostile := {}");
  // Since 211 is prime and does not divide 7919, the indexes 1 to 200 give 200 different non-zero
  // values; index 1 gives 112 and index 2 gives 13.
  xrt::macro::evaluate("AEval(Array(200), {|x, i| AAdd(aHostile, (i * 7919) % 211)})");
  xrt::macro::evaluate("nSum := 0");
  xrt::macro::evaluate("AEval(aHostile, {|x| nSum := nSum + x})");
  // The reference sum is held on the C++ side because nSum is cleared for each block.
  xrt::Value sum = xrt::macro::evaluate("nSum");
  // In turn: every pair is in order both ways, the answer is the same for (a, b) and (b, a), no
  // logical value is returned, and the array shrinks during the comparison.
  const char* blocks[] = {
      "{|a, b| .T.}",
      "{|a, b| (a + b) % 3 == 0}",
      "{|a, b| NIL}",
      "{|a, b| ASize(aHostile, 10), a < b}",
  };
  // The array is not refilled between blocks, so the shrinking block has to come last; after it,
  // neither the sum nor the length of 200 would hold.
  for (const char* b : blocks) {
    xrt::macro::evaluate(std::string("ASort(aHostile, , , ") + b + ")");
    xrt::macro::evaluate("nSum := 0");
    // NIL counts as zero, so an emptied slot shows up as a wrong sum instead of raising an error
    // in the addition.
    xrt::macro::evaluate("AEval(aHostile, {|x| nSum := nSum + iif(x == NIL, 0, x)})");
    if (std::string(b).find("ASize") == std::string::npos) {
      // As all values differ, one element overwritten by another or by NIL would change the sum.
      EXPECT_EQ(xrt::macro::evaluate("nSum").toInt(), sum.toInt()) << b;
      EXPECT_EQ(xrt::macro::evaluate("Len(aHostile)").toInt(), 200) << b;
    } else {
      EXPECT_EQ(xrt::macro::evaluate("Len(aHostile)").toInt(), 10) << b;
    }
  }
}

// A clone that simply recursed would not end here. The inner reference must lead to the copy
// itself, and since both arrays look alike inside, the .F. below shows that == compares identity,
// not contents.
TEST(Errors, CloneOfCyclicArray) {
  xrt::macro::evaluate("aCycle := {1, NIL}");
  xrt::macro::evaluate("aCycle[2] := aCycle");
  xrt::macro::evaluate("aCopy := AClone(aCycle)");
  EXPECT_EQ(rtltest::show("aCopy[2] == aCopy"), ".T.");
  EXPECT_EQ(rtltest::show("aCopy == aCycle"), ".F.");
  // Takes the self-reference out of both arrays, so neither still contains itself when the test is
  // over.
  xrt::macro::evaluate("aCycle[2] := NIL");
  xrt::macro::evaluate("aCopy[2] := NIL");
}

// AEVAL and ASCAN blocks may shrink the array they walk.
TEST(Errors, BlocksThatShrinkTheArray) {
  // The array is a memory variable so that the block can reach it while AEval walks it. The first
  // call cuts it to two elements, and the walk must respect the new length.
  xrt::macro::evaluate("aShrink := {1, 2, 3, 4, 5}");
  EXPECT_EQ(rtltest::show("Len(AEval(aShrink, {|x| ASize(aShrink, 2)}))"), "         2");
  xrt::macro::evaluate("aShrink := {1, 2, 3, 4, 5}");
  // The value of the comma list is its last item, .F., so nothing matches and the scan must stop
  // at the shortened end with 0.
  EXPECT_EQ(rtltest::show("AScan(aShrink, {|x| ASize(aShrink, 1), .F.})"), "         0");
}

}  // namespace

namespace {

// An error inside a sort block reaches the error handler; the array keeps
// its elements.
TEST(Errors, ErrorInsideSortBlock) {
  xrt::macro::evaluate("aFail := {3, 'x', 1, 2, 5, 4, 9, 8, 7, 6, 10, 12, 11}");
  // Adding 1 to 'x' raises the error, and errorOf leaves by an exception thrown right through the
  // running sort.
  EXPECT_EQ(rtltest::errorOf("ASort(aFail, , , {|a, b| a + 1 < b + 1})"), "BASE/1081 +");
  EXPECT_EQ(rtltest::show("Len(aFail)"), "        13");
  EXPECT_EQ(rtltest::show("AScan(aFail, 'x')"), "         2");
  // The array must still be sortable: the type letter C orders before N, which brings the only
  // string to the front.
  EXPECT_EQ(rtltest::show("ASort(aFail, , , {|a, b| ValType(a) < ValType(b)})[1]"), "x");
}

}  // namespace
