// The matcher's prefilter: the anchors a rule needs, the lines that hold
// them, and the lines no scan can report on.
#include <algorithm>

#include <gtest/gtest.h>

#include "pp/support.hpp"
#include "pp/chars.hpp"
#include "pp/ppstate.hpp"
#include "rules/matcher.hpp"
#include "rules/prefilter.hpp"
#include "rules/ruleset.hpp"
#include "rules/scanner.hpp"

namespace {

class Prefilter : public vxtest::PpFixture {
 protected:
  vx::RuleFilter filterOf(const char* directive, bool exact = true) {
    std::optional<vx::Rule> rule = vx::compileRule(directive, exact);
    EXPECT_TRUE(rule) << directive;
    return rule ? vx::ruleFilter(*rule) : vx::RuleFilter{};
  }
};

TEST_F(Prefilter, LiteralsAreTheAnchorsOfMandatoryElements) {
  struct Case {
    const char* directive;
    std::vector<std::string> literals;
  } cases[] = {
      // Optional clauses give no literal; the mandatory word after them does.
      {"METHOD New [( [<p,...>] )] [DECLCLASS TGen0] _CLASS_IMPLEMENTATION_ => x", {"NEW", "_CLASS_IMPLEMENTATION_"}},
      {"( <class> { [<args,...>] } => ( <class>():New( <args> )", {"{", "}"}},
      {"SET EXACT <x:ON,OFF,&> => Set( 1, <(x)> )", {"EXACT"}},
      {"STORE <v> TO <a> [, <b>] => <a> := <v>", {"TO"}},
      // Tokens the tokenizer rewrites (".NOT." reads "!") are not looked for.
      {"FOO ! <x> => y", {}},
      {"FOO <*x*> => y", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directive);
    EXPECT_EQ(filterOf(c.directive).literals, c.literals);
  }
}

TEST_F(Prefilter, LinesHoldAnAnchorAsTheMatcherReadsTokens) {
  vx::RuleFilter f;
  struct Case {
    const char* literal;
    const char* upperLine;
    bool admits;
  } cases[] = {
      {"CLASS", "NEW( NSTART ) CLASS TGEN0", true},
      {"CLASS", "NEW( NSTART ) CLAS TGEN0", true},  // four letters abbreviate
      {"CLASS", "NEW( NSTART ) CLA TGEN0", false},
      {"CLASS", "ADD( N ) DECLCLASS TGEN0", false},  // inside a longer word
      {"CLASS", "X CLASSES", false},                  // longer than the anchor
      {"TO", "1 TO A", true},
      {"TO", "1 TOTAL", false},
      {"TO", "1 TO", true},
      {"_CLASS_IMPLEMENTATION_", "NEW DECLCLASS T _CLASS_IMPLEMENTATION_", true},
      {"{", "X := {|A| A}", true},
      {"{", "X := F( A )", false},
      {"WITH", "12WITH 3", true},  // a number ends before the word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.literal) + " in " + c.upperLine);
    f.literals = {c.literal};
    EXPECT_EQ(vx::filterAdmits(f, c.upperLine), c.admits);
  }
}

// The Class{ args } forms: the "{" must follow the expression at once, so
// a line whose every "{" follows a comma, a bracket or an operator cannot
// take them. Each line is also matched with the filter off: a line the
// filter turns away never matches.
TEST_F(Prefilter, BraceMustFollowAnOperand) {
  const char* directive = "( <class> { [<args,...>] } => ( <class>():New( <args> )";
  const vx::RuleFilter f = filterOf(directive, false);
  ASSERT_TRUE(f.braceAfterOperand);
  EXPECT_TRUE(filterOf("= <class> { [<args,...>] } => x").braceAfterOperand);
  EXPECT_FALSE(filterOf("FOO <x> TO { => y").braceAfterOperand);
  EXPECT_FALSE(filterOf("FOO <x> , { => y").braceAfterOperand);
  vx::RuleTable table;
  table.append(vx::shareRule(*vx::compileRule(directive, false)));
  struct Case {
    const char* rest;  // after the key "("
    bool admits;
    bool matches;
  } cases[] = {
      {" TFoo{ 1, 2 } )", true, true},
      {" TFoo():Cls { } )", true, true},
      {" x++ { 1 } )", true, true},
      {" \"a\" { 1 } )", true, true},
      {" a, {|x| x} )", false, false},
      {" a := { 1 } )", false, false},
      {" f( {} ) + g( x, {} ) )", false, false},
      {" {} )", false, false},
      {" a == {} )", false, false},
      {" a * {1} - b )", false, false},
      {" f( a ) )", false, false},
      {" a ) + f( {} )", false, false},
      {" a ) + b { 1 }", true, false},  // admitted, but the expression ends at ")"
  };
  auto& st = vx::ppState();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    std::string upper(c.rest);
    for (char& ch : upper) ch = vx::toUpperAscii(ch);
    EXPECT_EQ(vx::filterAdmits(f, upper), c.admits);
    st.bRulePrefilter = false;
    std::string line(c.rest);
    EXPECT_EQ(vx::matchRule("(", line, table, false, true) > 0, c.matches);
    st.bRulePrefilter = true;
    // Every rest of the line passes the check exactly when it begins at or
    // before the last start the line gives.
    const std::string_view text(c.rest);
    const size_t last = vx::lastBraceAfterOperandStart(text);
    for (size_t cut = 0; cut <= text.size(); ++cut)
      EXPECT_EQ(vx::filterAdmitsBrace(f, text.substr(cut)), last != std::string_view::npos && cut <= last) << cut;
  }
  for (const char* text : {"a{", "a {", " {", "{", "", "a, b {c} ({d}) x{ e", "f(a,\t{b}) + g {"}) {
    const size_t last = vx::lastBraceAfterOperandStart(text);
    const std::string_view v(text);
    for (size_t cut = 0; cut <= v.size(); ++cut)
      EXPECT_EQ(vx::filterAdmitsBrace(f, v.substr(cut)), last != std::string_view::npos && cut <= last) << text << " " << cut;
  }
}

TEST_F(Prefilter, QuietLinesAreThoseNoScanReportsOn) {
  struct Case {
    const char* text;
    bool quiet;
  } cases[] = {
      {"a + b", true},
      {"f( 1, 2 ) + g( {|x| x + 1}, {} )", true},
      {"\"a(b\" + 'c{'", true},
      {"f( 1, 2", false},
      {"( a b )", false},
      {"{|x x}", false},
      {"a[1]", false},
      {"&cMacro", false},
      {"'unclosed", false},
      {"a ; b", false},
      {"( .AND. x )", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vx::scansQuietly(c.text), c.quiet);
  }
  // The rests of a line after its last trouble spot are quiet.
  EXPECT_EQ(vx::quietFrom("x[1] + f( 2 )", nullptr), 2u);
  EXPECT_EQ(vx::quietFrom("f( 1 + g( 2 )", nullptr), 2u);
  EXPECT_EQ(vx::quietFrom("'a' + \"b", nullptr), 7u);
  // Remembered group scans answer as scanning does, for lines that share
  // rests (failing groups included) and for the same line again.
  vx::QuietProbes probes;
  for (int round = 0; round < 2; ++round)
    for (const char* text : {"x + f( a b )", "y := f( a b )", "f( 1 ) + g( {|x| x}, {} )", "z := g( {|x| x}, {} )",
                             "(a) (b", "q (a) (b", "f( 1 + g( 2 )", "h( 1 + g( 2 )"}) {
      SCOPED_TRACE(text);
      EXPECT_EQ(vx::quietFrom(text, nullptr, &probes), vx::quietFrom(text, nullptr));
    }
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(console.empty());
}

}  // namespace

namespace {

// Removing an entry (#undef) keeps the key index and the filters in step
// with the entries.
TEST_F(Prefilter, RemovingAnEntryKeepsTheIndex) {
  vx::RuleTable t;
  for (const char* d : {"ALPHA <x> TO <y> => 1", "BETA => 2", "ALPHA <x> => 3", "ALPHABET <x> WITH <y> => 4", "GAMMA => 5"})
    t.append(vx::shareRule(*vx::compileRule(d, false)));
  t.remove(1);  // BETA
  t.remove(0);  // the first ALPHA
  ASSERT_EQ(t.size(), 3u);
  const auto* alpha = t.candidates("ALPHA");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(*alpha, (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(t.at(1).match.key, "ALPHABET");
  EXPECT_EQ(t.filter(1).literals, (std::vector<std::string>{"WITH"}));
  EXPECT_TRUE(t.filter(0).literals.empty());
  EXPECT_EQ(t.candidates("BETA"), nullptr);
  EXPECT_FALSE(t.mayStartWith('B'));
  ASSERT_NE(t.candidates("GAMMA"), nullptr);
  EXPECT_EQ(*t.candidates("GAMMA"), (std::vector<uint32_t>{2}));
}

}  // namespace

namespace {

// Entries that the matcher's checks before an attempt cannot tell apart
// share a checks number; any difference those checks read gives another.
TEST_F(Prefilter, ChecksNumbersTellApartWhatTheChecksRead) {
  vx::RuleTable t;
  struct Entry {
    const char* directive;
    bool exact;
  } entries[] = {
      {"METHOD Add [( [<p,...>] )] [DECLCLASS _CLASS_NAME_] _CLASS_IMPLEMENTATION_ => a(<p>)", true},  // 0
      {"METHOD Add [( [<q,...>] )] [DECLCLASS X] _CLASS_IMPLEMENTATION_ => b", true},  // 1: same checks
      {"METHOD New [( [<p,...>] )] _CLASS_IMPLEMENTATION_ => c", true},               // 2: other first anchor
      {"METHOD Add [( [<p,...>] )] _CLASS_IMPLEMENTATION_ => d", false},              // 3: key may be short
      {"METHOD Add _CLASS_DECLARATION_ => e", true},                                   // 4: other literal
      {"METHOD <name> _CLASS_IMPLEMENTATION_ => f", true},                             // 5: no first anchor
      {"METHODS Add _CLASS_IMPLEMENTATION_ => g", true},                               // 6: other key
      {"METHOD => h", true},                                                           // 7: no elements
      {"METHOD <name> { <x> } => i", true},                                            // 8: brace after operand
      {"METHOD <name> ( <x> ) => j", true},                                            // 9
  };
  for (const Entry& e : entries) t.append(vx::shareRule(*vx::compileRule(e.directive, e.exact)));
  EXPECT_EQ(t.checks(0), t.checks(1));
  for (size_t i = 1; i < std::size(entries); ++i)
    for (size_t j = i + 1; j < std::size(entries); ++j)
      EXPECT_NE(t.checks(i), t.checks(j)) << entries[i].directive << " / " << entries[j].directive;
  // Numbers stay with their entries when another is removed or replaced.
  const uint32_t add = t.checks(1), brace = t.checks(8);
  t.remove(0);
  EXPECT_EQ(t.checks(0), add);
  EXPECT_EQ(t.checks(7), brace);
  t.replace(0, vx::shareRule(*vx::compileRule("METHOD <name> { <y> } => k", true)));
  EXPECT_EQ(t.checks(0), brace);
  EXPECT_LT(t.checks(0), t.checksCount());
}

// One entry of each checks number of a bucket, kept current as the bucket
// grows and as entries go or change.
TEST_F(Prefilter, DistinctChecksFollowTheBucket) {
  vx::RuleTable t;
  auto add = [&](const char* d) { t.append(vx::shareRule(*vx::compileRule(d, true))); };
  auto numbers = [&] {
    std::vector<uint32_t> n;
    for (uint32_t p : t.distinctChecks("SUPER", *t.candidates("SUPER"))) n.push_back(t.checks(p));
    std::sort(n.begin(), n.end());
    return n;
  };
  add("SUPER : => a");
  add("SUPER ( ) : => b");
  add("SUPER : => c");
  const uint32_t colon = t.checks(0), parens = t.checks(1);
  EXPECT_EQ(numbers(), (std::vector<uint32_t>{colon, parens}));
  add("SUPER ( <x> ) => d");
  EXPECT_EQ(numbers().size(), 3u);
  t.remove(1);
  EXPECT_EQ(numbers(), (std::vector<uint32_t>{colon, t.checks(2)}));
  t.replace(0, vx::shareRule(*vx::compileRule("SUPER ( ) : => e", true)));
  EXPECT_EQ(numbers(), (std::vector<uint32_t>{colon, parens, t.checks(2)}));
  for (uint32_t p : t.distinctChecks("SUPER", *t.candidates("SUPER"))) EXPECT_LT(p, t.size());
}

}  // namespace
