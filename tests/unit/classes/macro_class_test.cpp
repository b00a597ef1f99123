// Classes built and used from macro-compiled text, as preprocessed class
// declarations and method bodies reach the runtime.
#include <gtest/gtest.h>

#include "helpers.hpp"
#include "xrt/format.hpp"

using namespace xrt;
using namespace classtest;

namespace {

// Evaluates macro text one expression at a time to check that compiled sends, assignments and code
// blocks work on classes as the C++ calls do. A list of steps runs in order, and later steps use
// the variables that earlier ones assign, so steps cannot be moved or dropped freely. A step
// either compares the displayed value, padded as the ? command would print it, or names the
// operation of the error it must raise. The error test evaluates its text directly, since it also
// checks subcodes.
struct Step {
  const char* text;
  const char* shows;  // what ? prints for the value; nullptr: not checked
  const char* fails = nullptr;  // the OPERATION of the error it raises; nullptr: none
};

// Runs the whole list under one frame. Checks use EXPECT, so a step that fails is reported with
// its text and the rest still run.
void runSteps(const std::vector<Step>& steps) {
  FrameGuard frame(intern("CT_MACRO_CLASS"), Args());
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    Value e = errorOf([&] {
      Value v = macro::evaluate(s.text);
      // The check sits inside the protected call: when evaluating raises an error, control leaves
      // before it and only the error is looked at below.
      if (s.shows) {
        EXPECT_EQ(fmt::display(v), s.shows);
      }
    });
    if (s.fails) {
      // isObject is tested first, so no message is sent to the NIL that errorOf answers when the
      // step raised nothing.
      EXPECT_TRUE(e.isObject() && text(e, "OPERATION") == s.fails);
      continue;
    }
    EXPECT_TRUE(e.isNil()) << (e.isObject() ? text(e, "DESCRIPTION") + " " + text(e, "OPERATION") : "");
  }
}

}  // namespace

// New and Add end with Self, which is what allows the chained sends. The total goes from 10 to 11
// by the assignment, then by 5 and 2 to 18. Only Add appends to aLog, so it has 2 entries; the one
// of p is empty because the {} given as initial value is not shared between instances. nOpened is
// class data and counts both calls of New.
TEST(MacroClasses, DeclareAndUseAClass) {
  runSteps({
      {"oAcct := TClass():New( \"TAcct\", __CLS_PARAM() )", nullptr},
      {"oAcct:AddMultiData( \"NUMERIC\", NIL, 1, { \"nTotal\" }, .F. )", nullptr},
      {"oAcct:AddMultiData( NIL, {}, 1, { \"aLog\" }, .F. )", nullptr},
      {"oAcct:AddMultiClsData( NIL, 0, 1 + 32, { \"nOpened\" }, .F. )", nullptr},
      {"oAcct:AddInline( \"Add\", {|Self, n| Self:nTotal := Self:nTotal + n, AAdd( Self:aLog, n ), Self }, 1 )",
       nullptr},
      {"oAcct:AddInline( \"New\", {|Self, n| Self:nOpened := Self:nOpened + 1, Self:nTotal := n, Self }, 1 + 8 )",
       nullptr},
      {"oAcct:Create()", nullptr},
      {"o := oAcct:Instance():New( 10 )", nullptr},
      {"o:nTotal := o:nTotal + 1", "        11"},
      {"o:Add( 5 ):Add( 2 ):nTotal", "        18"},
      {"Len( o:aLog )", "         2"},
      {"p := oAcct:Instance():New( 1 )", nullptr},
      {"Len( p:aLog )", "         0"},
      {"p:nOpened", "         2"},
      {"o:ClassName()", "TACCT"},
      {"o:IsKindOf( \"TObject\" )", ".T."},
      {"__objHasData( o, \"nTotal\" )", ".T."},
      {"__objHasMethod( o, \"Add\" )", ".T."},
      {"{|x| x * 2 }:Eval( 21 )", "        42"},
  });
}

TEST(MacroClasses, InheritAndReachTheSuperclass) {
  runSteps({
      {"oBase := TClass():New( \"TMBase\", __CLS_PARAM() )", nullptr},
      {"oBase:AddMultiData( NIL, \"base\", 1, { \"cName\" }, .F. )", nullptr},
      {"oBase:AddInline( \"Describe\", {|Self| \"I am \" + Self:cName }, 1 )", nullptr},
      {"oBase:Create()", nullptr},
      {"oSub := TClass():New( \"TMSub\", { oBase:hClass } )", nullptr},
      {"oSub:AddInline( \"Describe\", {|Self| \"sub: \" + Self:Super:Describe() }, 1 )", nullptr},
      {"oSub:Create()", nullptr},
      {"s := oSub:Instance()", nullptr},
      {"s:cName := \"x\"", nullptr},
      {"s:Describe()", "sub: I am x"},
      {"s:TMBase:Describe()", "I am x"},
      {"__objDerivedFrom( s, \"TMBase\" )", ".T."},
  });
}

TEST(MacroClasses, ErrorsFromCompiledSends) {
  FrameGuard frame(intern("CT_MACRO_CLASS"), Args());
  macro::evaluate("oE := TClass():New( \"TMErr\", __CLS_PARAM() )");
  // The scope 4 keeps nSecret from being reached by sends from outside the class; reading and
  // assigning it both fail with subcode 41.
  macro::evaluate("oE:AddMultiData( NIL, 1, 4, { \"nSecret\" }, .F. )");
  macro::evaluate("e := oE:Instance()");
  struct Case {
    const char* text;
    int subCode;
    const char* operation;
  };
  // An unknown message gives 1004 when read and 1005 when assigned, and NIL or a number as
  // receiver gives the same two codes. The operation is the name without the underscore, even for
  // an assignment.
  const Case cases[] = {
      {"e:nope", 1004, "NOPE"},
      {"e:nope := 1", 1005, "NOPE"},
      {"e:nSecret", 41, "NSECRET"},
      {"e:nSecret := 2", 41, "NSECRET"},
      {"NIL:foo", 1004, "FOO"},
      {"(1):foo := 1", 1005, "FOO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Value err = errorOf([&] { macro::evaluate(c.text); });
    ASSERT_TRUE(err.isObject());
    EXPECT_EQ(field(err, "SUBCODE"), c.subCode);
    EXPECT_EQ(text(err, "OPERATION"), c.operation);
  }
}

// Inline methods compiled from text: how self and the arguments reach the
// parameters, PCOUNT(), cells for captured parameters, references, and the
// direct slot reads and writes of exported data.
TEST(MacroClasses, InlineMethodParameters) {
  // PCount() includes Self, so no arguments give 1 and three give 4; a missing parameter is NIL.
  // The block from Keep holds a = 5 but reads nVal when evaluated, hence 20 + 5 = 25. Bump( x )
  // changes only its parameter and leaves x at 1, while Bump( @x ) makes it 2. nVal is then 2, +=
  // 1 shows the new value 3, and ++ shows the old 3 and leaves 4, which the last step doubles to
  // 8.
  runSteps({
      {"oP := TClass():New( \"TParams\", __CLS_PARAM() )", nullptr},
      {"oP:AddMultiData( NIL, 0, 1, { \"nVal\" }, .F. )", nullptr},
      {"oP:AddMultiData( NIL, 0, 2, { \"nHidden\" }, .F. )", nullptr},
      {"oP:AddInline( \"Count\", {|Self, a, b| PCount() }, 1 )", nullptr},
      {"oP:AddInline( \"Second\", {|Self, a, b| b }, 1 )", nullptr},
      {"oP:AddInline( \"Keep\", {|Self, a| {|| Self:nVal + a } }, 1 )", nullptr},
      {"oP:AddInline( \"Bump\", {|Self, a| a := a + 1, Self:nVal := a }, 1 )", nullptr},
      {"oP:AddInline( \"Hide\", {|Self, n| Self:nHidden := n, Self:nHidden }, 1 )", nullptr},
      {"oP:Create()", nullptr},
      {"o := oP:Instance()", nullptr},
      {"o:Count()", "         1"},
      {"o:Count( 1, 2, 3 )", "         4"},
      {"o:Second( 1 )", "NIL"},
      {"o:Second( 1, 2, 3 )", "         2"},
      {"o:nVal := 10", "        10"},
      {"b := o:Keep( 5 )", nullptr},
      {"o:nVal := 20", "        20"},
      {"Eval( b )", "        25"},
      {"x := 1", nullptr},
      {"o:Bump( x )", "         2"},
      {"x", "         1"},
      {"o:Bump( @x )", "         2"},
      {"x", "         2"},
      {"o:Hide( 7 )", "         7"},
      {"o:nVal", "         2"},
      {"o:nVal += 1", "         3"},
      {"o:nVal++", "         3"},
      {"o:nVal", "         4"},
      {"{|p| p:nVal := p:nVal * 2 }:Eval( o )", "         8"},
  });
  Value e = errorOf([] { macro::evaluate("o:nHidden"); });
  EXPECT_TRUE(e.isObject());
  e = errorOf([] { macro::evaluate("o:nHidden := 1"); });
  EXPECT_TRUE(e.isObject());
}

// One compiled send site sees every class it meets, and every change to a
// class's messages made between two of its sends.
TEST(MacroClasses, SendSiteFollowsClassesAndChanges) {
  // The blocks who, val and put are each compiled once, so one send meets both classes. nVal comes
  // after nPad in TSiteB, so its slot differs: 1 * 10 + 2 = 12 at first, and 7 * 10 + 5 = 75 after
  // the writes. nPad staying 0 shows that no write used the other class's slot. The later steps
  // change Who between sends: modified in one class, deleted and added again in the other, then
  // deleted in the first, which must raise an error there while b still answers "B".
  runSteps({
      {"oA := TClass():New( \"TSiteA\", __CLS_PARAM() )", nullptr},
      {"oA:AddMultiData( NIL, 1, 1, { \"nVal\" }, .F. )", nullptr},
      {"oA:AddInline( \"Who\", {|Self| \"a\" }, 1 )", nullptr},
      {"oA:Create()", nullptr},
      {"oB := TClass():New( \"TSiteB\", __CLS_PARAM() )", nullptr},
      {"oB:AddMultiData( NIL, 0, 1, { \"nPad\" }, .F. )", nullptr},
      {"oB:AddMultiData( NIL, 2, 1, { \"nVal\" }, .F. )", nullptr},
      {"oB:AddInline( \"Who\", {|Self| \"b\" }, 1 )", nullptr},
      {"oB:Create()", nullptr},
      {"a := oA:Instance()", nullptr},
      {"b := oB:Instance()", nullptr},
      {"who := {|o| o:Who() }", nullptr},
      {"val := {|o| o:nVal }", nullptr},
      {"put := {|o, x| o:nVal := x }", nullptr},
      {"Eval( who, a ) + Eval( who, b ) + Eval( who, a )", "aba"},
      {"Eval( val, a ) * 10 + Eval( val, b )", "        12"},
      {"Eval( put, b, 5 ) + Eval( put, a, 7 )", "        12"},
      {"Eval( val, a ) * 10 + Eval( val, b )", "        75"},
      {"b:nPad", "         0"},
      {"__objModInline( a, \"Who\", {|Self| \"A\" } )", nullptr},
      {"Eval( who, a ) + Eval( who, b )", "Ab"},
      {"__objDelMethod( b, \"Who\" )", nullptr},
      {"__objAddInline( b, \"Who\", {|Self| \"B\" } )", nullptr},
      {"Eval( who, b ) + Eval( who, a )", "BA"},
      {"__objDelMethod( a, \"Who\" )", nullptr},
      {"Eval( who, a )", nullptr, "WHO"},
      {"Eval( who, b )", "B"},
  });
}
