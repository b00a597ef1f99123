// Inheritance: inherited and overridden messages, several superclasses,
// super access, class data shared or copied.
#include <gtest/gtest.h>

#include "helpers.hpp"

using namespace xrt;
using namespace classtest;

namespace {

// Checks how messages, instance data and class data pass from superclasses to subclasses. TCircle
// derives from TShape, and TLabelCircle from TCircle and then TNamed; since superclasses are given
// as function names, asking for one class builds those above it on the way. Each class is built on
// the first call and kept in a static, so later calls only make instances. Instance data therefore
// starts fresh with each object, while class data assigned in one test is still there in the next
// one of the same process. The last test builds its classes through ClassDef instead.
Value describeAs(const char* what) {
  return inlineBlock([what](const Value& self, Args&) { return Value::string(what); });
}

// nShapes has SCOPE_SHARED and nKind has not, which is the difference the class data test
// compares. Area answers 0 here, so any other result of Twice must come from an override.
Value shapeClass() {
  static Value s_oClass;
  return classFunction(&s_oClass, "TShape", {}, [](const Value& c) {
    sendWith(c, "ADDMULTIDATA", {Value(), str("shape"), num(SCOPE_EXPORTED), arr({str("cName")}), Value()});
    sendWith(c, "ADDMULTICLSDATA",
             {Value(), num(0), num(SCOPE_EXPORTED + SCOPE_SHARED), arr({str("nShapes")}), Value()});
    sendWith(c, "ADDMULTICLSDATA", {Value(), num(1), num(SCOPE_EXPORTED), arr({str("nKind")}), Value()});
    sendWith(c, "ADDINLINE", {str("Describe"), inlineBlock([](const Value& self, Args&) {
                                return Value::string("shape " + send(self, "CNAME").str());
                              })});
    sendWith(c, "ADDINLINE", {str("Area"), inlineBlock([](const Value&, Args&) { return num(0); })});
    sendWith(c, "ADDINLINE", {str("Twice"), inlineBlock([](const Value& self, Args&) {
                                // Late binding: Area of the object's own class.
                                return num(send(self, "AREA").toInt() * 2);
                              })});
  });
}

Value circleClass() {
  static Value s_oClass;
  return classFunction(&s_oClass, "TCircle", {str("CT_TSHAPE")}, [](const Value& c) {
    sendWith(c, "ADDMULTIDATA", {str("NUMERIC"), Value(), num(SCOPE_EXPORTED), arr({str("nR")}), Value()});
    sendWith(c, "ADDINLINE", {str("Describe"), inlineBlock([](const Value& self, Args&) {
                                // SUPER answers the same object seen as its superclass. DESCRIBE
                                // sent to it runs TShape's body; sent to self it would call this
                                // block again without end.
                                Value super = send(self, "SUPER");
                                return Value::string("circle/" + send(super, "DESCRIBE").str());
                              })});
    sendWith(c, "ADDINLINE", {str("Area"), inlineBlock([](const Value& self, Args&) {
                                int64_t r = send(self, "NR").toInt();
                                return num(3 * r * r);
                              })});
  });
}

// Describe has the same name as the one TCircle brings, so an object with both superclasses shows
// whose body runs. The two data items start with equal values and sit side by side, so a write
// that hits the wrong one can be seen.
Value namedClass() {
  static Value s_oClass;
  return classFunction(&s_oClass, "TNamed", {}, [](const Value& c) {
    sendWith(c, "ADDMULTIDATA", {Value(), str("named"), num(SCOPE_EXPORTED), arr({str("cLabel"), str("cTag")}),
                                 Value()});
    sendWith(c, "ADDINLINE", {str("Describe"), describeAs("named")});
    sendWith(c, "ADDINLINE", {str("Label"), inlineBlock([](const Value& self, Args&) {
                                return send(self, "CLABEL");
                              })});
  });
}

Value labelCircleClass() {
  static Value s_oClass;
  // The order matters: on a clash the first superclass wins, so Describe comes from TCircle.
  // Swapping the two would make it answer "named".
  return classFunction(&s_oClass, "TLabelCircle", {str("CT_TCIRCLE"), str("CT_TNAMED")}, [](const Value& c) {
    sendWith(c, "ADDMULTIDATA", {Value(), num(9), num(SCOPE_EXPORTED), arr({str("nOwn")}), Value()});
  });
}

}  // namespace

// The supers lists above refer to classes by these function names, so a name changed here must be
// changed there as well.
XRT_FUNC(CT_TSHAPE) { return shapeClass(); }
XRT_FUNC(CT_TCIRCLE) { return circleClass(); }
XRT_FUNC(CT_TNAMED) { return namedClass(); }
XRT_FUNC(CT_TLABELCIRCLE) { return labelCircleClass(); }

TEST(Inheritance, SubclassInheritsAndOverrides) {
  Value c = call("CT_TCIRCLE", {});
  EXPECT_EQ(send(c, "CLASSNAME").str(), "TCIRCLE");
  EXPECT_EQ(send(c, "CNAME").str(), "shape") << "inherited data with its initial value";
  // With nR at 2, Area gives 3 * 2 * 2 = 12 and Twice 24. Twice is TShape's code; bound to
  // TShape's own Area it would give 0.
  send(c, "_NR", {num(2)});
  EXPECT_EQ(send(c, "AREA").toInt(), 12);
  EXPECT_EQ(send(c, "TWICE").toInt(), 24) << "an inherited method sends to the object's own class";
  EXPECT_EQ(send(c, "DESCRIBE").str(), "circle/shape shape") << "super access runs the superclass method";
  EXPECT_TRUE(send(c, "ISKINDOF", {str("TShape")}).asLogical());
  EXPECT_TRUE(send(c, "ISKINDOF", {call("CT_TSHAPE", {})}).asLogical());
  EXPECT_FALSE(send(call("CT_TSHAPE", {}), "ISKINDOF", {c}).asLogical());
}

TEST(Inheritance, SuperAccessByClassName) {
  Value c = call("CT_TCIRCLE", {});
  // Sending the name of a superclass gives the object seen as that class: AREA answers TShape's 0
  // and not the circle's, but an assignment still lands in the one object both names stand for.
  Value asShape = send(c, "TSHAPE");
  EXPECT_EQ(send(asShape, "AREA").toInt(), 0);
  send(asShape, "_CNAME", {str("set through super")});
  EXPECT_EQ(send(c, "CNAME").str(), "set through super") << "super access reaches the object's own data";
}

TEST(Inheritance, FirstSuperclassWins) {
  Value o = call("CT_TLABELCIRCLE", {});
  EXPECT_EQ(send(o, "DESCRIBE").str(), "circle/shape shape");
  EXPECT_EQ(send(o, "CLABEL").str(), "named") << "data of the second superclass";
  EXPECT_EQ(send(o, "NOWN").toInt(), 9);
  send(o, "_CLABEL", {str("mine")});
  // For a plain TNamed object cLabel is the first data item, while here cName and nR from the
  // other superclass are in the object too. Both direct access and TNamed's own Label method must
  // find the shifted slot.
  Value asNamed = send(o, "TNAMED");
  EXPECT_EQ(send(asNamed, "DESCRIBE").str(), "named");
  EXPECT_EQ(send(asNamed, "CLABEL").str(), "mine") << "the second superclass's slots sit at an offset";
  EXPECT_EQ(send(asNamed, "LABEL").str(), "mine");
  send(o, "_CTAG", {str("t")});
  EXPECT_EQ(send(o, "CLABEL").str(), "mine") << "neighbouring slots stay apart";
  EXPECT_TRUE(send(o, "ISKINDOF", {str("TNamed")}).asLogical());
  EXPECT_TRUE(send(o, "ISKINDOF", {str("TShape")}).asLogical());
}

TEST(Inheritance, SharedClassDataReachesSubclassesOthersAreCopied) {
  Value s = call("CT_TSHAPE", {});
  Value c = call("CT_TCIRCLE", {});
  // The shared item is written from each side in turn and read from the other, 5 down and 6 up, so
  // a copy in either class would show.
  send(s, "_NSHAPES", {num(5)});
  EXPECT_EQ(send(c, "NSHAPES").toInt(), 5);
  send(c, "_NSHAPES", {num(6)});
  EXPECT_EQ(send(s, "NSHAPES").toInt(), 6);
  send(c, "_NKIND", {num(2)});
  // This 1 is the initial value. A test that assigned nKind through a TShape object would upset
  // it, because class data outlives the test.
  EXPECT_EQ(send(s, "NKIND").toInt(), 1) << "class data without SHARED is the subclass's own";
  EXPECT_EQ(send(c, "NKIND").toInt(), 2);
}

TEST(Inheritance, NativeClassesWithSuperclasses) {
  ClassDef* base = newClass("CT_NATIVE_BASE");
  addData(base, "A", num(1));
  // The method belongs to the base class but is sent to a derived object, so A has to be found
  // there next to the added B.
  addNativeMethod(base, "GETA", [](const Value& self, Args&) { return send(self, "A"); });
  ClassDef* const supers[] = {base};
  ClassDef* derived = newClass("CT_NATIVE_DERIVED", supers);
  addData(derived, "B", num(2));
  Value d = instantiate(derived);
  EXPECT_EQ(send(d, "GETA").toInt(), 1);
  EXPECT_EQ(send(d, "B").toInt(), 2);
  EXPECT_TRUE(derivesFrom(derived, base));
  EXPECT_FALSE(derivesFrom(base, derived));
}
