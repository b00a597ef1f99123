// Bad input: whatever the text holds, compiling and evaluating it ends in
// a value or an error, never a crash, a hang or an overflowed stack.
#include <cmath>
#include <random>

#include "macro_support.hpp"
#include "xrt/limits.hpp"

namespace {

using mt::shown;

// Each text may succeed or fail. The test only asks that mt::run comes back with a value or an
// error object, because a few of these texts, such as "x:y:" or "1..2", sit on the edge of the
// grammar. The exact codes are pinned only for the cases after the loop.
TEST(Robustness, UnbalancedAndMalformedTexts) {
  const char* texts[] = {"(", ")", "((1)", "(1))", "[", "]", "{", "}", "{1, 2", "{|x| x", "{|x x}",
                         "\"abc", "'abc", "[abc", "a[1", "a[1]]", "1 +", "+", "* 2", "1 2", ":=", "x :=",
                         "1 := 2", "f(1,", "f(,", "o:", "o:1", "&", "&&", "&1", "@", "@1", "@f(1)", "..",
                         ".X.", ".T", "0x", "x->", "x->1", "(1)->", "{|| }}", "{||", "\x01\x02", ";", "\\",
                         "`", "~", "?", "a b c", "1..2", "++", "--", "x++ ++", "(,)", "{,,}[4]", "IIF(",
                         "IIF(.T.,", "Eval({|", "::", "x:y:", "1e5", "NIL(", "a[]", "f(a b)"};
  for (const char* t : texts) {
    mt::Outcome o = mt::run(t);
    EXPECT_TRUE(o.ok || o.error.isObject()) << t;
  }
  EXPECT_EQ(shown("1 +"), "ERR BASE/1449");
  EXPECT_EQ(shown("\"abc"), "ERR BASE/1449");
  EXPECT_EQ(shown("(1))"), "ERR BASE/1449");
  // Empty places between commas count as NIL elements, so two commas make three elements and index
  // 3 is the last one. The list above holds "{,,}[4]", one past the end.
  EXPECT_EQ(shown("{,,}[3]"), "NIL");
}

// Parentheses, array braces, unary minus, code blocks and index brackets each nest through their
// own grammar, so each needs its own check that depth is cut off before the machine stack is.
TEST(Robustness, DeepNestingIsACompileError) {
  std::string parens = std::string(10000, '(') + "1" + std::string(10000, ')');
  EXPECT_EQ(shown(parens), "ERR BASE/1449");
  std::string braces = std::string(10000, '{') + std::string(10000, '}');
  EXPECT_EQ(shown(braces), "ERR BASE/1449");
  std::string minus = std::string(10000, '-') + "1";
  EXPECT_EQ(shown(minus), "ERR BASE/1449");
  std::string blocks;
  for (int i = 0; i < 5000; ++i) blocks += "{||";
  EXPECT_EQ(shown(blocks + "1" + std::string(5000, '}')), "ERR BASE/1449");
  std::string index = "a";
  for (int i = 0; i < 5000; ++i) index += "[1]";
  EXPECT_EQ(shown(index), "ERR BASE/1449");
  // shallow nesting still works
  EXPECT_EQ(shown(std::string(50, '(') + "7" + std::string(50, ')')), "         7");
}

// Separates length from depth. A long text may compile as long as the tree built from it stays
// shallow.
TEST(Robustness, LongLines) {
  mt::setVar("RB_N", xrt::Value::integer(1));
  // Starting from 4 characters and adding 5 each time, the loop builds about 209,700 additions of
  // a variable, which cannot be reduced while compiling.
  std::string chain = "rb_N";
  while (chain.size() < 1024 * 1024) chain += "+rb_N";
  EXPECT_EQ(shown(chain), "ERR BASE/1449");  // too deep a tree to evaluate
  // 200000 times "1," and a last "1" give 200001 elements side by side, so the list is wide but
  // only one level deep.
  std::string list = "{";
  for (int i = 0; i < 200000; ++i) list += "1,";
  list += "1}";
  mt::Outcome o = mt::run("Len(" + list + ")");
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.value.toInt(), 200001);
  std::string str = "\"" + std::string(1024 * 1024, 'x') + "\"";
  EXPECT_EQ(mt::run("Len(" + str + ")").value.toInt(), 1024 * 1024);
  // The same left-leaning shape as the chain of variables, but made of constants: 1 plus 100000
  // ones evaluates to 100001 instead of failing.
  std::string folded = "1";
  for (int i = 0; i < 100000; ++i) folded += "+1";
  EXPECT_EQ(shown(folded), "    100001");
}

TEST(Robustness, NumbersBeyondADouble) {
  // 400 nines lie beyond the largest double, about 1.8e308, and the literal becomes infinity
  // rather than an error.
  mt::Outcome big = mt::run(std::string(400, '9'));
  ASSERT_TRUE(big.ok);
  EXPECT_TRUE(std::isinf(big.value.asDouble()));
  // The literal has 401 decimals and is smaller than any double above zero, so its value is 0.0
  // and its decimal count stops at 255.
  mt::Outcome tiny = mt::run("0." + std::string(400, '0') + "1");
  ASSERT_TRUE(tiny.ok);
  EXPECT_EQ(tiny.value.asDouble(), 0.0);
  EXPECT_EQ(tiny.value.decimals(), 255);
  // Hex digits that do not fit an integer are refused when compiling, unlike the decimal literal
  // above, which turns into a double.
  EXPECT_EQ(shown("0xFFFFFFFFFFFFFFFFFF"), "ERR BASE/1449");
}

// The three variables reach themselves as a whole text, inside an expression and as the target of
// an assignment.
TEST(Robustness, MacroThatExpandsToItself) {
  mt::setVar("RB_SELF", xrt::Value::string("&rb_Self"));
  EXPECT_EQ(shown("&rb_Self"), "ERR BASE/1301");
  mt::setVar("RB_LOOP", xrt::Value::string("1 + &rb_Loop"));
  EXPECT_EQ(shown("&rb_Loop"), "ERR BASE/1301");
  mt::setVar("RB_TGT", xrt::Value::string("&rb_Tgt"));
  EXPECT_EQ(shown("&rb_Tgt := 1"), "ERR BASE/1301");
  // typeOf answers "UE" for the same runaway text instead of raising the error.
  EXPECT_EQ(xrt::macro::typeOf("&rb_Self"), "UE");
  // Every frame entered by the failed expansions must be gone again, or later evaluations would
  // start with less depth.
  EXPECT_EQ(xrt::CallStack::instance().depth(), 0u);
  EXPECT_EQ(shown("1 + 1"), "         2");
}

// A text that feeds its own value back in grows geometrically; its
// expansion stops at the longest string instead of at the memory's end.
TEST(Robustness, ExpansionsStopAtTheLongestString) {
  // The limits are shared by the whole process, so they are saved here and put back before the
  // last check.
  const xrt::Limits saved = xrt::limits();
  xrt::limits().stringLength = 1000;
  mt::setVar("RB_GROW", xrt::Value::string(std::string(300, 'g')));
  // Three times 300 characters is 900 and fits in 1000; four times is 1200 and does not. The dot
  // after each name ends it.
  EXPECT_EQ(shown("Len(\"&rb_Grow.&rb_Grow.&rb_Grow.\")"), "       900");
  EXPECT_EQ(shown("\"&rb_Grow.&rb_Grow.&rb_Grow.&rb_Grow.\""), "ERR BASE/1209");
  // The first assignment stores 600 characters, the second would need 1200 and fails, so the
  // variable still holds 600 afterwards.
  EXPECT_EQ(shown("rb_Grow := \"&rb_Grow.&rb_Grow.\", rb_Grow := \"&rb_Grow.&rb_Grow.\""), "ERR BASE/1209");
  EXPECT_EQ(mt::getVar("RB_GROW").str().size(), 600u);
  // The limit also covers macro text outside a literal. With its two quotes the value is 602
  // characters, which fits once but not twice.
  mt::setVar("RB_PART", xrt::Value::string("'" + std::string(600, 'p') + "'"));
  EXPECT_EQ(shown("Len(&rb_Part)"), "       600");
  EXPECT_EQ(shown("Len(&rb_Part.&rb_Part)"), "ERR BASE/1209");
  xrt::limits() = saved;
  EXPECT_EQ(shown("Len(\"&rb_Grow.&rb_Grow.\")"), "      1200");
}

// A long text that expands to itself: each level would hold a copy of it
// (long texts are not cached) until the machine stack ran low.
TEST(Robustness, RunawayLongMacroEndsWithinTheTextBudget) {
  const xrt::Limits saved = xrt::limits();
  // 1048576 characters of budget are used up after about 209 levels of this 5008-character text.
  xrt::limits().macroText = 1 << 20;
  mt::setVar("RB_LONG", xrt::Value::string("&rb_Long" + std::string(5000, ' ')));
  EXPECT_EQ(shown("&rb_Long"), "ERR BASE/1301");
  EXPECT_EQ(xrt::macro::typeOf("&rb_Long"), "UE");
  // The budget counts only texts alive: long texts one after another never
  // run out of it, the runaway fails the same way again.
  for (int i = 0; i < 400; ++i) {
    // 400 texts of just over 5000 characters add up to about two million, nearly twice the budget,
    // so the loop fails if a finished text is not given back.
    std::string text = std::to_string(i) + std::string(5000, ' ');
    ASSERT_EQ(xrt::macro::evaluate(text).toInt(), i);
  }
  EXPECT_EQ(shown("&rb_Long"), "ERR BASE/1301");
  xrt::limits() = saved;
  EXPECT_EQ(xrt::CallStack::instance().depth(), 0u);
}

// The block receives itself and evaluates itself again, which recurses without expanding any macro
// text.
TEST(Robustness, RecursionThroughBlocks) {
  mt::setVar("RB_REC", mt::run("{|b| Eval(b, b)}").value);
  EXPECT_EQ(shown("Eval(rb_Rec, rb_Rec)"), "ERR BASE/1301");
  EXPECT_EQ(xrt::CallStack::instance().depth(), 0u);
  EXPECT_EQ(shown("Eval({|x| x * 2}, 4)"), "         8");
}

TEST(Robustness, RandomBytes) {
  // A fixed seed makes every run see the same texts, so a failing round can be repeated.
  std::mt19937 rng(12345);
  const std::string alphabet = "()[]{}|,:=+-*/%^$#!<>@&.\"' 0123456789abcnx_TFNIL->";
  mt::setVar("A", mt::run("{1, 2}").value);
  // C expands to itself, so a random "&c" starts a runaway expansion. A random text may also
  // assign to C, which is why each round sets it again.
  mt::setVar("C", xrt::Value::string("&c"));
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    size_t len = rng() % 40;
    // About one character in eight is an arbitrary byte, zero included; the others come from the
    // alphabet, so that many texts get past the first token.
    for (size_t i = 0; i < len; ++i)
      text += (rng() % 8 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    mt::Outcome o = mt::run(text);
    ASSERT_TRUE(o.ok || o.error.isObject() || o.error.isNil()) << text;
    // Only the return matters here; any answer will do.
    xrt::macro::typeOf(text);
    mt::setVar("C", xrt::Value::string("&c"));
  }
  EXPECT_EQ(xrt::CallStack::instance().depth(), 0u);
}

}  // namespace
