// Class definitions that go wrong: errors, never crashes.
#include <gtest/gtest.h>

#include "helpers.hpp"

using namespace xrt;
using namespace classtest;

namespace {

// Drives class building into its failure paths and checks that an error object comes back, or that
// a substitute value lets the build go on. The class functions each keep a class object in a
// static and pass classFunction the name of a superclass function. The XRT_FUNC wrappers make them
// callable under those names, so looking up a superclass can lead back into a class that is still
// being built. The later tests skip them and send messages straight to a TCLASS object: NEW first,
// then the members, then INSTANCE.
Value selfishClass() {
  static Value s_oClass;
  return classFunction(&s_oClass, "TSelfish", {str("CT_TSELFISH")}, [](const Value&) {});
}

Value pingClass() {
  static Value s_oClass;
  return classFunction(&s_oClass, "TPing", {str("CT_TPONG")}, [](const Value&) {});
}

Value pongClass() {
  static Value s_oClass;
  return classFunction(&s_oClass, "TPong", {str("CT_TPING")}, [](const Value&) {});
}

Value orphanClass() {
  static Value s_oClass;
  return classFunction(&s_oClass, "TOrphan", {str("CT_NO_SUCH_CLASS_FUNCTION")}, [](const Value&) {});
}

}  // namespace

XRT_FUNC(CT_TSELFISH) { return selfishClass(); }
XRT_FUNC(CT_TPING) { return pingClass(); }
XRT_FUNC(CT_TPONG) { return pongClass(); }
XRT_FUNC(CT_TORPHAN) { return orphanClass(); }
XRT_FUNC(CT_NOT_A_CLASS) { return num(1); }

TEST(BadClasses, AClassThatIsItsOwnSuperclass) {
  Value e = errorOf([] { call("CT_TSELFISH", {}); });
  ASSERT_TRUE(e.isObject());
  EXPECT_EQ(text(e, "DESCRIPTION"), "Recursive class definition");
  EXPECT_EQ(text(e, "OPERATION"), "CT_TSELFISH");
}

// Neither class names itself: TPing needs TPong, which needs TPing again while that one's static
// is still NIL, so the loop shows only across two functions.
TEST(BadClasses, MutuallyRecursiveSuperclasses) {
  Value e = errorOf([] { call("CT_TPING", {}); });
  ASSERT_TRUE(e.isObject());
  EXPECT_EQ(text(e, "DESCRIPTION"), "Recursive class definition");
}

TEST(BadClasses, ASuperclassThatDoesNotExist) {
  Value e = errorOf([] { call("CT_TORPHAN", {}); });
  ASSERT_TRUE(e.isObject());
  EXPECT_EQ(field(e, "SUBCODE"), 1001) << "the class function is an undefined function";
  EXPECT_EQ(text(e, "OPERATION"), "CT_NO_SUCH_CLASS_FUNCTION");

  // When the error block carries on, the class is made without that superclass.
  int raised = 0;
  // The break above left the static NIL, so classFunction starts over and looks the superclass up
  // again. Had a class object been kept, this call would go straight to INSTANCE and raise
  // nothing.
  Value o = withSubstitute(Value(), &raised, [] { return call("CT_TORPHAN", {}); });
  EXPECT_EQ(raised, 2) << "undefined function, then no object for the superclass";
  ASSERT_TRUE(o.isObject());
  EXPECT_EQ(send(o, "CLASSNAME").str(), "TORPHAN");
}

TEST(BadClasses, ASuperclassFunctionThatAnswersNoObject) {
  // The function exists and runs but answers 1, so it is the type of its result that is refused,
  // not its name as in the test above.
  Value e = errorOf([] { call("__CLSINSTSUPER", {str("CT_NOT_A_CLASS")}); });
  ASSERT_TRUE(e.isObject());
  EXPECT_EQ(text(e, "DESCRIPTION"), "Super class does not return an object");
}

TEST(BadClasses, MessagesToAClassObjectThatWasNeverMade) {
  // No NEW is sent, so there is no class behind the object yet; adding a member and asking for an
  // instance must both raise.
  Value c = call("TCLASS", {});
  Value e = errorOf([&] { sendWith(c, "ADDINLINE", {str("X"), nativeBlock([](Args&) { return Value(); })}); });
  ASSERT_TRUE(e.isObject());
  EXPECT_NE(text(e, "DESCRIPTION").find("not created"), std::string::npos);
  e = errorOf([&] { send(c, "INSTANCE"); });
  EXPECT_TRUE(e.isObject());
}

TEST(BadClasses, BadArgumentsToTheClassObject) {
  Value c = send(call("TCLASS", {}), "NEW", {str("TBadArgs"), Value::newArray(0)});
  struct Case {
    const char* message;
    std::vector<Value> args;
  };
  // Each row has one argument of the wrong type, such as a number where a block or a name belongs.
  // All rows go to the same class object, so a refused message must leave it able to take the
  // next.
  const Case cases[] = {
      {"ADDINLINE", {str("X"), num(1)}},
      {"ADDINLINE", {num(1), nativeBlock([](Args&) { return Value(); })}},
      {"ADDMETHOD", {str("X"), num(1)}},
      {"ADDDATA", {Value()}},
      {"SETONERROR", {num(3)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    Value e = errorOf([&] { sendWith(c, k.message, k.args); });
    ASSERT_TRUE(e.isObject());
    EXPECT_EQ(field(e, "GENCODE"), EG_ARG);
  }
  Value e = errorOf([] { send(call("TCLASS", {}), "NEW", {num(5)}); });
  EXPECT_TRUE(e.isObject());
}

TEST(BadClasses, AddingAMessageTwiceReplacesIt) {
  Value c = send(call("TCLASS", {}), "NEW", {str("TTwice"), Value::newArray(0)});
  sendWith(c, "ADDINLINE", {str("Who"), inlineBlock([](const Value&, Args&) { return str("first"); })});
  sendWith(c, "ADDINLINE", {str("Who"), inlineBlock([](const Value&, Args&) { return str("second"); })});
  // The name is listed twice in one call. What _NV stores must still be what NV reads back.
  sendWith(c, "ADDMULTIDATA", {Value(), num(1), num(1), arr({str("nV"), str("nV")}), Value()});
  Value o = send(c, "INSTANCE");
  EXPECT_EQ(send(o, "WHO").str(), "second");
  send(o, "_NV", {num(3)});
  EXPECT_EQ(send(o, "NV").toInt(), 3);
  size_t whos = 0;
  Value sel = send(o, "CLASSSEL");
  // The comparison adds 0 or 1 per name; a table that kept both definitions would give 2 even
  // though the send above finds the second.
  for (const Value& n : sel.items()) whos += n.str() == "WHO";
  EXPECT_EQ(whos, 1u);
}

TEST(BadClasses, TenThousandDataMembers) {
  Value c = send(call("TCLASS", {}), "NEW", {str("TWide"), Value::newArray(0)});
  std::vector<Value> names;
  for (int i = 0; i < 10000; ++i) names.push_back(Value::string("N" + std::to_string(i)));
  sendWith(c, "ADDMULTIDATA", {str("NUMERIC"), Value(), num(1), arr(names), Value()});
  Value o = send(c, "INSTANCE");
  // Writing the last item and reading the first shows that the two do not share a slot: N0 must
  // still have the 0 of an unset NUMERIC item.
  send(o, "_N9999", {num(5)});
  EXPECT_EQ(send(o, "N9999").toInt(), 5);
  EXPECT_EQ(send(o, "N0").toInt(), 0);
  EXPECT_EQ(call("__CLS_CNTDATA", {send(c, "HCLASS")}).toInt(), 10000);
}

TEST(BadClasses, RunawayRecursionInAMethodIsAnError) {
  Value c = send(call("TCLASS", {}), "NEW", {str("TDeep"), Value::newArray(0)});
  // The method has no end condition, and each level nests further C++ calls, so a depth limit has
  // to raise an error before the native stack runs out.
  sendWith(c, "ADDINLINE", {str("Down"), inlineBlock([](const Value& self, Args&) { return send(self, "DOWN"); })});
  Value o = send(c, "INSTANCE");
  Value e = errorOf([&] { send(o, "DOWN"); });
  ASSERT_TRUE(e.isObject());
  EXPECT_EQ(field(e, "GENCODE"), EG_LIMIT);
  EXPECT_TRUE(call("QSELF", {}).isNil()) << "the method context unwinds with the break";
}
