// Unknown messages, error handlers and scopes.
#include <gtest/gtest.h>

#include "helpers.hpp"

using namespace xrt;
using namespace classtest;

namespace {

// Sends messages that a receiver does not know, or may not be sent from where the caller stands,
// and checks the error raised or the value that takes its place. The builder functions make the
// test classes through classFunction, with a static Value apiece to hold the class, and the
// XRT_FUNC wrappers give them names that call() and a list of parents can use. Two tests are
// tables that send one message per row inside errorOf and compare the fields of the error object.
// The others let a class handler or withSubstitute supply the answer.
Value handledClass() {
  static Value s_oClass;
  return classFunction(&s_oClass, "THandled", {}, [](const Value& c) {
    sendWith(c, "ADDMULTIDATA", {Value(), num(1), num(SCOPE_EXPORTED), arr({str("nKnown")}), Value()});
    sendWith(c, "SETONERROR", {Value::symbol(intern("CT_THANDLED_ERR"))});
  });
}

// Adds nothing of its own. The parent is named by its class function, CT_THANDLED, and the empty
// body leaves the error handler to be found by inheritance.
Value handledChildClass() {
  static Value s_oClass;
  return classFunction(&s_oClass, "THandledChild", {str("CT_THANDLED")}, [](const Value&) {});
}

// Scopes: one data and one method per scope; the methods Peek and Poke of
// the class (and of a subclass) read and write the data from inside.
Value scopedClass() {
  static Value s_oClass;
  return classFunction(&s_oClass, "TScoped", {}, [](const Value& c) {
    // The initial value 1 matters: a permitted read must answer something other than NIL for the
    // table test to tell it from a refused one.
    auto data = [&](const char* name, int scope) {
      sendWith(c, "ADDMULTIDATA", {Value(), num(1), num(scope), arr({str(name)}), Value()});
    };
    data("nHidden", SCOPE_HIDDEN);
    data("nProtected", SCOPE_PROTECTED);
    // The scope is a sum of flags: exported, so it can be read from outside, plus read-only, so an
    // assign from there is refused.
    data("nReadOnly", SCOPE_EXPORTED + SCOPE_READONLY);
    // An inline method gets Self as a[0], so the name of the message to send on is a[1].
    sendWith(c, "ADDINLINE", {str("Peek"), inlineBlock([](const Value& self, Args& a) {
                                return send(self, a[1].str());
                              })});
    sendWith(c, "ADDINLINE", {str("Poke"), inlineBlock([](const Value& self, Args& a) {
                                // An assign is the data's name with an underscore in front: Poke
                                // with NHIDDEN and 7 sends _NHIDDEN with 7.
                                return send(self, "_" + a[1].str(), {a[2]});
                              })});
    sendWith(c, "ADDINLINE", {str("Secret"), inlineBlock([](const Value&, Args&) { return str("s"); }),
                              num(SCOPE_HIDDEN)});
  });
}

// ChildPeek has the same body as Peek but belongs to the subclass. The pair shows that access
// depends on the class that defines the sending method, not on the class of the object.
Value scopedChildClass() {
  static Value s_oClass;
  return classFunction(&s_oClass, "TScopedChild", {str("CT_TSCOPED")}, [](const Value& c) {
    sendWith(c, "ADDINLINE", {str("ChildPeek"), inlineBlock([](const Value& self, Args& a) {
                                return send(self, a[1].str());
                              })});
  });
}

}  // namespace

XRT_FUNC(CT_THANDLED) { return handledClass(); }
XRT_FUNC(CT_THANDLEDCHILD) { return handledChildClass(); }
XRT_FUNC(CT_TSCOPED) { return scopedClass(); }
XRT_FUNC(CT_TSCOPEDCHILD) { return scopedChildClass(); }

// Packs class, message and argument count into one string, so one comparison checks all three.
// WHATEVER sent with two arguments gives THANDLED:WHATEVER:2; Self is not counted.
XRT_FUNC(CT_THANDLED_ERR) {
  Value self = call("QSELF", {});
  std::string msg = call("__GETMESSAGE", {}).str();
  return Value::string(self.obj().cls->name + ":" + msg + ":" + std::to_string(args.count()));
}

TEST(UnknownMessages, RaiseTheStandardErrors) {
  struct Case {
    const char* what;
    Value receiver;
    const char* message;
    std::vector<Value> args;
    int genCode, subCode;
    const char* description;
    const char* operation;
    size_t nArgs;  // elements of the error's args
  };
  Value err = call("ERRORNEW", {});
  // The leading underscore decides the error: 13/1004 for a plain message, 16/1005 for an assign,
  // whose OPERATION is given without the underscore. The error's args hold the receiver first, so
  // FOO without arguments has 1 element and _FOO with one argument has 2.
  const Case cases[] = {
      {"object", err, "FOO", {}, 13, 1004, "No exported method", "FOO", 1},
      {"object assign", err, "_FOO", {num(1)}, 16, 1005, "No exported variable", "FOO", 2},
      {"number", num(1), "FOO", {}, 13, 1004, "No exported method", "FOO", 1},
      {"number assign", num(1), "_FOO", {num(1)}, 16, 1005, "No exported variable", "FOO", 2},
      {"NIL", Value(), "FOO", {}, 13, 1004, "No exported method", "FOO", 1},
      {"string", str("a"), "LEN", {}, 13, 1004, "No exported method", "LEN", 1},
      {"array", Value::newArray(1), "EVAL", {}, 13, 1004, "No exported method", "EVAL", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Value e = errorOf([&] { sendWith(c.receiver, c.message, c.args); });
    ASSERT_TRUE(e.isObject());
    EXPECT_EQ(text(e, "SUBSYSTEM"), "BASE");
    EXPECT_EQ(field(e, "GENCODE"), c.genCode);
    EXPECT_EQ(field(e, "SUBCODE"), c.subCode);
    EXPECT_EQ(text(e, "DESCRIPTION"), c.description);
    EXPECT_EQ(text(e, "OPERATION"), c.operation);
    EXPECT_TRUE(send(e, "CANSUBSTITUTE").asLogical());
    Value a = send(e, "ARGS");
    ASSERT_TRUE(a.isArray());
    EXPECT_EQ(a.items().size(), c.nArgs);
    EXPECT_EQ(a.items()[0].type(), c.receiver.type());
  }
}

TEST(UnknownMessages, TheErrorBlocksValueIsTheResult) {
  int raised = 0;
  // The failed send does not end the lambda: what the error block answers becomes the value of the
  // send itself, so SUBST comes back as its result.
  Value r = withSubstitute(str("SUBST"), &raised, [] { return send(Value(), "FOO"); });
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(r.str(), "SUBST");
}

TEST(ErrorHandler, ReceivesUnknownMessages) {
  Value o = call("CT_THANDLED", {});
  EXPECT_EQ(send(o, "NKNOWN").toInt(), 1) << "known messages are not diverted";
  EXPECT_EQ(send(o, "WHATEVER", {num(1), num(2)}).str(), "THANDLED:WHATEVER:2");
  // The handler sees an assign with its underscore still on, unlike the OPERATION of the standard
  // error.
  EXPECT_EQ(send(o, "_NEWVAR", {num(5)}).str(), "THANDLED:_NEWVAR:1");
  // The class body does not define CLASSNAME, yet the plain name comes back and not
  // THANDLED:CLASSNAME:0, so the handler was not asked.
  EXPECT_EQ(send(o, "CLASSNAME").str(), "THANDLED");
  Value child = call("CT_THANDLEDCHILD", {});
  EXPECT_EQ(send(child, "OTHER").str(), "THANDLEDCHILD:OTHER:0") << "subclasses inherit the handler";
}

TEST(Scopes, EnforcedFromOutsideAndInside) {
  struct Case {
    const char* what;
    bool child;          // act on a TScopedChild
    const char* via;     // "" from outside, else the method that sends
    const char* message;
    bool assign;
    int subCode;         // 0: allowed
  };
  // The expected codes tell the scopes apart: 41 for hidden, 42 for protected and 43 for a write
  // to read-only data. Protected data opens to a subclass method, hidden data does not.
  const Case cases[] = {
      {"hidden read outside", false, "", "NHIDDEN", false, 41},
      {"hidden write outside", false, "", "NHIDDEN", true, 41},
      {"hidden read in class", false, "PEEK", "NHIDDEN", false, 0},
      {"hidden write in class", false, "POKE", "NHIDDEN", true, 0},
      {"hidden read in subclass", true, "CHILDPEEK", "NHIDDEN", false, 41},
      {"hidden read by inherited method", true, "PEEK", "NHIDDEN", false, 0},
      {"hidden method outside", false, "", "SECRET", false, 41},
      {"hidden method in class", false, "PEEK", "SECRET", false, 0},
      {"protected read outside", false, "", "NPROTECTED", false, 42},
      {"protected write outside", false, "", "NPROTECTED", true, 42},
      {"protected read in class", false, "PEEK", "NPROTECTED", false, 0},
      {"protected read in subclass", true, "CHILDPEEK", "NPROTECTED", false, 0},
      {"readonly read outside", false, "", "NREADONLY", false, 0},
      {"readonly write outside", false, "", "NREADONLY", true, 43},
      {"readonly write in class", false, "POKE", "NREADONLY", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new instance for each row keeps a value written by one POKE row out of the rows after it.
    Value o = call(c.child ? "CT_TSCOPEDCHILD" : "CT_TSCOPED", {});
    Value result;
    Value e = errorOf([&] {
      // Tests the first character, which is zero for the empty string, so the empty via means a
      // send from outside.
      if (*c.via) {
        // The 7 is passed to every via method, but just Poke reads it. For these rows the choice
        // of method decides between read and write, and assign is not looked at.
        result = sendWith(o, c.via, {str(c.message), num(7)});
      } else if (c.assign) {
        result = send(o, std::string("_") + c.message, {num(7)});
      } else {
        result = send(o, c.message);
      }
    });
    if (c.subCode == 0) {
      EXPECT_TRUE(e.isNil());
      // Holds for each allowed row: a read gives the initial 1, an assign gives back 7 and Secret
      // gives its string.
      EXPECT_FALSE(result.isNil());
    } else {
      ASSERT_TRUE(e.isObject());
      EXPECT_EQ(field(e, "SUBCODE"), c.subCode);
      EXPECT_EQ(text(e, "OPERATION"), c.message);
      EXPECT_NE(text(e, "DESCRIPTION").find("Scope violation"), std::string::npos);
    }
  }
}

TEST(Scopes, AViolationCanBeSubstituted) {
  Value o = call("CT_TSCOPED", {});
  int raised = 0;
  Value r = withSubstitute(num(99), &raised, [&] { return send(o, "NHIDDEN"); });
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(r.toInt(), 99);
  // The substitute 0 and the refused 5 both differ from the initial 1, so the check below would
  // notice either of them being stored.
  r = withSubstitute(num(0), &raised, [&] { return send(o, "_NREADONLY", {num(5)}); });
  EXPECT_EQ(sendWith(o, "PEEK", {str("NREADONLY")}).toInt(), 1) << "a refused assign leaves the data alone";
}
