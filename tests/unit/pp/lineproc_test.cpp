/*
 * Feeds source lines and whole texts to the line preprocessor and checks the text that comes back,
 * the messages reported on the way and the rule tables left behind. Directive lines passed through
 * the same entry point add or remove rules in shared tables, so inside a test the order of calls
 * matters: a line sees only the rules given before it. A line that cannot be finished is abandoned
 * by an exception, which one helper turns into a yes or no. The last part reaches the same
 * functions by name, as a script would.
 */
#include <gtest/gtest.h>

#include "pp/lineproc.hpp"
#include "pp/support.hpp"
#include "rules/ruleset.hpp"
#include "rules/tables.hpp"
#include "xrt/error.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace {

class LinePreprocessor : public vxtest::PpFixture {
 protected:
  // The line number and source name only feed messages, rule sites and line markers, so most tests
  // leave them out.
  std::string pp(std::string_view line, std::optional<long> n = std::nullopt, std::string_view src = {}) {
    return vx::VX_PREPROLINE(line, n, src);
  }
  // True when the line was abandoned with an unvalued break.
  bool breaks(std::string_view line, std::optional<long> n = std::nullopt, std::string_view src = {}) {
    // A break that carries a value gives false, just like a line that ends normally, so a true
    // result proves both that the line was given up and that the break was empty.
    try {
      vx::VX_PREPROLINE(line, n, src);
    } catch (const xrt::Break& b) {
      return b.value.isNil();
    }
    return false;
  }
};

// Empty statements disappear and the rest are joined by " ;" with their leading blanks removed.
// Only the indentation of the first statement survives, as in "  a;  b".
TEST_F(LinePreprocessor, SplitsStatements) {
  struct Case {
    const char* line;
    const char* want;
  };
  const Case cases[] = {
      {"a := 1; b := 2", "a := 1 ;b := 2"},
      {"a := 1;", "a := 1"},
      {"a := 'x;y'", "a := 'x;y'"},
      {"  a;  b", "  a ;b"},
      {"", ""},
      {"   ", ""},
      {";;a", "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(pp(c.line), c.want) << c.line;
}

// A square bracket starts a literal only where an index cannot stand. In "b[1;2]" it follows a
// name and the semicolon splits, while "[p;q]" and the bracket after a closing quote keep theirs.
// A quote that is never closed protects the rest of the text.
TEST_F(LinePreprocessor, SplitsAtSemicolonsOutsideLiterals) {
  struct Case {
    const char* text;
    // Removes the blanks at the start of each piece; trailing blanks stay in both modes.
    bool dropLeading;
    std::vector<std::string_view> want;
  };
  const char* mixed = "a ; \"x;y\" ; [p;q] ; b[1;2] ; c";
  const Case cases[] = {
      {mixed, true, {"a ", "\"x;y\" ", "[p;q] ", "b[1", "2] ", "c"}},
      {mixed, false, {"a ", " \"x;y\" ", " [p;q] ", " b[1", "2] ", " c"}},
      {"x; 'abc; y", true, {"x", "'abc; y"}},
      {"a;   ", true, {"a"}},
      {"\"a;b\"", true, {"\"a;b\""}},
      {"a[;]", true, {"a[", "]"}},
      {"x := \"q\"[1;2]", true, {"x := \"q\"[1;2]"}},
      {"f(a);g(b) ;h()", true, {"f(a)", "g(b) ", "h()"}},
  };
  // The same vector serves every case, so each call has to replace what the previous one left. The
  // pieces are views into the text and are valid only as long as it is.
  std::vector<std::string_view> pieces;
  for (const auto& c : cases) {
    vx::splitStatements(c.text, c.dropLeading, pieces);
    EXPECT_EQ(pieces, c.want) << c.text << " dropLeading " << c.dropLeading;
  }
}

TEST_F(LinePreprocessor, Defines) {
  struct Case {
    const char* line;
    const char* want;
  };
  // A define with parameters applies only where a parenthesis follows its name, which is why "MAX
  // + 1" stays as it is.
  pp("#define MAX(a,b) iif(a>b,a,b)");
  pp("#define TEN 10");
  pp("#define EMPTY");
  pp("#define FOO (1+2)");
  // Names are case-sensitive, so "ten" is left alone, and text inside a literal is not touched.
  // [TEN] counts as a literal after an operator but as an index after the name a. The empty define
  // leaves the blanks on both sides of it, hence two in a row.
  const Case cases[] = {
      {"x := MAX(1,2)", "x := iif(1>2,1,2)"},
      {"x := MAX + 1", "x := MAX + 1"},
      {"? \"TEN\", TEN", "? \"TEN\", 10"},
      {"? a[TEN]", "? a[10]"},
      {"? [TEN] + TEN", "? [10] + 10"},
      {"? x + [TEN]", "? x + [10]"},
      {"? ten", "? ten"},
      {"x := EMPTY 1", "x :=  1"},
      {"x := FOO", "x := (1+2)"},
      {"x := TEN; y := TEN", "x := 10 ;y := 10"},
  };
  for (const auto& c : cases) EXPECT_EQ(pp(c.line), c.want) << c.line;
  EXPECT_TRUE(messages.empty());

  // A second define of the same name is reported but still takes effect.
  pp("#define TEN 11");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Redefinition of 'TEN' in file: ");
  EXPECT_EQ(pp("x := TEN"), "x := 11");
  // Removing the name drops it altogether, and the earlier value 10 does not come back.
  pp("#undef TEN");
  EXPECT_EQ(pp("x := TEN"), "x := TEN");
  messages.clear();
  // Removing an unknown name and a define without a name are both accepted in silence.
  pp("#undef NEVER");
  pp("#define");
  EXPECT_TRUE(messages.empty());
}

TEST_F(LinePreprocessor, DefineHelpers) {
  EXPECT_EQ(vx::COMPILEDEFINE("A 1"), 1u);
  EXPECT_EQ(vx::COMPILEDEFINE("B 2"), 2u);
  // Blanks around the name are ignored. The second removal finds nothing and returns 0.
  EXPECT_EQ(vx::REMOVEDEFINE("  A  "), 1u);
  EXPECT_EQ(vx::REMOVEDEFINE("A"), 0u);
  // Each call opens one more level and returns the new depth. With true the level is active if the
  // name is defined, with false if it is not; B is defined, so the stored states are true and
  // false.
  EXPECT_EQ(vx::SETIFDEF("B  ", true), 1);
  EXPECT_EQ(vx::SETIFDEF("B", false), 2);
  EXPECT_EQ(vx::ppState().aIfDefStates, (std::vector<bool>{true, false}));
}

// Each define produces the other's name, so the rewriting could go on forever. The line is given
// up with a single message that carries the source name and line number.
TEST_F(LinePreprocessor, CircularDefinesExhaustTheBudget) {
  pp("#define A B");
  pp("#define B A");
  EXPECT_TRUE(breaks("x := A", 7, "test.prg"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "ERROR! Circularity detected [test.prg(7)]");
  EXPECT_NE(console.find("\nx := "), std::string::npos);
}

TEST_F(LinePreprocessor, RewriteBudgetIsPerStatement) {
  // Plain statements cost nothing; many uses of one define on one line, or
  // one #translate at the start of several statements, are no cycle.
  std::string many;
  // 200 statements without any rule to apply must not use up the budget.
  for (int i = 0; i < 200; ++i) many += "a;";
  EXPECT_FALSE(breaks(many));
  pp("#define D 1");
  std::string uses = "x := {D";
  // Together with the first D this makes 63 uses on one line.
  for (int i = 1; i < 63; ++i) uses += ", D";
  EXPECT_FALSE(breaks(uses + "}"));
  pp("#translate FOO <x> => bar(<x>)");
  // The rule is applied once in each of three statements, which must not be taken for a rule
  // feeding on its own result.
  EXPECT_EQ(pp("FOO 1 ; FOO 2 ; FOO 3"), "bar(1)  ;bar(2)  ;bar(3) ");
  EXPECT_TRUE(messages.empty());
  // A rule whose output keeps producing itself is a cycle of its chain,
  // however it spreads over statements.
  // A command whose result is its own line is a cycle at once.
  pp("#command SELF => SELF");
  // Messages from the steps before are dropped so that the exact count below belongs to this line
  // alone.
  messages.clear();
  EXPECT_TRUE(breaks("SELF", 4, "self.prg"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "ERROR! Circularity detected [self.prg(4)]");
  // A define that grows its own text stops at the text limit.
  pp("#define GROW 1 + GROW");
  messages.clear();
  EXPECT_TRUE(breaks("x := GROW", 3, "grow.prg"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "ERROR! Circularity detected [grow.prg(3)]");
  // One that grows while every use of it fails a scan reports once per use
  // each time round: the reports count as work, so the line ends after a
  // bounded number of them (unbounded, this ran for minutes writing
  // gigabytes of trace).
  pp("#define MAX(a,b) q := MAX( z := MAX(1,2)");
  messages.clear();
  EXPECT_TRUE(breaks("x := MAX(1,2)", 2, "max.prg"));
  ASSERT_GT(messages.size(), 1u);
  EXPECT_LT(messages.size(), 20000u);
  EXPECT_NE(messages.front().find("Unbalanced '('"), std::string::npos);
  EXPECT_EQ(messages.back(), "ERROR! Circularity detected [max.prg(2)]");
  // The rule's output is two statements and the second starts the rule anew. This kind of cycle is
  // reported with the text of the rule instead of the source position.
  pp("#translate LOOP => x ; LOOP");
  EXPECT_TRUE(breaks("LOOP"));
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "Cyclic directive: #translate LOOP");
}

// The steps form one sequence, and each line depends on the conditions opened before it. Inside
// the skipped outer region the inner #ifdef X is counted but cannot switch output on, so both "b"
// and the "c" after its #else are dropped. The first #else after the inner #endif belongs to the
// outer level again and lets "e" through.
TEST_F(LinePreprocessor, ConditionalRegions) {
  pp("#define X");
  struct Step {
    const char* line;
    const char* want;
  };
  const Step steps[] = {
      {"#ifdef UNDEFINED", ""}, {"a", ""},      {"#ifdef X", ""},   {"b", ""},     {"#else", ""},
      {"c", ""},                {"#endif", ""}, {"d", ""},          {"#else", ""}, {"e", "e"},
      {"#endi", ""},            {"f", "f"},     {"#ifdef X", ""},   {"g", "g"},    {"#else", ""},
      {"h", ""},                {"#endif", ""}, {"#ifndef X", ""},  {"i", ""},     {"#else", ""},
      {"j", "j"},               {"#endif", ""}, {"k", "k"},
  };
  for (const auto& s : steps) EXPECT_EQ(pp(s.line), s.want) << s.line;
  // Every opened level has been closed, so the next #endif is one too many. It is reported, while
  // a stray #else is not.
  EXPECT_EQ(vx::ppState().nIfDefDepth, 0);
  EXPECT_TRUE(messages.empty());
  pp("#endif");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "ERROR! #endif with no #ifdef in sight");
  messages.clear();
  pp("#else");
  EXPECT_TRUE(messages.empty()) << "#else with no #ifdef is ignored";
}

// Four letters are enough to name a directive, and a leading x counts as one of them: "#xtra" is
// accepted and "#xtr" is not. "#xtrx" is long enough but unknown, and its message shows the word
// without the x. Case does not matter, and blanks may follow the #.
TEST_F(LinePreprocessor, DirectiveWords) {
  struct Case {
    const char* line;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {"#end", "ERROR! Unknown directive: 'END' x.prg"},
      {"#xtr FOO => bar", "ERROR! Unknown directive: 'XTR' x.prg"},
      {"#xtrx FOO => bar", "ERROR! Unknown directive: 'TRX' x.prg"},
      {"#xtra FOO => bar", nullptr},
      {"#tran FOO2 => bar", nullptr},
      {"#comm BAR => baz", nullptr},
      {"#XCOMMAND BAR2 => baz", nullptr},
      {"#if X", "ERROR! Unknown directive: 'IF' x.prg"},
      {"#pragma X", "ERROR! Unknown directive: 'PRAGMA' x.prg"},
      {"#defi Y 1", nullptr},
      {"#  define Z 1", nullptr},
      {"#ERRO oops", nullptr},
  };
  for (const auto& c : cases) {
    messages.clear();
    EXPECT_EQ(pp(c.line, 1, "x.prg"), "") << c.line;
    if (c.message) {
      ASSERT_EQ(messages.size(), 1u) << c.line;
      EXPECT_EQ(messages[0], c.message);
    } else {
      EXPECT_TRUE(messages.empty()) << c.line << ": " << (messages.empty() ? "" : messages[0]);
    }
  }
  // #error is a known directive, so it produces no message here; its text goes to the console,
  // with the word completed.
  EXPECT_NE(console.find("\n#error oops"), std::string::npos);
  const auto& t = vx::ruleTables();
  // Only the accepted lines have added rules: two translates, two commands and two defines. The x
  // forms are marked exact and the plain ones are not.
  EXPECT_EQ(t.translates.size(), 2u);
  ASSERT_EQ(t.commands.size(), 2u);
  EXPECT_TRUE(t.translates.at(0).match.exact);
  EXPECT_FALSE(t.translates.at(1).match.exact);
  EXPECT_TRUE(t.commands.at(1).match.exact);
  EXPECT_EQ(t.defines.size(), 2u);
  messages.clear();
  pp("#foo", 1);
  EXPECT_EQ(messages[0], "ERROR! Unknown directive: 'FOO'") << "no source name";
}

TEST_F(LinePreprocessor, RulesApplyOneAtATime) {
  // A ";" in a directive line splits the line, so the two-statement
  // result is compiled directly.
  commands({"TWO => one() ; two()"});
  // Each marker stops at the comma or at the next keyword, so in "FOO 1 TO 2, 3" the second marker
  // takes just the 2 and ", 3" stays behind the result.
  pp("#translate FOO <a> [TO <b>] => bar(<a>, <b>)");
  // SHOUT produces a ? line, which the next rule turns into QOut. The result of one rule is
  // offered to the others until none applies.
  pp("#command SHOUT <x> => ? <x>");
  pp("#command ? [<list,...>] => QOut( <list> )");
  pp("#define GREETING \"hi\"");
  struct Case {
    const char* line;
    const char* want;
  };
  const Case cases[] = {
      {"TWO", "one()  ;two()"},
      {"x := FOO 1 TO 2, 3", "x := bar(1, 2) , 3"},
      {"shout GREETING", "QOut( \"hi\"  ) "},
      {"  ? 1, 2", "  QOut( 1, 2 ) "},
      {"?", "QOut(  )"},
  };
  for (const auto& c : cases) EXPECT_EQ(pp(c.line), c.want) << c.line;
}

// A result that begins with # is carried out as a directive and leaves no text of its own, but the
// new define is available to the next line.
TEST_F(LinePreprocessor, RuleOutputCanBeADirective) {
  pp("#command MAKEDEF <n> => #define <n> 1");
  EXPECT_EQ(pp("MAKEDEF ZZ"), "");
  EXPECT_EQ(pp("? ZZ"), "? 1 ") << "the define's value keeps the rule's trailing blank";
}

TEST_F(LinePreprocessor, EmittedDirectivesKeepTheirOwnSites) {
  // Each MK emits the same #xtranslate text: every rule it adds equals a
  // fresh compile and carries the site of the line that emitted it.
  pp("#command MK <n> => #xtranslate HELLO \\<x> => Hi( \\<x>, \\[\\<x>\\] ) ; ? <n>");
  pp("MK 1", 10, "a.prg");
  pp("MK 2", 20, "b.prg");
  const auto& t = vx::ruleTables().translates;
  ASSERT_EQ(t.size(), 2u);
  // The text is what MK emits, down to the trailing blank, but compiled without a site. Comparing
  // rules ignores the site, so both emitted rules can equal it.
  const std::optional<vx::Rule> fresh = vx::compileRule("HELLO <x> => Hi( <x>, [<x>] ) ", true, true, {});
  ASSERT_TRUE(fresh);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(t.at(i) == *fresh) << i;
    ASSERT_TRUE(t.at(i).source);
    EXPECT_EQ(t.at(i).source->names, fresh->source->names);
    EXPECT_EQ(t.at(i).source->site.line, i == 0 ? 10 : 20);
    EXPECT_EQ(t.at(i).source->site.file, i == 0 ? "a.prg" : "b.prg");
    EXPECT_EQ(t.at(i).source->site.emitterTable, 'C');
  }
  // The two rules must be separate objects, since each carries the line and file that emitted it.
  EXPECT_NE(t.ptr(0), t.ptr(1));
  EXPECT_EQ(pp("HELLO there"), "Hi( there, there ) ");

  // A directive whose compile reports does so at every use.
  messages.clear();
  // The same faulty directive is given twice, and the message must appear twice, not only the
  // first time the text is seen.
  pp("#xtranslate FOO <a> => <b> <a>");
  pp("#xtranslate FOO <a> => <b> <a>");
  EXPECT_EQ(messages, std::vector<std::string>(2, "ERROR! Unrecognized RP: '<' : 'b'"));

  // Each use gives the rule, the array-prefix flag and the flag's write
  // count that compiling gives from the flag at its start.
  auto& st = vx::ppState();
  const auto& commands = vx::ruleTables().commands;
  for (const char* text : {"K1 <a> => a[ <a> ]", "K2 .T. [<a>] => (<a>) .", "K3 => x", "[ <a> ] => y"}) {
    // Each starting value comes up twice, so the second pair compiles a text that has been
    // compiled before from the same flag.
    for (bool start : {false, true, false, true}) {
      st.bArrayPrefix = start;
      unsigned long before = st.nArrayPrefixWrites;
      const std::optional<vx::Rule> direct = vx::compileRule(text, false, true);
      ASSERT_TRUE(direct) << text;
      const bool flagAfter = st.bArrayPrefix;
      const unsigned long writes = st.nArrayPrefixWrites - before;
      // The direct compile may have changed the flag, so it is set back before the second route
      // runs. The write counter is not set back; both routes are measured as a difference.
      st.bArrayPrefix = start;
      before = st.nArrayPrefixWrites;
      ASSERT_TRUE(vx::COMPILERULE(text, true, false)) << text;
      EXPECT_TRUE(commands.at(commands.size() - 1) == *direct) << text << " from " << start;
      EXPECT_EQ(st.bArrayPrefix, flagAfter) << text << " from " << start;
      EXPECT_EQ(st.nArrayPrefixWrites - before, writes) << text << " from " << start;
    }
  }
}

// The result begins with the same keyword and matches its own rule again, so the line ends with a
// break and the last message names the rule.
TEST_F(LinePreprocessor, CyclicTranslateBreaks) {
  pp("#translate LOOP <x> => LOOP <x>");
  EXPECT_TRUE(breaks("LOOP 1"));
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "Cyclic directive: #translate LOOP");
}

// A directive that cannot be compiled is reported and adds no rule, but it does not break: the
// call returns an empty text as for any other directive.
TEST_F(LinePreprocessor, BrokenDirectiveOnlyEndsItsIteration) {
  EXPECT_EQ(pp("#command FOO [<a> => x ; b := 1"), "");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(vx::ruleTables().commands.size(), 0u);
  messages.clear();
  // A directive owns its whole line: the ";" belongs to the rule text.
  EXPECT_EQ(pp("#command FOO [<a> => x]; b := 1"), "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("ERROR! Unclosed Optional group", 0), 0u);
  EXPECT_EQ(vx::ruleTables().commands.size(), 0u);
}

// Both header names are recognized without opening a file, in quotes or in angle brackets. Each
// sets its own flag, so the second stays false until its header is included.
TEST_F(LinePreprocessor, IncludeOfBuiltInHeaders) {
  auto& t = vx::ruleTables();
  pp("#include \"hbclass.ch\"");
  EXPECT_TRUE(t.bClsRulesLoaded);
  EXPECT_FALSE(t.bFWRulesLoaded);
  pp("#include <FiveWin.ch>");
  EXPECT_TRUE(t.bFWRulesLoaded);
  EXPECT_FALSE(vx::ppState().cLastInclude) << "no file is read";
}

TEST_F(LinePreprocessor, IncludeOfAFileMarksTheNextLine) {
  std::vector<std::string> files;
  // Stands in for reading a file. It calls the preprocessor again while the include line is still
  // being processed, as a real file would do with its own lines.
  vx::ppState().preprocessFile = [&](const std::string& name) {
    files.push_back(name);
    vx::VX_PREPROLINE("#define FROMFILE 5");
  };
  EXPECT_EQ(pp("#include \"defs.ch\"", 3, "main.prg"), "");
  EXPECT_EQ(files, (std::vector<std::string>{"defs.ch"}));
  // An empty line does not use up the pending marker; it waits for the next line that holds
  // something.
  EXPECT_EQ(pp("", 4, "main.prg"), "");
  EXPECT_EQ(pp("? FROMFILE", 5, "main.prg"), "#line 5 \"MAIN.PRG\" ;? 5");
  EXPECT_EQ(pp("? FROMFILE", 6, "main.prg"), "? 5");
  pp("#include 'defs.ch'", 7, "main.prg");
  // A directive has no text of its own, but the marker is still written, alone on the line.
  EXPECT_EQ(pp("#define Q 1", 8, "main.prg"), "#line 8 \"MAIN.PRG\"");
}

// In compile mode the callback gets every finished line with its number, even an empty one. The
// third line is processed after the mode is switched off and must not arrive.
TEST_F(LinePreprocessor, CompileModeHandsEachResultOn) {
  std::vector<std::pair<std::string, int>> compiled;
  vx::ppState().compileLine = [&](const std::string& line, int n) { compiled.emplace_back(line, n); };
  vx::ppState().bCompileMode = true;
  pp("x := 1", 3);
  pp("", 4);
  vx::ppState().bCompileMode = false;
  pp("y := 2", 5);
  EXPECT_EQ(compiled, (std::vector<std::pair<std::string, int>>{{"x := 1", 3}, {"", 4}}));
}

TEST_F(LinePreprocessor, TextIntoLines) {
  // Read as the file preprocessor reads a file: one result per source line,
  // a continued or commented line giving an empty one.
  struct Case {
    const char* text;
    std::vector<std::string> lines;
    const char* out;
  };
  // CR, LF and the pair of both end a line, and a last line end adds no extra one. A continued
  // statement appears on its last source line, with empty results for the earlier ones, so line
  // numbers still agree. An apostrophe inside a comment must not open a string, or the lines after
  // it would be swallowed. A comment still open at the end of the text leaves one empty line.
  const Case cases[] = {
      {"a := 1\r\nb := 2\r\n", {"a := 1", "b := 2"}, "a := 1;b := 2"},
      {"a := 1\rb := 2\r", {"a := 1", "b := 2"}, "a := 1;b := 2"},
      {"a\n\nb", {"a", "", "b"}, "a;;b"},
      {"a\n\n", {"a", ""}, "a;"},
      {"a /* one\ntwo\nthree */ b\nc", {"", "", "a  b", "c"}, ";;a  b;c"},
      {"* note\n  * indented\nNOTE it's\nx := 1 && remark\ny := 2 // remark", {"", "", "", "x := 1", "y := 2"},
       "x := 1;y := 2"},
      {"x := \"a // b\"", {"x := \"a // b\""}, "x := \"a // b\""},
      {"x := 1 // it's\ny := 2\nz := 3 // '", {"x := 1", "y := 2", "z := 3"}, "x := 1;y := 2;z := 3"},
      {"x := 1 + ;\n  2\ny := 3 + ; && note\n 4", {"", "x := 1 + 2", "", "y := 3 + 4"}, ";x := 1 + 2;;y := 3 + 4"},
      {"\tx", {"    x"}, "    x"},
      {"a /* open\nb", {""}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    // The return value is the same lines joined by semicolons, so both forms are checked against
    // each other.
    EXPECT_EQ(vx::VX_PREPROTEXT(c.text, &lines), c.out) << c.text;
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

// The break ends only the line it happened in. That line leaves an empty entry, so the next one
// keeps its place.
TEST_F(LinePreprocessor, AbandonedLineInTextIsEmpty) {
  pp("#define A B");
  pp("#define B A");
  std::vector<std::string> lines;
  EXPECT_EQ(vx::VX_PREPROTEXT("x := A\ny := 1", &lines), ";y := 1");
  EXPECT_EQ(lines, (std::vector<std::string>{"", "y := 1"}));
}

}  // namespace

namespace {

// The list holds the arguments and must outlive the call, because the Args passed on are taken
// from it. The name has to be one that is registered; findSymbol gives a null pointer for others.
xrt::Value callByName(const char* name, std::vector<xrt::Value> args) {
  xrt::ArgList list;
  for (auto& a : args) list.push(a);
  xrt::Args a = list.args();
  return xrt::call(xrt::findSymbol(name), a);
}

TEST_F(LinePreprocessor, ScriptFunctions) {
  // Loads the standard rules, which turn STORE into a chain of assignments.
  callByName("VX_INITSTD", {});
  EXPECT_EQ(callByName("VX_PREPROLINE", {xrt::Value::string("STORE 1 TO a, b")}).str(), "a := b := 1");
  // The array starts with five elements and ends with three, so the function resizes it to the
  // number of lines. The result is visible here because the array is shared with the callee, not
  // copied.
  xrt::Value lines = xrt::Value::newArray(5);
  EXPECT_EQ(callByName("VX_PREPROTEXT", {xrt::Value::string("x := 1\n\ny := 2"), lines}).str(), "x := 1;;y := 2");
  ASSERT_EQ(lines.items().size(), 3u);
  EXPECT_EQ(lines.items()[2].str(), "y := 2");
  callByName("VX_LOADCLASS", {});
  EXPECT_TRUE(vx::ruleTables().bClsRulesLoaded);
  // The reset clears the class flag and the standard rules as well, so the same STORE line now
  // comes back unchanged.
  callByName("VX_RESETRULES", {});
  EXPECT_FALSE(vx::ruleTables().bClsRulesLoaded);
  EXPECT_EQ(callByName("VX_PREPROLINE", {xrt::Value::string("STORE 1 TO a, b")}).str(), "STORE 1 TO a, b");
  EXPECT_EQ(xrt::findSymbol("MATCHRULE"), nullptr) << "the rule engine's own functions are not script functions";
}

}  // namespace
