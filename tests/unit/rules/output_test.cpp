/*
 * Feeds hand-built marker values to the result generator and compares the text it writes. A case
 * pairs a result literal with a value vector in which slot 0 belongs to marker 1. The last test
 * also pins down what the generator does to that vector, since it works on the caller's values in
 * place.
 */
#include <gtest/gtest.h>

#include "pp/support.hpp"
#include "rules/convert.hpp"
#include "rules/output.hpp"
#include "rules/ruleset.hpp"
#include "rulesets/array_literal.hpp"

namespace {

using vx::MatchValue;

class Output : public vxtest::PpFixture {};

// EXPECT_TRUE is used because ASSERT_TRUE cannot leave a function that returns a value; a bad
// literal is reported and an empty entry lets the test carry on.
vx::ResultEntry entry(const char* literal) {
  auto r = vx::resultEntryFromArray(vx::rulesets::parseArrayLiteral(literal));
  EXPECT_TRUE(r) << literal;
  return r ? *r : vx::ResultEntry{};
}

MatchValue S(const char* s) { return MatchValue{MatchValue::Str, s, {}, {}}; }
MatchValue L(std::vector<std::string> l) { return MatchValue{MatchValue::List, {}, std::move(l), {}}; }
MatchValue R(std::vector<MatchValue> r) { return MatchValue{MatchValue::Rep, {}, {}, std::move(r)}; }
MatchValue Nil() { return MatchValue{}; }

TEST_F(Output, WritesValuesByKind) {
  const char* setExact = R"x({ { {0, "Set( _SET_EXACT, "}, {0, 1}, {0, " )"} }, {-1, 4, -1}, {NIL} })x";
  const char* store = R"x({ { {0, 2}, {0, " := "}, {3, 3}, {3, " := "}, {0, 1} }, {1, -1, 1, -1, 1}, {NIL, NIL, NIL} })x";
  // Builds a result with a single marker, so a case shows how one kind writes a value: 1 as it
  // stands, 2 quoted, 3 quoted unless it starts with &, 4 quoted unless it is already quoted, in
  // parentheses or a macro, 5 as a code block, 6 as a logical, 0 as nothing.
  auto kind = [](int k) {
    return "{ { {0, 1} }, {" + std::to_string(k) + "}, {NIL} }";
  };
  struct Case {
    std::string result;
    std::vector<MatchValue> values;
    std::string want;
  };
  // Kind 2 picks a delimiter that the text does not contain: double quotes for it's, single quotes
  // for say "hi", and brackets when both quotes occur.
  const Case cases[] = {
      {setExact, {S("ON")}, "Set( _SET_EXACT, \"ON\" )"},
      {setExact, {S("(lOn)")}, "Set( _SET_EXACT, (lOn) )"},
      {setExact, {S("&cVar")}, "Set( _SET_EXACT, cVar )"},
      {setExact, {S("&cVar.")}, "Set( _SET_EXACT, cVar )"},
      {store, {S("1"), S("a"), R({S("b"), S("c")})}, "a := b := c := 1"},
      {store, {S("1"), S("a"), Nil()}, "a := 1"},
      {kind(1), {L({"a", "b "})}, "a, b "},
      {kind(2), {S("it's")}, "\"it's\""},
      {kind(2), {S("say \"hi\"")}, "'say \"hi\"'"},
      {kind(2), {S("a\"b'c")}, "[a\"b'c]"},
      {kind(2), {S("a\"b'c]")}, "[[a\"b'c]]]"},
      {kind(2), {S("[a\"b'c]")}, "[[a\"b'c]]"},
      {kind(2), {Nil()}, "\"\""},
      {kind(2), {L({"a", "b"})}, "\"a, b\""},
      {kind(3), {S("x")}, "\"x\""},
      {kind(3), {S("&x")}, "x"},
      {kind(3), {Nil()}, ""},
      {kind(3), {L({"a ", "&b"})}, "\"a\", b"},
      {kind(4), {S("x ")}, "\"x\""},
      {kind(4), {S("\"x\"")}, "\"x\""},
      {kind(4), {S("[x]")}, "[x]"},
      {kind(4), {L({"a", "(b)"})}, "\"a\", (b)"},
      {kind(5), {S("x")}, "{||x}"},
      {kind(5), {L({"a", "b"})}, "{||a}, {||b}"},
      {kind(5), {Nil()}, ""},
      {kind(6), {Nil()}, ".F."},
      {kind(6), {S("x")}, ".T."},
      {kind(6), {S(" ")}, ".F."},
      {kind(6), {L({"a", "b"})}, ".T., .T."},
      {kind(0), {S("x")}, ""},
      {"{ NIL, NIL, NIL }", {}, ""},
      // One marker twice in a clause: the same value in both places.
      {R"x({ { {0, "r"}, {1, " ; f( "}, {1, 1}, {1, ", "}, {1, 1}, {1, " )"} }, {-1, -1, 4, -1, 3, -1}, {NIL} })x",
       {R({S("a"), S("b")})}, "r ; f( \"a\", \"a\" ) ; f( \"b\", \"b\" )"},
      // A driving marker used in two clauses gives both clauses all its values.
      {R"x({ { {1, "["}, {1, 1}, {1, "]"}, {0, " -"}, {1, " <"}, {1, 1}, {1, ">"} }, {-1, 1, -1, -1, -1, 1, -1}, {NIL} })x",
       {R({S("a"), S("b")})}, "[a][b] - <a> <b>"},
      // A clause stops where a marker has fewer values than the driver.
      {R"x({ { {1, 1}, {1, "="}, {1, 2}, {1, ";"} }, {1, -1, 1, -1}, {NIL, NIL} })x",
       {R({S("a"), S("b")}), R({S("1")})}, "a=b=1;"},
  };
  for (const auto& c : cases) {
    // A copy is needed because vxOut may change the vector it is given and the cases are const.
    std::vector<MatchValue> values = c.values;
    EXPECT_EQ(vx::vxOut(entry(c.result.c_str()), values), c.want) << c.result;
  }
}

// Marker 1 drives the clause with two repetitions, so marker 2's third value is not written, and
// its list still ends up empty. The driver gets its values back, which lets a later clause use
// them again.
TEST_F(Output, ConsumesOtherListsAndRestoresTheDriver) {
  std::vector<MatchValue> values = {R({S("a"), S("b")}), R({S("1"), S("2"), S("3")})};
  auto e = entry(R"x({ { {1, 1}, {1, "="}, {1, 2}, {1, ";"} }, {1, -1, 1, -1}, {NIL, NIL} })x");
  EXPECT_EQ(vx::vxOut(e, values), "a=1;b=2;");
  EXPECT_EQ(values[0], R({S("a"), S("b")}));
  EXPECT_TRUE(values[1].reps.empty()) << "the list is cut to the repetitions left";
}

}  // namespace
