// TCLASS: the class object through which declared classes are built, and
// __CLS_PARAM, which lists a declaration's superclasses.
//
//   s_oClass := TClass():New( "TPoint", __CLS_PARAM( "TBase" ) )
//   s_oClass:AddMultiData( "NUMERIC", 0, nScope, { "nX", "nY" }, .F. )
//   s_oClass:AddMethod( "Show", @TPoint_Show(), nScope )
//   s_oClass:Create()
//   RETURN s_oClass:Instance()
//
// New makes the class at once (resolving the superclasses by calling their
// class functions); the Add messages add to it; Instance makes objects.
#include <algorithm>

#include "xrt/error.hpp"
#include "xrt/vm.hpp"

#include "classes.hpp"

namespace xrt::classes {
namespace {

enum Slot : int { S_HCLASS, S_CNAME, S_ASUPER };

ClassDef* tclassClass();

// The class the TClass object builds; raises when New has not made one.
ClassDef* built(const Value& self, std::string_view message) {
  ClassDef* cls = classArg(self.obj().slots[S_HCLASS]);
  if (!cls) classError(EG_ARG, 3005, "Class not created: TClass:New() was not sent", std::string(message));
  return cls;
}

// Default initial value of a typed data without INIT (unless lNoInit).
Value typedInit(const Value& type, const Value& init, const Value& noInit) {
  if (!init.isNil() || !type.isString() || type.str().empty()) return init;
  if (noInit.isLogical() && noInit.asLogical()) return init;
  switch (upper(type.str().substr(0, 1))[0]) {
    case 'L': return Value::logical(false);
    case 'N':
    case 'I': return Value::integer(0);
    case 'D': return Value::date(0);
    default: return init;
  }
}

Value tclassNew(const Value& self, Args& args) {
  if (!args[0].isString() || args[0].str().empty()) return classArgError("TCLASS:NEW", args);
  std::string name = upper(args[0].str());
  std::vector<ClassDef*> supers;
  const Value& list = args[1];
  std::vector<Value> names;
  if (list.isArray()) names = list.items();
  else if (!list.isNil()) names.push_back(list);
  {
    DefiningGuard defining(name);
    for (const Value& s : names) {
      ClassDef* super = s.isString() ? instSuper(s.str()) : classArg(s);
      if (!super) {
        if (!s.isString()) classError(EG_ARG, 3003, "Cannot find super class", name, Value::array({s}));
        continue;
      }
      if (std::find(supers.begin(), supers.end(), super) == supers.end()) supers.push_back(super);
    }
  }
  ClassDef* cls = newClass(args[0].str(), supers);
  auto& slots = self.obj().slots;
  slots[S_HCLASS] = Value::integer(cls->handle);
  slots[S_CNAME] = Value::string(cls->name);
  std::vector<Value> superNames;
  for (ClassDef* super : supers) superNames.push_back(Value::string(super->name));
  slots[S_ASUPER] = Value::array(std::move(superNames));
  return self;
}

// Names from a list argument: an array of names or a single name.
std::vector<std::string> namesArg(const Value& v) {
  std::vector<std::string> out;
  if (v.isString()) out.push_back(v.str());
  if (v.isArray())
    for (const Value& n : v.items())
      if (n.isString() && !n.str().empty()) out.push_back(n.str());
  return out;
}

// AddData( cName, xInit, cType, nScope, lNoInit )
Value tclassAddData(const Value& self, Args& args) {
  ClassDef* cls = built(self, "ADDDATA");
  if (!cls) return Value();
  if (!args[0].isString() || args[0].str().empty()) return classArgError("TCLASS:ADDDATA", args);
  addData(cls, args[0].str(), typedInit(args[2], args[1], args[4]), scopeArg(args[3]));
  return Value();
}

// AddMultiData( cType, xInit, nScope, aNames, lNoInit )
Value tclassAddMultiData(const Value& self, Args& args) {
  ClassDef* cls = built(self, "ADDMULTIDATA");
  if (!cls) return Value();
  Value init = typedInit(args[0], args[1], args[4]);
  for (const std::string& n : namesArg(args[3])) addData(cls, n, init, scopeArg(args[2]));
  return Value();
}

// AddClassData( cName, xInit, cType, nScope, lNoInit )
Value tclassAddClassData(const Value& self, Args& args) {
  ClassDef* cls = built(self, "ADDCLASSDATA");
  if (!cls) return Value();
  if (!args[0].isString() || args[0].str().empty()) return classArgError("TCLASS:ADDCLASSDATA", args);
  addClassData(cls, args[0].str(), cloneInit(typedInit(args[2], args[1], args[4])), scopeArg(args[3]));
  return Value();
}

// AddMultiClsData( cType, xInit, nScope, aNames, lNoInit )
Value tclassAddMultiClsData(const Value& self, Args& args) {
  ClassDef* cls = built(self, "ADDMULTICLSDATA");
  if (!cls) return Value();
  Value init = typedInit(args[0], args[1], args[4]);
  for (const std::string& n : namesArg(args[3])) addClassData(cls, n, cloneInit(init), scopeArg(args[2]));
  return Value();
}

// AddMethod( cName, @func(), nScope ); also AddClsMthds.
Value addMethodCommon(const Value& self, Args& args, std::string_view message) {
  ClassDef* cls = built(self, message);
  if (!cls) return Value();
  if (!args[0].isString() || args[0].str().empty()) return classArgError("TCLASS:" + std::string(message), args);
  if (args[1].isBlock()) {
    addBlockMethod(cls, args[0].str(), args[1], scopeArg(args[2]));
  } else if (Symbol* fn = functionArg(args[1])) {
    addFunctionMethod(cls, args[0].str(), fn, scopeArg(args[2]));
  } else {
    return classArgError("TCLASS:" + std::string(message), args);
  }
  return Value();
}

Value tclassAddMethod(const Value& self, Args& args) { return addMethodCommon(self, args, "ADDMETHOD"); }
Value tclassAddClsMthds(const Value& self, Args& args) { return addMethodCommon(self, args, "ADDCLSMTHDS"); }

// AddInline( cName, bBlock, nScope )
Value tclassAddInline(const Value& self, Args& args) {
  ClassDef* cls = built(self, "ADDINLINE");
  if (!cls) return Value();
  if (!args[0].isString() || args[0].str().empty() || !args[1].isBlock()) return classArgError("TCLASS:ADDINLINE", args);
  addBlockMethod(cls, args[0].str(), args[1], scopeArg(args[2]));
  return Value();
}

// AddVirtual( cName )
Value tclassAddVirtual(const Value& self, Args& args) {
  ClassDef* cls = built(self, "ADDVIRTUAL");
  if (!cls) return Value();
  if (!args[0].isString() || args[0].str().empty()) return classArgError("TCLASS:ADDVIRTUAL", args);
  addVirtualMethod(cls, args[0].str(), scopeArg(args[1]));
  return Value();
}

// SetOnError( @func() ) or SetOnError( bBlock )
Value tclassSetOnError(const Value& self, Args& args) {
  ClassDef* cls = built(self, "SETONERROR");
  if (!cls) return Value();
  Method m;
  m.owner = cls;
  if (args[0].isBlock()) {
    m.kind = Method::Block;
    m.block = args[0];
  } else if (Symbol* fn = functionArg(args[0])) {
    m.kind = Method::Function;
    m.function = fn;
  } else {
    return classArgError("TCLASS:SETONERROR", args);
  }
  setOnError(cls, std::move(m));
  return Value();
}

Value tclassCreate(const Value& self, Args&) {
  if (ClassDef* cls = built(self, "CREATE")) cls->created = true;
  return Value();
}

Value tclassInstance(const Value& self, Args&) {
  ClassDef* cls = built(self, "INSTANCE");
  return cls ? instantiate(cls) : Value();
}

Value tclassClassName(const Value& self, Args&) { return self.obj().slots[S_CNAME]; }

ClassDef* tclassClass() {
  static ClassDef* cls = [] {
    ClassDef* c = newClass("TCLASS");
    addData(c, "HCLASS", Value::integer(0));
    addData(c, "CNAME", Value::string(""));
    addData(c, "ASUPER", Value::newArray(0));
    addNativeMethod(c, "NEW", tclassNew);
    addNativeMethod(c, "ADDDATA", tclassAddData);
    addNativeMethod(c, "ADDMULTIDATA", tclassAddMultiData);
    addNativeMethod(c, "ADDCLASSDATA", tclassAddClassData);
    addNativeMethod(c, "ADDMULTICLSDATA", tclassAddMultiClsData);
    addNativeMethod(c, "ADDMETHOD", tclassAddMethod);
    addNativeMethod(c, "ADDCLSMTHDS", tclassAddClsMthds);
    addNativeMethod(c, "ADDINLINE", tclassAddInline);
    addNativeMethod(c, "ADDVIRTUAL", tclassAddVirtual);
    addNativeMethod(c, "SETONERROR", tclassSetOnError);
    addNativeMethod(c, "CREATE", tclassCreate);
    addNativeMethod(c, "INSTANCE", tclassInstance);
    addNativeMethod(c, "NAME", tclassClassName);
    c->created = true;
    return c;
  }();
  return cls;
}

}  // namespace

XRT_FUNC(TCLASS) { return instantiate(tclassClass()); }

// __CLS_PARAM( [cSuper, ...] ): the superclass list of a declaration; the
// root class when none is named.
XRT_FUNC(__CLS_PARAM) {
  std::vector<Value> items;
  for (int i = 0; i < args.count(); ++i) items.push_back(args[i]);
  if (items.empty()) items.push_back(Value::string("TObject"));
  return Value::array(std::move(items));
}

}  // namespace xrt::classes
