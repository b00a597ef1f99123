// Classes built and used from macro-compiled text, as preprocessed class
// declarations and method bodies reach the runtime.
#include <gtest/gtest.h>

#include "helpers.hpp"
#include "xrt/format.hpp"

using namespace xrt;
using namespace classtest;

namespace {

struct Step {
  const char* text;
  const char* shows;  // what ? prints for the value; nullptr: not checked
};

void runSteps(const std::vector<Step>& steps) {
  FrameGuard frame(intern("CT_MACRO_CLASS"), Args());
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    Value e = errorOf([&] {
      Value v = macro::evaluate(s.text);
      if (s.shows) {
        EXPECT_EQ(fmt::display(v), s.shows);
      }
    });
    EXPECT_TRUE(e.isNil()) << (e.isObject() ? text(e, "DESCRIPTION") + " " + text(e, "OPERATION") : "");
  }
}

}  // namespace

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
  macro::evaluate("oE:AddMultiData( NIL, 1, 4, { \"nSecret\" }, .F. )");
  macro::evaluate("e := oE:Instance()");
  struct Case {
    const char* text;
    int subCode;
    const char* operation;
  };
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
