/*
 * Pins down how source lines are cut into tokens, how the next name in a line is found and how a
 * search passes over quoted text, first through the C++ functions and then through the script
 * functions called by name. Much hangs on one shared flag, the array prefix: the last token sets
 * it, and it decides whether a following bracket opens an index or a quoted string. Table tests
 * that depend on the flag set it before each case. A token keeps the blanks that follow it, so the
 * expected texts contain them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pp/ppstate.hpp"
#include "pp/support.hpp"
#include "pp/tokenizer.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace {

using vxtest::PpFixture;

class Tokenizer : public PpFixture {};

// Tokens of line read one after another (flag starting false), trailing
// blanks kept.
std::vector<std::string> tokens(std::string_view line) {
  std::vector<std::string> out;
  std::string tok;
  while (true) {
    // The result is the number of characters used up, blanks included, or npos at the end of the
    // line. In "  abc  + 1" the first call uses 7 characters and yields "abc  ", which leaves "+
    // 1" for the next round.
    size_t n = vx::nextToken(line, tok);
    if (n == std::string_view::npos) break;
    out.push_back(tok);
    line.remove_prefix(n);
  }
  return out;
}

TEST_F(Tokenizer, SplitsTokensAsTheTableSays) {
  struct Case {
    const char* line;
    std::vector<std::string> want;
  };
  // Single-quoted text comes out in double quotes unless it contains one, and an unclosed quote is
  // a token of its own. Known dot words are put in upper case, .not. becomes !, and an unknown one
  // such as .x. falls apart. A number takes one point at most, so 1.5.3 gives 1.5 and .3. A blank
  // line gives one empty token.
  const Case cases[] = {
      {"  abc  + 1", {"abc  ", "+ ", "1"}},
      {"a->b", {"a", "->", "b"}},
      {"x:=1", {"x", ":=", "1"}},
      {"a**=2", {"a", "**", "=", "2"}},
      {"=>", {"=", ">"}},
      {"123.45", {"123.45"}},
      {"123.", {"123", "."}},
      {".5", {".5"}},
      {"1.5.3", {"1.5", ".3"}},
      {".and.", {".AND."}},
      {".not.x", {"!", "x"}},
      {".t.", {".T."}},
      {".x.", {".", "x", "."}},
      {".or. y", {".OR. ", "y"}},
      {"'abc'", {"\"abc\""}},
      {"'say \"hi\"'", {"'say \"hi\"'"}},
      {"\"abc", {"\"", "abc"}},
      {"'abc", {"'", "abc"}},
      {"[[x]] y", {"[[x]] ", "y"}},
      {"a\\b c", {"a\\b ", "c"}},
      {"\\[x", {"\\[", "x"}},
      {"\\", {"\\"}},
      {"_a1 ~", {"_a1 ", "~"}},
      {"a ?? b", {"a ", "?? ", "b"}},
      {"   ", {""}},
  };
  for (const auto& c : cases) {
    // The flag outlives a call, so the last token of the previous case would otherwise decide how
    // a case that starts with a bracket is read.
    vx::setArrayPrefix(false);
    EXPECT_EQ(tokens(c.line), c.want) << c.line;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(Tokenizer, BracketDependsOnTheArrayPrefixFlag) {
  struct Case {
    const char* line;
    std::vector<std::string> want;
  };
  // After a name or a closing parenthesis the bracket is an index; after = or .T. it opens a
  // string. Such a string is given double quotes, or single ones if it contains a double quote,
  // and keeps its brackets if it contains both. Unclosed, the bracket stands alone. A doubled
  // bracket stays whole even after a name.
  const Case cases[] = {
      {"x[1]", {"x", "[", "1", "]"}},
      {"= [ab]", {"= ", "\"ab\""}},
      {"= [a\"b]", {"= ", "'a\"b'"}},
      {"= [a\"'b]", {"= ", "[a\"'b]"}},
      {"= [ab", {"= ", "[", "ab"}},
      {"x [[y]]", {"x ", "[[y]]"}},
      {".T. [a]", {".T. ", "\"a\""}},
      {") [1]", {") ", "[", "1", "]"}},
  };
  for (const auto& c : cases) {
    vx::setArrayPrefix(false);
    EXPECT_EQ(tokens(c.line), c.want) << c.line;
  }
}

TEST_F(Tokenizer, FlagFollowsTheLastToken) {
  struct Case {
    const char* token;
    bool flag;
  };
  const Case cases[] = {{"abc", true}, {"1", true}, {")", true}, {"]", true}, {"}", true}, {".", true},
                        {"_x", true},  {"(", false}, {"=", false}, {".T.", false}, {".AND.", false},
                        {".5", true},  {"\"s\"", false}, {"   ", true}};
  std::string tok;
  for (const auto& c : cases) {
    // Starting from the opposite value makes sure that a flag left untouched cannot pass for one
    // set correctly.
    vx::setArrayPrefix(!c.flag);
    vx::nextToken(c.token, tok);
    EXPECT_EQ(vx::arrayPrefix(), c.flag) << c.token;
  }
  vx::setArrayPrefix(false);
  vx::nextToken("abc", tok, true);
  EXPECT_FALSE(vx::arrayPrefix()) << "keepFlag leaves the flag alone";
}

TEST_F(Tokenizer, UnexpectedCharacterIsReportedAndReturned) {
  int waits = 0;
  // Replaces the do-nothing callback of the fixture to count the waits: one bad character means
  // one report and one wait.
  vx::ppState().waitKey = [&] { ++waits; };
  EXPECT_EQ(tokens(";x"), (std::vector<std::string>{";", "x"}));
  // The report shows the line from the bad character on, and scanning still continues with x.
  EXPECT_EQ(console, "\nUnexpected case: ;x\n");
  EXPECT_EQ(waits, 1);
}

TEST_F(Tokenizer, LongTokensAreNotCut) {
  std::string big(5000, 'a');
  std::string line = big + std::string(3000, ' ') + "+";
  std::string tok;
  size_t n = vx::nextToken(line, tok);
  // The token is the 5000 letters with the 3000 blanks after them, so the rest of the line is just
  // the plus sign.
  EXPECT_EQ(tok.size(), 8000u);
  EXPECT_EQ(line.substr(n), "+");
  std::string quoted = "\"" + std::string(4000, 'q') + "\"";
  vx::nextToken(quoted, tok);
  EXPECT_EQ(tok, quoted);
}

TEST_F(Tokenizer, NextIdentifier) {
  struct Case {
    const char* line;
    bool found;
    const char* ident;
    const char* prefix;
    const char* rest;
  };
  // Names within closed quotes and dot words do not count. In "? 'FOO' + BAR(1)" the quoted FOO is
  // passed over and BAR is found from offset 10 up to, not including, 13.
  const Case cases[] = {
      {"? 'FOO' + BAR(1)", true, "BAR", "? 'FOO' + ", "(1)"},
      {"x := .T. .AND. 1", true, "x", "", " := .T. .AND. 1"},
      {"1 + 2", false, "", "", ""},
      {"a[MAX]", true, "a", "", "[MAX]"},
      {"[MAX]", true, "MAX", "[", "]"},
      {".t. .or. y", true, "y", ".t. .or. ", ""},
      {"\"abc", false, "", "", ""},
      {"9abc", true, "abc", "9", ""},
      {"a.b", true, "a", "", ".b"},
      // A quote within a name takes its quoted text along; an unclosed one
      // the rest of the line.
      {"a\"x;y\"b + c", true, "a\"x;y\"b", "", " + c"},
      {"ab\"cd", true, "ab\"cd", "", ""},
      {"'a' \"b", false, "", "", ""},
      // Dot words and numbers before a name are passed over whole.
      {".NOT.x", true, "x", ".NOT.", ""},
      {".and.y", true, "y", ".and.", ""},
      {"12.5e", true, "e", "12.5", ""},
      {"x.and.y", true, "x", "", ".and.y"},
      // Characters that are neither delimiters nor dots go on with a name.
      {"a%b=1", true, "a%b", "", "=1"},
      {"9 \xC4r + 1", true, "\xC4r", "9 ", " + 1"},
      {"   ", false, "", "", ""},
  };
  for (const auto& c : cases) {
    size_t start = 0, stop = 0;
    std::string_view line = c.line;
    ASSERT_EQ(vx::nextIdentifier(line, start, stop), c.found) << c.line;
    // Without a name there are no offsets to check.
    if (!c.found) continue;
    EXPECT_EQ(line.substr(start, stop - start), c.ident) << c.line;
    EXPECT_EQ(line.substr(0, start), c.prefix) << c.line;
    EXPECT_EQ(line.substr(stop), c.rest) << c.line;
  }
}

TEST_F(Tokenizer, NatSkipStr) {
  struct Case {
    const char* find;
    const char* text;
    size_t start;
    size_t want;
  };
  // Positions count from 1, and 0 means not found. In "a := 'x;y'; b := 1" the semicolon at 8 is
  // quoted, so the answer is 11. A bracket after a name is an index and is searched, giving 4 for
  // "x[1;2]", but after ? it is a string and hides its content. An empty search text is found at
  // the start position if that lies within the text.
  const Case cases[] = {
      {";", "a := 'x;y'; b := 1", 1, 11},
      {";", "x[1;2]", 1, 4},
      {";", "? [1;2]", 1, 0},
      {";", "a \"b;", 1, 0},
      {"//", "a // b", 1, 3},
      {"b", "abcb", 3, 4},
      {"/*", "x := \"/*\" /* c */", 1, 11},
      {";", ")[;]", 1, 3},
      // After a quoted string the character before it tells an index.
      {";", "a\"x\"[;]", 1, 6},
      {";", "\" \"[;]", 1, 0},
      {"\"", "a \"b\" c", 1, 3},
      {"[", "x := [a]", 1, 6},
      {"", "abc", 2, 2},
      {"", "abc", 4, 0},
      {";", "abc", 9, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(vx::natSkipStr(c.find, c.text, c.start), c.want) << c.text;
}

TEST_F(Tokenizer, BlankHelpers) {
  struct Case {
    const char* in;
    const char* extra;
  };
  // One trailing blank is kept when other text precedes it. A text of blanks only loses just one,
  // so three blanks become two.
  const Case extra[] = {{"ab   ", "ab "}, {"ab ", "ab "}, {"ab", "ab"}, {"   ", "  "}, {"", ""}, {" ", " "}};
  for (const auto& c : extra) {
    std::string s = c.in;
    vx::dropExtraTrailingWs(s);
    EXPECT_EQ(s, c.extra) << '"' << c.in << '"';
  }
  std::string s = "   ";
  // The result is the number of blanks removed, not the length that is left.
  EXPECT_EQ(vx::dropTrailingWs(s), 3u);
  EXPECT_EQ(s, "");
  std::string_view v = "   ";
  EXPECT_EQ(vx::extractLeadingWs(v), "   ");
  EXPECT_EQ(v, "");
}

// The script functions with by-reference and by-value arguments.
xrt::Value callFn(const char* name, std::vector<xrt::Value> args) {
  xrt::ArgList list;
  for (auto& a : args) list.push(a);
  xrt::Args a = list.args();
  return xrt::call(xrt::findSymbol(name), a);
}

TEST_F(Tokenizer, ScriptFunctionsHonourReferences) {
  auto line = xrt::makeCell(xrt::Value::string("  abc  + 1"));
  // The reference and line share one cell, so what the script function writes back can be read
  // from line->v.
  xrt::Value ref = xrt::Value::ref(line);
  const char* want[] = {"abc  ", "+ ", "1"};
  const char* rests[] = {"+ 1", "1", ""};
  for (int i = 0; i < 3; ++i) {
    // Each call takes its token off the front of the referenced text, and the remainder is the
    // input of the next call.
    xrt::Value t = callFn("NEXTTOKEN", {ref});
    ASSERT_TRUE(t.isString());
    EXPECT_EQ(t.str(), want[i]);
    EXPECT_EQ(line->v.str(), rests[i]);
  }
  // Nil stands both for a text that is used up and for an argument that is not a string.
  EXPECT_TRUE(callFn("NEXTTOKEN", {ref}).isNil());
  EXPECT_TRUE(callFn("NEXTTOKEN", {xrt::Value::integer(3)}).isNil());

  // By value: the caller's text stays, the flag still moves unless told not to.
  vx::setArrayPrefix(false);
  xrt::Value byValue = xrt::Value::string("abc def");
  EXPECT_EQ(callFn("NEXTTOKEN", {byValue}).str(), "abc ");
  EXPECT_EQ(byValue.str(), "abc def");
  EXPECT_TRUE(vx::arrayPrefix());
  // The call above left the flag true, so it has to be cleared to show that the next call does not
  // set it.
  vx::setArrayPrefix(false);
  callFn("NEXTTOKEN", {byValue, xrt::Value::logical(true)});
  EXPECT_FALSE(vx::arrayPrefix());
  callFn("SETARRAYPREFIX", {xrt::Value::integer(1)});
  EXPECT_FALSE(vx::arrayPrefix()) << "a non-logical argument is ignored";
  callFn("SETARRAYPREFIX", {xrt::Value::logical(true)});
  EXPECT_TRUE(vx::arrayPrefix());

  auto text = xrt::makeCell(xrt::Value::string("1 + 2"));
  auto prefix = xrt::makeCell(xrt::Value::string("old"));
  // When no name is found the text stays as it was but the prefix is still overwritten, here from
  // "old" to nothing. When one is found, the text is cut down to what follows the name.
  EXPECT_TRUE(callFn("NEXTIDENTIFIER", {xrt::Value::ref(text), xrt::Value::ref(prefix)}).isNil());
  EXPECT_EQ(text->v.str(), "1 + 2");
  EXPECT_EQ(prefix->v.str(), "");
  text->v = xrt::Value::string("? 'FOO' + BAR(1)");
  EXPECT_EQ(callFn("NEXTIDENTIFIER", {xrt::Value::ref(text), xrt::Value::ref(prefix)}).str(), "BAR");
  EXPECT_EQ(prefix->v.str(), "? 'FOO' + ");
  EXPECT_EQ(text->v.str(), "(1)");

  auto blanks = xrt::makeCell(xrt::Value::string("   "));
  // Receives the blanks that were taken off; the function's own result is the text that remains.
  auto recv = xrt::makeCell();
  EXPECT_EQ(callFn("DROPTRAILINGWS", {xrt::Value::ref(blanks), xrt::Value::ref(recv)}).str(), "");
  EXPECT_EQ(blanks->v.str(), "");
  EXPECT_EQ(recv->v.str(), "   ");
  auto lead = xrt::makeCell(xrt::Value::string("   x"));
  // Here the result is the blanks themselves, unlike DROPTRAILINGWS, and the second argument
  // receives them too.
  EXPECT_EQ(callFn("EXTRACTLEADINGWS", {xrt::Value::ref(lead), xrt::Value::ref(recv)}).str(), "   ");
  EXPECT_EQ(lead->v.str(), "x");
  EXPECT_EQ(recv->v.str(), "   ");
  auto extra = xrt::makeCell(xrt::Value::string("ab   "));
  EXPECT_EQ(callFn("DROPEXTRATRAILINGWS", {xrt::Value::ref(extra)}).str(), "ab ");
  EXPECT_EQ(extra->v.str(), "ab ");
  // Without a start position the search gives the same 11 as the direct call that starts at 1.
  EXPECT_EQ(callFn("NATSKIPSTR", {xrt::Value::string(";"), xrt::Value::string("a := 'x;y'; b := 1")}).toInt(), 11);
  EXPECT_EQ(callFn("NATSKIPSTR", {xrt::Value::string("b"), xrt::Value::string("abcb"), xrt::Value::integer(3)}).toInt(), 4);
}

}  // namespace
