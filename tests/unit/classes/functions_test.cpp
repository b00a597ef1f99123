// The class functions (__CLS*, __CLASS*) and object functions (__OBJ*).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "helpers.hpp"

using namespace xrt;
using namespace classtest;

namespace {

// Exercises the function interface to classes and objects, in which a class is reached by a
// numeric handle or through one of its instances, and messages are added, changed and removed by
// calls. The XRT_FUNC bodies are bound to messages by symbol or name and run when a test sends
// that message; they learn the receiver or the sender from the runtime, not from a parameter. The
// helper here searches the name lists that the inspecting functions return. The last test leaves
// classes aside and checks the message table against a std::map.
bool contains(const Value& names, const char* name) {
  if (!names.isArray()) return false;
  for (const Value& n : names.items())
    if (n.isString() && n.str() == name) return true;
  return false;
}

}  // namespace

// The answer packs the class of Self and the argument count into one string. "fn:CT_H_DERIVED:1"
// thus proves that a method added to the base class ran with the derived object as Self, and that
// Self is not counted among the arguments.
XRT_FUNC(CT_FN_METHOD) {
  Value self = call("QSELF", {});
  return Value::string("fn:" + classtest::text(self, "CLASSNAME") + ":" + std::to_string(args.count()));
}

XRT_FUNC(CT_FN_OTHER) { return Value::string("other"); }

// Answers whether the send came from inside a method: __SENDER gives an object then, and something
// else when a test sends directly.
XRT_FUNC(CT_FN_SENDER) {
  Value sender = call("__SENDER", {});
  return Value::logical(sender.isObject());
}

TEST(ClassFunctions, BuildAClassByHandle) {
  // The number after the name is how many data items the class itself declares. Here that is one,
  // for nA; nShared is class data and is counted apart, hence the 1 and 1 below.
  Value base = call("__CLSNEW", {str("CT_H_BASE"), num(1)});
  ASSERT_TRUE(base.isNumber());
  callWith("__CLSADDMSG", {base, str("nA"), num(1), num(MSG_DATA), num(10), num(SCOPE_EXPORTED)});
  callWith("__CLSADDMSG", {base, str("nShared"), num(1), num(MSG_CLASSDATA), num(3), num(SCOPE_EXPORTED)});
  callWith("__CLSADDMSG", {base, str("Fn"), Value::symbol(intern("CT_FN_METHOD")), num(MSG_METHOD)});
  callWith("__CLSADDMSG", {base, str("Twice"),
                           inlineBlock([](const Value& self, Args&) { return num(send(self, "NA").toInt() * 2); }),
                           num(MSG_INLINE)});
  // A virtual message has no body; sending it answers NIL instead of raising an error.
  callWith("__CLSADDMSG", {base, str("Later"), Value(), num(MSG_VIRTUAL)});
  EXPECT_EQ(call("__CLS_CNTDATA", {base}).toInt(), 1);
  EXPECT_EQ(call("__CLS_CNTCLSDATA", {base}).toInt(), 1);

  Value derived = callWith("__CLSNEW", {str("CT_H_DERIVED"), num(1), arr({base})});
  EXPECT_EQ(call("__CLS_CNTDATA", {derived}).toInt(), 2) << "inherited slots come first";
  // The index counts inherited slots too. nA holds slot 1, so the first item of the derived class
  // goes into slot 2; index 1 would put it on top of nA.
  callWith("__CLSADDMSG", {derived, str("nB"), num(2), num(MSG_DATA), num(20)});

  Value o = call("__CLSINST", {derived});
  ASSERT_TRUE(o.isObject());
  EXPECT_EQ(send(o, "NA").toInt(), 10);
  EXPECT_EQ(send(o, "NB").toInt(), 20);
  EXPECT_EQ(send(o, "TWICE").toInt(), 20);
  EXPECT_EQ(send(o, "FN", {num(1)}).str(), "fn:CT_H_DERIVED:1");
  EXPECT_TRUE(send(o, "LATER").isNil());
  EXPECT_EQ(send(o, "NSHARED").toInt(), 3);
  EXPECT_TRUE(call("__CLSPARENT", {derived, str("CT_H_BASE")}).asLogical());
  EXPECT_FALSE(call("__CLSPARENT", {base, str("CT_H_DERIVED")}).asLogical());

  // o was made before this change and still answers with the new function, so a change to the
  // class reaches its existing instances.
  callWith("__CLSMODMSG", {derived, str("FN"), Value::symbol(intern("CT_FN_OTHER"))});
  EXPECT_EQ(send(o, "FN").str(), "other");
  Value e = errorOf([&] { callWith("__CLSMODMSG", {derived, str("NA"), Value::symbol(intern("CT_FN_OTHER"))}); });
  EXPECT_TRUE(e.isObject()) << "a data item cannot become a method";
  // TWICE is inherited, yet it can be deleted from the subclass alone: o then fails with 1004,
  // while an instance of base still answers 10 * 2 = 20.
  call("__CLSDELMSG", {derived, str("TWICE")});
  e = errorOf([&] { send(o, "TWICE"); });
  ASSERT_TRUE(e.isObject());
  EXPECT_EQ(field(e, "SUBCODE"), 1004);
  EXPECT_EQ(send(call("__CLSINST", {base}), "TWICE").toInt(), 20) << "the superclass keeps its message";

  // Both calls answer the new count, 1 to 2 and back to 1, so the class ends with the count it
  // started with.
  EXPECT_EQ(call("__CLS_INCDATA", {base}).toInt(), 2);
  EXPECT_EQ(call("__CLS_DECDATA", {base}).toInt(), 1);
  // An unknown handle gives NIL here, whereas the functions that change a class raise an error for
  // a bad one.
  EXPECT_TRUE(call("__CLSINST", {num(999999)}).isNil());
}

TEST(ClassFunctions, OlderClassInterface) {
  Value h = call("__CLASSNEW", {str("CT_OLD"), num(0)});
  // The method is given by the name of its function, as a string, where __CLSADDMSG above takes a
  // symbol.
  call("__CLASSADD", {h, str("Hello"), str("CT_FN_OTHER")});
  EXPECT_EQ(call("__CLASSNAME", {h}).str(), "CT_OLD");
  EXPECT_TRUE(contains(call("__CLASSSEL", {h}), "HELLO"));
  Value o = call("__CLASSINSTANCE", {h});
  EXPECT_EQ(send(o, "HELLO").str(), "other");
  EXPECT_EQ(call("__CLASSNAME", {num(0)}).str(), "");
}

TEST(ClassFunctions, BadHandlesAndArguments) {
  const char* fns[] = {"__CLSADDMSG", "__CLSDELMSG", "__CLSMODMSG", "__CLSNEW", "__CLASSNEW", "__CLASSADD"};
  for (const char* fn : fns) {
    SCOPED_TRACE(fn);
    // One pair of arguments is wrong for every function in the list: 0 is no valid handle, and for
    // those that take a class name first it is not a string.
    Value e = errorOf([&] { call(fn, {num(0), num(1)}); });
    ASSERT_TRUE(e.isObject());
    EXPECT_EQ(field(e, "GENCODE"), EG_ARG);
    EXPECT_EQ(text(e, "OPERATION"), fn);
  }
}

TEST(ObjectFunctions, InspectAnObject) {
  ClassDef* cls = newClass("CT_INSPECT");
  addData(cls, "NA", num(1));
  addData(cls, "NB", num(2));
  addClassData(cls, "NC", num(3));
  addNativeMethod(cls, "M", [](const Value&, Args&) { return Value(); });
  Value o = instantiate(cls);
  EXPECT_EQ(call("__OBJGETCLSNAME", {o}).str(), "CT_INSPECT");
  EXPECT_EQ(call("__OBJGETCLSNAME", {num(1)}).str(), "NUMERIC");
  // A data item answers two messages, its name to read and the name with an underscore to assign.
  // Names are matched without regard to case.
  EXPECT_TRUE(call("__OBJHASMSG", {o, str("_na")}).asLogical());
  EXPECT_TRUE(call("__OBJHASDATA", {o, str("na")}).asLogical());
  EXPECT_FALSE(call("__OBJHASDATA", {o, str("m")}).asLogical());
  EXPECT_TRUE(call("__OBJHASMETHOD", {o, str("m")}).asLogical());
  EXPECT_FALSE(call("__OBJHASMETHOD", {o, str("na")}).asLogical());
  EXPECT_FALSE(call("__OBJHASMSG", {num(1), str("na")}).asLogical());

  // With no further arguments the list has data and class data, but neither assign messages nor
  // methods.
  Value data = call("__OBJGETMSGLIST", {o});
  EXPECT_TRUE(contains(data, "NA") && contains(data, "NC"));
  EXPECT_FALSE(contains(data, "_NA") || contains(data, "M"));
  // The last argument picks the kind of data: 2 leaves class data out, 1 gives class data only.
  Value pure = call("__OBJGETMSGLIST", {o, Value::logical(true), num(2)});
  EXPECT_FALSE(contains(pure, "NC"));
  Value classOnly = call("__OBJGETMSGLIST", {o, Value::logical(true), num(1)});
  EXPECT_TRUE(contains(classOnly, "NC"));
  EXPECT_FALSE(contains(classOnly, "NA"));
  Value methods = call("__OBJGETMETHODLIST", {o});
  EXPECT_TRUE(contains(methods, "M"));
  EXPECT_FALSE(contains(methods, "NA"));

  // The names passed are the ones to leave out, so NB is skipped and the single entry is the pair
  // { "NA", 1 }. Class data does not appear either.
  Value values = call("__OBJGETVALUELIST", {o, arr({str("nb")})});
  ASSERT_EQ(values.items().size(), 1u);
  EXPECT_EQ(values.items()[0].items()[0].str(), "NA");
  EXPECT_EQ(values.items()[0].items()[1].toInt(), 1);
  // Takes pairs of name and value, the shape that __OBJGETVALUELIST answers.
  call("__OBJSETVALUELIST", {o, arr({arr({str("NB"), num(22)})})});
  EXPECT_EQ(send(o, "NB").toInt(), 22);

  // The copy starts with the current values, 22 for NB, but has slots of its own, so assigning NA
  // in it leaves the original at 1.
  Value copy = call("__OBJCLONE", {o});
  send(copy, "_NA", {num(100)});
  EXPECT_EQ(send(o, "NA").toInt(), 1);
  EXPECT_EQ(send(copy, "NB").toInt(), 22);

  EXPECT_EQ(callWith("__OBJSENDMSG", {o, str("nb")}).toInt(), 22);
  callWith("__OBJSENDMSG", {o, str("_nb"), num(5)});
  EXPECT_EQ(send(o, "NB").toInt(), 5);
}

TEST(ObjectFunctions, ChangeAnObjectsClass) {
  ClassDef* cls = newClass("CT_CHANGE");
  Value before = instantiate(cls);
  call("__OBJADDDATA", {before, str("nLate")});
  send(before, "_NLATE", {num(4)});
  EXPECT_EQ(send(before, "NLATE").toInt(), 4) << "an instance made before the data grows on use";
  Value o = instantiate(cls);
  call("__OBJADDMETHOD", {o, str("Fn"), Value::symbol(intern("CT_FN_METHOD"))});
  call("__OBJADDINLINE", {o, str("In"), inlineBlock([](const Value&, Args&) { return str("in"); })});
  EXPECT_EQ(send(o, "FN").str(), "fn:CT_CHANGE:0");
  EXPECT_EQ(send(o, "IN").str(), "in");
  call("__OBJADDMETHOD", {o, str("Fn"), Value::symbol(intern("CT_FN_OTHER"))});
  EXPECT_EQ(send(o, "FN").str(), "fn:CT_CHANGE:0") << "adding an existing method changes nothing";
  call("__OBJMODMETHOD", {o, str("Fn"), Value::symbol(intern("CT_FN_OTHER"))});
  EXPECT_EQ(send(o, "FN").str(), "other");
  call("__OBJMODINLINE", {o, str("In"), inlineBlock([](const Value&, Args&) { return str("in2"); })});
  EXPECT_EQ(send(o, "IN").str(), "in2");
  call("__OBJDELMETHOD", {o, str("Fn")});
  call("__OBJDELINLINE", {o, str("In")});
  call("__OBJDELDATA", {o, str("nLate")});
  // __OBJDELDATA gets one name but has to remove both messages of the item, NLATE and _NLATE.
  for (const char* gone : {"FN", "IN", "NLATE", "_NLATE"}) {
    SCOPED_TRACE(gone);
    EXPECT_FALSE(call("__OBJHASMSG", {o, str(gone)}).asLogical());
  }
  Value e = errorOf([&] { call("__OBJADDMETHOD", {o, str("X"), num(1)}); });
  ASSERT_TRUE(e.isObject());
  EXPECT_EQ(field(e, "SUBCODE"), 3101);
}

TEST(ObjectFunctions, DerivedFromAndSender) {
  ClassDef* base = newClass("CT_DERIV_BASE");
  ClassDef* const supers[] = {base};
  ClassDef* derived = newClass("CT_DERIV", supers);
  addFunctionMethod(derived, "ASKSENDER", intern("CT_FN_SENDER"));
  addNativeMethod(derived, "RELAY", [](const Value&, Args& a) { return send(a[0], "ASKSENDER"); });
  Value o = instantiate(derived);
  EXPECT_TRUE(call("__OBJDERIVEDFROM", {o, str("ct_deriv_base")}).asLogical());
  // The second argument may be a class name in any case or an object, whose class is then used.
  // The relation runs one way only, as the next check shows.
  EXPECT_TRUE(call("__OBJDERIVEDFROM", {o, instantiate(base)}).asLogical());
  EXPECT_FALSE(call("__OBJDERIVEDFROM", {instantiate(base), o}).asLogical());
  EXPECT_FALSE(send(o, "ASKSENDER").asLogical()) << "sent from outside any method";
  EXPECT_TRUE(send(o, "RELAY", {o}).asLogical()) << "sent from a method";
}

TEST(MessageTable, AgreesWithAMapUnderInsertAndErase) {
  MessageTable table;
  std::map<Symbol*, int> model;
  std::vector<Symbol*> syms;
  for (int i = 0; i < 300; ++i) syms.push_back(intern("CT_MT_" + std::to_string(i)));
  // The fixed seed gives the same sequence on each run, so a failure can be repeated. With 5000
  // steps over 300 symbols, each is hit about 16 times on average, which mixes new keys, replaced
  // ones and erased ones.
  std::mt19937 rng(7);
  for (int step = 0; step < 5000; ++step) {
    Symbol* s = syms[rng() % syms.size()];
    if (rng() % 3 == 0) {
      // The key may be absent; then erase must answer false, matching the 0 that the map's erase
      // returns.
      EXPECT_EQ(table.erase(s), model.erase(s) == 1);
    } else {
      Method m;
      // The step number marks which insert wrote the entry. If set kept the old entry for a key
      // already present, the index found at the end would be too small.
      m.index = step;
      table.set(s, m);
      model[s] = step;
    }
  }
  EXPECT_EQ(table.size(), model.size());
  // Goes through all symbols and not just those in the model, so an erased key that the table
  // still finds is caught too.
  for (Symbol* s : syms) {
    const Method* m = table.find(s);
    auto it = model.find(s);
    ASSERT_EQ(m != nullptr, it != model.end()) << s->name;
    if (m) {
      EXPECT_EQ(m->index, it->second);
    }
  }
}
