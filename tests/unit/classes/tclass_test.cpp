// Classes built the way class declarations build them: a class function
// that makes the class once through TClass and answers new instances.
#include <gtest/gtest.h>

#include "helpers.hpp"

using namespace xrt;
using namespace classtest;

namespace {

// Builds a TPoint class by sending messages to TClass, then checks what its instances answer:
// initial values, assigns, inline and function methods, class data and the messages of the root
// class. The class is kept in a static Value, so the building lambda runs on the first CT_TPOINT
// call and later calls just make instances; this counter shows it. The tests of one process share
// that class, and with it the class data, while each test makes its own instances.
int g_pointBuilds = 0;

Value pointClassFunction() {
  static Value s_oClass;
  return classFunction(&s_oClass, "TPoint", {}, [](const Value& c) {
    ++g_pointBuilds;
    // The arguments are type, initial value, scope, names and the no-init flag. NIL as the initial
    // value of a NUMERIC leaves the choice to the type, which gives 0.
    sendWith(c, "ADDMULTIDATA", {str("NUMERIC"), Value(), num(SCOPE_EXPORTED), arr({str("nX"), str("nY")}),
                                 Value::logical(false)});
    // This array serves as a pattern: an instance gets its own clone, so filling one aItems leaves
    // the others empty.
    sendWith(c, "ADDMULTIDATA", {Value(), Value::newArray(0), num(SCOPE_EXPORTED), arr({str("aItems")}),
                                 Value::logical(false)});
    sendWith(c, "ADDMULTIDATA", {str("CHARACTER"), Value(), num(SCOPE_EXPORTED), arr({str("cName")}),
                                 Value::logical(false)});
    // The final true turns the typed default off, so lRaw starts as NIL although it has a type.
    sendWith(c, "ADDMULTIDATA", {str("LOGICAL"), Value(), num(SCOPE_EXPORTED), arr({str("lRaw")}),
                                 Value::logical(true)});
    sendWith(c, "ADDMULTICLSDATA", {Value(), num(0), num(SCOPE_EXPORTED + SCOPE_SHARED), arr({str("nCount")}),
                                    Value::logical(false)});
    sendWith(c, "ADDINLINE", {str("Sum"), inlineBlock([](const Value& self, Args&) {
                                return num(send(self, "NX").toInt() + send(self, "NY").toInt());
                              }),
                              num(SCOPE_EXPORTED)});
    sendWith(c, "ADDINLINE", {str("Move"), inlineBlock([](const Value& self, Args& a) {
                                // The arguments start at a[1] because a[0] is Self. From 0,0 a
                                // Move by 2,3 gives 2,3, and Sum then answers 5.
                                send(self, "_NX", {num(send(self, "NX").toInt() + a[1].toInt())});
                                send(self, "_NY", {num(send(self, "NY").toInt() + a[2].toInt())});
                                return self;
                              }),
                              num(SCOPE_EXPORTED)});
    // A symbol in place of a block names a function to run as the method. Such a function gets no
    // Self among its arguments.
    sendWith(c, "ADDMETHOD", {str("Show"), Value::symbol(intern("CT_TPOINT_SHOW")), num(SCOPE_EXPORTED)});
    sendWith(c, "ADDMETHOD", {str("New"), Value::symbol(intern("CT_TPOINT_NEW")), num(SCOPE_EXPORTED + SCOPE_CTOR)});
    sendWith(c, "ADDVIRTUAL", {str("Draw")});
  });
}

}  // namespace

XRT_FUNC(CT_TPOINT) { return pointClassFunction(); }

// A method written as a function: Self comes from QSELF().
XRT_FUNC(CT_TPOINT_SHOW) {
  Value self = call("QSELF", {});
  Value msg = call("__GETMESSAGE", {});
  return Value::string(msg.str() + " " + std::to_string(send(self, "NX").toInt()) + "," +
                       std::to_string(send(self, "NY").toInt()) + " args=" + std::to_string(args.count()));
}

// Arguments start at args[0] here, not at 1 as in the inline methods, since Self has to be fetched
// with QSELF. It fills the object it was sent to and answers that same object.
XRT_FUNC(CT_TPOINT_NEW) {
  Value self = call("QSELF", {});
  send(self, "_NX", {args[0]});
  send(self, "_NY", {args[1]});
  return self;
}

TEST(TClass, ClassFunctionBuildsOnceAndAnswersNewInstances) {
  Value a = call("CT_TPOINT", {});
  Value b = call("CT_TPOINT", {});
  ASSERT_TRUE(a.isObject());
  ASSERT_TRUE(b.isObject());
  // Holds whichever test ran first, because the class outlives the tests and is not built again.
  EXPECT_EQ(g_pointBuilds, 1);
  // Compares addresses: two separate objects, which the next check shows to be of one class.
  EXPECT_NE(&a.obj(), &b.obj());
  EXPECT_EQ(send(a, "CLASSH").toInt(), send(b, "CLASSH").toInt());
  EXPECT_EQ(send(a, "CLASSNAME").str(), "TPOINT");
  EXPECT_EQ(call("__CLASSNAME", {send(a, "CLASSH")}).str(), "TPOINT");
}

TEST(TClass, DataStartWithTheirInitialValues) {
  Value p = call("CT_TPOINT", {});
  EXPECT_TRUE(send(p, "NX").isInteger()) << "a NUMERIC data without INIT starts at 0";
  EXPECT_EQ(send(p, "NX").toInt(), 0);
  EXPECT_TRUE(send(p, "CNAME").isNil()) << "a CHARACTER data without INIT stays NIL";
  EXPECT_TRUE(send(p, "LRAW").isNil()) << "lNoInit keeps the typed default off";
  Value q = call("CT_TPOINT", {});
  Value items = send(p, "AITEMS");
  ASSERT_TRUE(items.isArray());
  // Changes the array of p in place. The new element must not show in q, which was made from the
  // same pattern.
  items.mutableItems().push_back(num(1));
  EXPECT_EQ(send(q, "AITEMS").items().size(), 0u) << "an array initial value is cloned per instance";
}

TEST(TClass, AssignAnswersTheValueAndSticks) {
  Value p = call("CT_TPOINT", {});
  EXPECT_EQ(send(p, "_NX", {num(7)}).toInt(), 7);
  // The lower-case name reaches the same data, so a message can be sent in either case.
  EXPECT_EQ(send(p, "nx").toInt(), 7);
  Value q = call("CT_TPOINT", {});
  EXPECT_EQ(send(q, "NX").toInt(), 0);
}

TEST(TClass, InlineMethodsGetSelfThenTheArguments) {
  Value p = call("CT_TPOINT", {});
  Value moved = send(p, "MOVE", {num(2), num(3)});
  EXPECT_EQ(&moved.obj(), &p.obj());
  EXPECT_EQ(send(p, "SUM").toInt(), 5);
}

TEST(TClass, FunctionMethodsSeeSelfThroughQSelf) {
  EXPECT_TRUE(call("QSELF", {}).isNil()) << "no method runs";
  Value p = call("CT_TPOINT", {});
  Value q = send(p, "NEW", {num(3), num(4)});
  // NEW sent to an existing instance sets it up again and makes no second object.
  EXPECT_EQ(&q.obj(), &p.obj());
  EXPECT_EQ(send(p, "SHOW", {num(1), num(2), num(3)}).str(), "SHOW 3,4 args=3");
  EXPECT_TRUE(call("QSELF", {}).isNil()) << "the method context ends with the method";
}

TEST(TClass, VirtualMethodsAnswerNil) {
  Value p = call("CT_TPOINT", {});
  EXPECT_TRUE(send(p, "DRAW", {num(1)}).isNil());
}

TEST(TClass, ClassDataIsSharedByInstances) {
  Value a = call("CT_TPOINT", {});
  Value b = call("CT_TPOINT", {});
  send(a, "_NCOUNT", {num(41)});
  EXPECT_EQ(send(b, "NCOUNT").toInt(), 41);
}

TEST(TClass, RootClassMessages) {
  Value p = call("CT_TPOINT", {});
  EXPECT_TRUE(send(p, "ISKINDOF", {str("TObject")}).asLogical());
  EXPECT_TRUE(send(p, "ISKINDOF", {str("tpoint")}).asLogical());
  EXPECT_FALSE(send(p, "ISKINDOF", {str("TNothing")}).asLogical());
  // The class to test against can be given as an object too, not just by name.
  EXPECT_TRUE(send(p, "ISKINDOF", {call("TOBJECT", {})}).asLogical());
  Value sel = send(p, "CLASSSEL");
  ASSERT_TRUE(sel.isArray());
  bool hasSum = false, hasNew = false;
  // Searches the whole list, so the test does not depend on its order. The names come back in
  // upper case although they were added as Sum and New.
  for (const Value& n : sel.items()) {
    hasSum = hasSum || n.str() == "SUM";
    hasNew = hasNew || n.str() == "NEW";
  }
  EXPECT_TRUE(hasSum);
  EXPECT_TRUE(hasNew);
  // TObject's New sends Init and answers Self.
  Value o = call("TOBJECT", {});
  EXPECT_EQ(&send(o, "NEW").obj(), &o.obj());
}

TEST(TClass, BlocksAnswerEval) {
  // A native block has no Self in front, so its first argument is a[0]: 21 gives 42.
  Value b = nativeBlock([](Args& a) { return num(a[0].toInt() * 2); });
  EXPECT_EQ(send(b, "EVAL", {num(21)}).toInt(), 42);
  EXPECT_EQ(send(b, "CLASSNAME").str(), "BLOCK");
}
