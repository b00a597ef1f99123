// The matcher's prefilter: the anchors a rule needs, the lines that hold
// them, and the lines no scan can report on.
#include <gtest/gtest.h>

#include "pp/support.hpp"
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
