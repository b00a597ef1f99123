// Provenance of rule entries, the explain recorder's observation of the line
// preprocessor and the matcher, and the JSON form of its reports.
#include <gtest/gtest.h>

#include "pp/explain.hpp"
#include "pp/explain_report.hpp"
#include "pp/lineproc.hpp"
#include "pp/support.hpp"
#include "rules/rule_describe.hpp"
#include "rules/ruleset.hpp"
#include "rules/tables.hpp"
#include "xrt/error.hpp"

namespace {

class Explain : public vxtest::PpFixture {
 protected:
  // Explains one line given as line n of file f.
  vx::ExplainLine explain(std::string_view line, long n = 1, std::optional<std::string> whyNot = std::nullopt) {
    // The request covers just this line, and the Explainer has to exist before the line is
    // processed because it records while the preprocessor runs.
    vx::ExplainRequest r;
    r.from = r.to = n;
    r.whyNot = std::move(whyNot);
    vx::Explainer ex(r);
    vx::VX_PREPROLINE(line, n, "f.prg");
    EXPECT_EQ(ex.lines().size(), 1u);
    // An empty record stands in when nothing was recorded, so the failed expectation is reported
    // without reading the front of an empty vector.
    return ex.lines().empty() ? vx::ExplainLine{} : ex.lines().front();
  }
};

// Covers the kinds of origin a rule can have: built-in, run-time, a source line, no line at all,
// and the output of another rule.
TEST_F(Explain, OriginsOfBuiltinAndDirectiveEntries) {
  vx::initStandardRules();
  const auto& t = vx::ruleTables();
  // Table positions count from zero and the printed numbers from one, so position 56 reads as
  // command 57.
  EXPECT_EQ(vx::ruleOrigin(t.commands.ptr(56)), "standard command 57");
  EXPECT_EQ(vx::ruleOrigin(t.defines.ptr(0)), "standard define 1");
  vx::appendRuntimeRules();
  EXPECT_EQ(vx::ruleOrigin(t.translates.ptr(0)), "run-time translate 1");

  vx::VX_PREPROLINE("#xcommand HELLO <x> => QOut( <x> )", 3, "f.prg");
  EXPECT_EQ(vx::ruleOrigin(t.commands.ptr(t.commands.size() - 1)), "f.prg line 3");
  vx::COMPILEDEFINE("ALONE 1");  // outside any line: no site
  EXPECT_EQ(vx::ruleOrigin(t.defines.ptr(t.defines.size() - 1)), "predefined");
  // A rule in a piece of a rule's output: emitted by that rule.
  vx::VX_PREPROLINE("#xcommand MAKE <n> => x := 1 ; #xtranslate <n> => 42", 4, "f.prg");
  // Taken right after MAKE was added at the end, the table size is also MAKE's number counted from
  // one, which the origin text below uses.
  const size_t maker = t.commands.size();
  vx::VX_PREPROLINE("MAKE ANSWER", 5, "f.prg");
  EXPECT_EQ(vx::ruleOrigin(t.translates.ptr(t.translates.size() - 1)),
            "f.prg line 5, emitted by command " + std::to_string(maker) + " (f.prg line 4)");
  // The emitted rule is in force: ANSWER becomes 42, and the standard ? command puts it into QOut.
  EXPECT_EQ(vx::VX_PREPROLINE("? ANSWER"), "QOut( 42  ) ");
}

TEST_F(Explain, ProvenanceIsNotPartOfTheEntry) {
  // Only the first rule is given a site. The second has none, yet its marker names can still be
  // read.
  std::optional<vx::Rule> a = vx::compileRule("SHOW <x> => QOut( <x> )", true, true, {"a.prg", 1, {}, 0, 0});
  std::optional<vx::Rule> b = vx::compileRule("SHOW <y> => QOut( <y> )", true, true);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);  // names and sites differ, entries do not
  EXPECT_EQ(vx::markerName(*a, 1), "x");
  EXPECT_EQ(vx::markerName(*b, 1), "y");
}

// The pattern text is rebuilt from the compiled rule and must come out as it was typed, including
// restricted lists, nested clauses and the different marker brackets.
TEST_F(Explain, PatternsReadAsWritten) {
  const char* patterns[] = {
      "STORE <value> TO <first> [, <next>]",
      "SET EXACT <x: ON, OFF, &>",
      "ENDFOR [<*x*>]",
      "USE <(db)> [VIA <rdd>] [ALIAS <a>] [<new: NEW>]",
      "SET RELATION [<add: ADDITIVE>] [TO <key1> INTO <(alias1)> [, [TO] <keyn> INTO <(aliasn)>]]",
      "LIST <items,...> [TITLE <t>]",
  };
  for (const char* p : patterns) {
    // The appended result only completes the rule; the comparison covers the pattern on the left.
    std::optional<vx::Rule> r = vx::compileRule(std::string(p) + " => x", false, true);
    ASSERT_TRUE(r) << p;
    EXPECT_EQ(vx::patternText(*r), p);
  }
  std::optional<vx::Rule> r = vx::compileRule("SHOW <x> [COLOUR <c> [ON <bg>]] [SIZE <s>] => x", true, true);
  ASSERT_TRUE(r);
  // Counted from one, 2 is the element with <c> and 3 the one with <bg>. The clause returned is
  // the innermost one around the element, with its brackets and anything nested in it, while
  // elementText leaves the brackets out.
  EXPECT_EQ(vx::clauseText(*r, 2), "[COLOUR <c> [ON <bg>]]");
  EXPECT_EQ(vx::clauseText(*r, 3), "[ON <bg>]");
  EXPECT_EQ(vx::elementText(*r, 4), "SIZE <s>");
}

TEST_F(Explain, RecordsEveryStepOfALine) {
  vx::initStandardRules();
  vx::VX_PREPROLINE("#xcommand SHOW <x> [COLOR <c>] => QOut( <x> [, <c>] )", 1, "f.prg");
  vx::VX_PREPROLINE("#define TWICE(a) ((a)*2)", 2, "f.prg");
  // The define is applied first, then the SHOW command. That ends the first statement, and the
  // recorder notes a Done and a Next step before STORE is rewritten as the second.
  vx::ExplainLine l = explain("SHOW TWICE(1) COLOR 'R' COLOR 'G' ; STORE 1 TO a", 3);
  EXPECT_EQ(l.file, "f.prg");
  EXPECT_EQ(l.text, "SHOW TWICE(1) COLOR 'R' COLOR 'G' ; STORE 1 TO a");
  // The checks below index the steps directly, so the test stops here if there are too few.
  ASSERT_GE(l.steps.size(), 5u);
  EXPECT_EQ(l.steps[0].kind, vx::ExplainStep::Kind::Rewrite);
  EXPECT_EQ(l.steps[0].table, 'D');
  EXPECT_EQ(l.steps[0].origin, "f.prg line 2");
  ASSERT_EQ(l.steps[0].values.size(), 1u);
  EXPECT_EQ(l.steps[0].values[0].name, "a");
  EXPECT_EQ(l.steps[0].values[0].value.str, "1");
  const vx::ExplainStep& show = l.steps[1];
  EXPECT_EQ(show.table, 'C');
  EXPECT_EQ(show.pattern, "SHOW <x> [COLOR <c>]");
  ASSERT_EQ(show.values.size(), 2u);
  EXPECT_EQ(show.values[1].name, "c");
  ASSERT_EQ(show.values[1].value.kind, vx::MatchValue::Rep);
  // COLOR was given twice, so its marker holds two values, and the optional part of the result is
  // written once for each: "R" and then "G".
  EXPECT_EQ(show.values[1].value.reps.size(), 2u);
  EXPECT_EQ(show.text, "QOut( ((1)*2) , \"R\" , \"G\" )");
  EXPECT_EQ(l.steps[2].kind, vx::ExplainStep::Kind::Done);
  EXPECT_EQ(l.steps[3].kind, vx::ExplainStep::Kind::Next);
  EXPECT_EQ(l.steps[4].origin, "standard command 12");
  EXPECT_EQ(l.output, "QOut( ((1)*2) , \"R\" , \"G\" ) ;a := 1");
  EXPECT_FALSE(l.abandoned);
  // Only the lines asked for are recorded.
  vx::ExplainRequest r;
  r.from = r.to = 7;
  vx::Explainer ex(r);
  vx::VX_PREPROLINE("STORE 1 TO a", 6, "f.prg");
  EXPECT_TRUE(ex.lines().empty());
}

TEST_F(Explain, AnAbandonedLineIsMarked) {
  // The result of this rule matches the rule again, so the line can only end by being given up.
  translates({"LOOP <x> => LOOP <x>"});
  vx::ExplainRequest r;
  vx::Explainer ex(r);
  EXPECT_THROW(vx::VX_PREPROLINE("LOOP 1", 1, "f.prg"), xrt::Break);
  ASSERT_EQ(ex.lines().size(), 1u);
  EXPECT_TRUE(ex.lines()[0].abandoned);
  // The exception left the preprocessor while the recorder still existed, and the matcher must no
  // longer point to an observer.
  EXPECT_EQ(vx::ppState().matchObserver, nullptr);
}

TEST_F(Explain, WhyNotNamesTheFailedElement) {
  vx::VX_PREPROLINE("#xcommand SHOW <x> [COLOUR <c>] => QOut( <x>, <c> )", 1, "f.prg");
  vx::VX_PREPROLINE("#xcommand SHOW <x> AT <row> => DevPos( <row>, 0 ) ; QOut( <x> )", 2, "f.prg");
  vx::VX_PREPROLINE("#xcommand SHOW => QOut()", 3, "f.prg");
  // The line writes COLOR where the first rule expects COLOUR, so all three SHOW rules fail, each
  // for its own reason. The lower-case "show" still finds them.
  vx::ExplainLine l = explain("show 1 COLOR 2", 4, "show");
  ASSERT_EQ(l.whyNot.size(), 3u);  // newest first
  const auto& bare = l.whyNot[0];
  const auto& at = l.whyNot[1];
  const auto& colour = l.whyNot[2];
  ASSERT_EQ(bare.attempts.size(), 1u);
  // The newest rule is the bare SHOW, which allows nothing after its keyword.
  EXPECT_EQ(bare.attempts[0].failure.reason, vx::MatchFailure::Reason::TextAfterKey);
  ASSERT_EQ(at.attempts.size(), 1u);
  EXPECT_EQ(at.attempts[0].failure.reason, vx::MatchFailure::Reason::Element);
  EXPECT_EQ(vx::whyNotReason(at, at.attempts[0]), "AT <row> did not match at \"COLOR 2\"");
  ASSERT_EQ(colour.attempts.size(), 1u);
  // Here <x> has taken the 1 and the optional clause could be skipped, so the rule ends with text
  // left over. The explanation then compares that text with the keyword of the skipped clause.
  EXPECT_EQ(vx::whyNotReason(colour, colour.attempts[0]),
            "the rule ends before \"COLOR 2\"; its clause [COLOUR <c>] did not match there; \"COLOR\" looks like a "
            "misspelling of COLOUR");
  // A rule the line never reached, and one a newer rule beat to the text.
  vx::ExplainLine other = explain("x := 1", 5, "SHOW");
  // A default attempt stands for a rule that was never tried, and even then a reason is given.
  EXPECT_EQ(vx::whyNotReason(other.whyNot[0], {}).empty(), false);
  EXPECT_TRUE(other.whyNot[0].attempts.empty());
  EXPECT_EQ(other.whyNot[0].takenBy, 0u);
  // The bare SHOW is the newest rule and matches, so the older ones are not tried on this text.
  vx::ExplainLine beaten = explain("SHOW", 6, "SHOW");
  EXPECT_EQ(beaten.whyNot[0].attempts.size(), 1u);
  EXPECT_TRUE(beaten.whyNot[0].attempts[0].matched);
  EXPECT_TRUE(beaten.whyNot[1].attempts.empty());
}

// Valid UTF-8 is copied through, while each byte that is not part of a valid sequence is written
// as its own escape. The output is valid JSON even for source text in a single-byte encoding.
TEST_F(Explain, JsonStringsEscapeEveryControlByte) {
  struct Case {
    std::string in;
    const char* want;
  };
  // Two inputs are built with an explicit length; for "\0z" this is needed because a plain C
  // string would end at the zero byte.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\n\r\t", "\"\\n\\r\\t\""},
      {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
      {std::string("\0z", 2), "\"\\u0000z\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},           // UTF-8 passes
      {"caf\xe9", "\"caf\\u00e9\""},                 // a lone Latin-1 byte
      {"\xc3", "\"\\u00c3\""},                       // a cut sequence
      {"\xc0\x80", "\"\\u00c0\\u0080\""},            // an overlong form
      {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},  // a surrogate
      {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
  };
  for (const Case& c : cases) EXPECT_EQ(vx::jsonString(c.in), c.want) << c.in;
}

}  // namespace
