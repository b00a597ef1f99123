// The class functions scripts call by handle: __CLS* and the older
// __CLASS* family.
#include <algorithm>

#include "xrt/error.hpp"
#include "xrt/vm.hpp"

#include "classes.hpp"

namespace xrt::classes {
namespace {

// Bound on slots reserved or indexed by number, so that one call cannot
// make every instance huge.
constexpr int64_t kMaxSlots = 65535;

// Binds NAME and _NAME to slot `index` (0-based), growing the layout.
void bindData(ClassDef* cls, const std::string& name, size_t index, Value init, uint8_t scope) {
  if (index >= cls->dataInit.size()) cls->dataInit.resize(index + 1);
  cls->dataInit[index] = std::move(init);
  cls->sealedSlots = std::max(cls->sealedSlots, index + 1);
  Method m;
  m.kind = Method::Data;
  m.scope = scope;
  m.index = static_cast<int>(index);
  m.owner = cls;
  std::string key = upper(name);
  if (key.size() > 1 && key[0] == '_') {
    m.kind = Method::Assign;
    cls->messages.set(intern(key), m);
    return;
  }
  cls->messages.set(intern(key), m);
  m.kind = Method::Assign;
  cls->messages.set(intern("_" + key), m);
}

void bindClassData(ClassDef* cls, const std::string& name, size_t index, const Value& init, uint8_t scope) {
  while (cls->classData.size() <= index) {
    cls->classData.push_back(makeCell());
    cls->classDataShared.push_back((scope & SCOPE_SHARED) ? 1 : 0);
  }
  if (!init.isNil()) cls->classData[index]->v = cloneInit(init);
  Method m;
  m.kind = Method::ClassData;
  m.scope = scope;
  m.index = static_cast<int>(index);
  m.owner = cls;
  std::string key = upper(name);
  if (key.size() > 1 && key[0] == '_') {
    m.kind = Method::ClassAssign;
    cls->messages.set(intern(key), m);
    return;
  }
  cls->messages.set(intern(key), m);
  m.kind = Method::ClassAssign;
  cls->messages.set(intern("_" + key), m);
}

// A Native, Block or Function method from a block or @func() argument.
bool codeMethod(ClassDef* cls, const Value& code, uint8_t scope, Method* out) {
  out->owner = cls;
  out->scope = scope;
  if (code.isBlock()) {
    out->kind = Method::Block;
    out->block = code;
    return true;
  }
  if (Symbol* fn = functionArg(code)) {
    out->kind = Method::Function;
    out->function = fn;
    return true;
  }
  return false;
}

// Index argument (1-based) as a 0-based index; false when not positive.
bool indexArg(const Value& v, size_t* index) {
  if (!v.isNumber() || v.toInt() < 1 || v.toInt() > kMaxSlots) return false;
  *index = static_cast<size_t>(v.toInt() - 1);
  return true;
}

std::vector<ClassDef*> supersArg(const Value& v) {
  std::vector<ClassDef*> out;
  auto add = [&](const Value& x) {
    if (ClassDef* c = classArg(x)) out.push_back(c);
  };
  if (v.isArray()) {
    for (const Value& x : v.items()) add(x);
  } else {
    add(v);
  }
  return out;
}

}  // namespace

// __CLSNEW( cName, nDatas, [ahSuper] ) -> hClass
XRT_FUNC(__CLSNEW) {
  if (!args[0].isString() || args[0].str().empty()) return classArgError("__CLSNEW", args);
  std::vector<ClassDef*> supers = supersArg(args[2]);
  ClassDef* cls = newClass(args[0].str(), supers);
  int64_t datas = args[1].toInt();
  if (datas > 0 && datas <= kMaxSlots) cls->dataInit.resize(cls->dataInit.size() + static_cast<size_t>(datas));
  return Value::integer(cls->handle);
}

// __CLSADDMSG( hClass, cMessage, xFunc|nIndex|bBlock, nType, xInit, nScope )
XRT_FUNC(__CLSADDMSG) {
  ClassDef* cls = classArg(args[0]);
  if (!cls || !args[1].isString() || args[1].str().empty()) return classArgError("__CLSADDMSG", args);
  std::string name = args[1].str();
  uint8_t scope = scopeArg(args[5]);
  int type = args[3].isNumber() ? static_cast<int>(args[3].toInt()) : MSG_METHOD;
  size_t index = 0;
  Method m;
  switch (type) {
    case MSG_DATA:
      if (!indexArg(args[2], &index)) return classArgError("__CLSADDMSG", args);
      bindData(cls, name, index, args[4], scope);
      break;
    case MSG_CLASSDATA:
      if (!indexArg(args[2], &index)) return classArgError("__CLSADDMSG", args);
      bindClassData(cls, name, index, args[4], scope);
      break;
    case MSG_VIRTUAL:
      addVirtualMethod(cls, name, scope);
      break;
    case MSG_SUPER: {
      ClassDef* target = classArg(args[2]);
      if (!target) return classArgError("__CLSADDMSG", args);
      m.kind = Method::Super;
      m.owner = cls;
      m.target = target;
      m.scope = scope;
      cls->messages.set(intern(name), m);
      break;
    }
    case MSG_ONERROR:
      if (!codeMethod(cls, args[2], scope, &m)) return classArgError("__CLSADDMSG", args);
      setOnError(cls, m);
      break;
    case MSG_METHOD:
    case MSG_INLINE:
    case MSG_CLSMTHD:
      if (!codeMethod(cls, args[2], scope, &m)) return classArgError("__CLSADDMSG", args);
      cls->messages.set(intern(name), m);
      break;
    default:
      return classArgError("__CLSADDMSG", args);
  }
  return Value();
}

// __CLSDELMSG( hClass, cMessage )
XRT_FUNC(__CLSDELMSG) {
  ClassDef* cls = classArg(args[0]);
  if (!cls || !args[1].isString()) return classArgError("__CLSDELMSG", args);
  removeMessage(cls, args[1].str());
  return Value();
}

// __CLSMODMSG( hClass, cMessage, @func() | bBlock ): rebinds a method.
XRT_FUNC(__CLSMODMSG) {
  ClassDef* cls = classArg(args[0]);
  if (!cls || !args[1].isString()) return classArgError("__CLSMODMSG", args);
  Symbol* sym = findSymbol(args[1].str());
  Method* existing = sym ? cls->messages.find(sym) : nullptr;
  if (!existing) return Value();
  if (existing->kind != Method::Native && existing->kind != Method::Block && existing->kind != Method::Function &&
      existing->kind != Method::Virtual)
    return classError(EG_ARG, 3004, "Cannot modify a DATA item", "__CLSMODMSG", args.toArray());
  Method m;
  if (!codeMethod(cls, args[2], existing->scope, &m)) return classArgError("__CLSMODMSG", args);
  m.owner = existing->owner;
  *existing = std::move(m);
  return Value();
}

// __CLSINST( hClass ) -> a new instance, NIL for an unknown handle
XRT_FUNC(__CLSINST) {
  ClassDef* cls = classArg(args[0]);
  return cls ? instantiate(cls) : Value();
}

// __CLSINSTSUPER( cName ) -> the handle of the class that the function
// cName builds (0 when it returns no object)
XRT_FUNC(__CLSINSTSUPER) {
  if (!args[0].isString() || args[0].str().empty()) return classArgError("__CLSINSTSUPER", args);
  ClassDef* cls = instSuper(args[0].str());
  return Value::integer(cls ? cls->handle : 0);
}

// __CLSPARENT( hClass, cParentName ) -> .T. when the class derives from it
XRT_FUNC(__CLSPARENT) {
  ClassDef* cls = classArg(args[0]);
  return Value::logical(cls && isKindOf(cls, args[1]));
}

XRT_FUNC(__CLS_CNTCLSDATA) {
  ClassDef* cls = classArg(args[0]);
  return Value::integer(cls ? static_cast<int64_t>(cls->classData.size()) : 0);
}

XRT_FUNC(__CLS_CNTDATA) {
  ClassDef* cls = classArg(args[0]);
  return Value::integer(cls ? static_cast<int64_t>(cls->dataInit.size()) : 0);
}

// __CLS_INCDATA( hClass ) -> the number of the new data slot
XRT_FUNC(__CLS_INCDATA) {
  ClassDef* cls = classArg(args[0]);
  if (!cls) return Value::integer(0);
  cls->dataInit.emplace_back();
  return Value::integer(static_cast<int64_t>(cls->dataInit.size()));
}

// __CLS_DECDATA( hClass ) -> the number of data slots left
XRT_FUNC(__CLS_DECDATA) {
  ClassDef* cls = classArg(args[0]);
  if (!cls) return Value::integer(0);
  if (cls->dataInit.size() > cls->sealedSlots) cls->dataInit.pop_back();
  return Value::integer(static_cast<int64_t>(cls->dataInit.size()));
}

// __CLASSNEW( cName, nDatas ) -> hClass
XRT_FUNC(__CLASSNEW) {
  if (!args[0].isString() || args[0].str().empty()) return classArgError("__CLASSNEW", args);
  ClassDef* cls = newClass(args[0].str());
  int64_t datas = args[1].toInt();
  if (datas > 0 && datas <= kMaxSlots) cls->dataInit.resize(static_cast<size_t>(datas));
  return Value::integer(cls->handle);
}

XRT_FUNC(__CLASSINSTANCE) {
  ClassDef* cls = classArg(args[0]);
  return cls ? instantiate(cls) : Value();
}

// __CLASSADD( hClass, cMessage, cFunction ): binds a message to a function.
XRT_FUNC(__CLASSADD) {
  ClassDef* cls = classArg(args[0]);
  Symbol* fn = functionArg(args[2]);
  if (!cls || !args[1].isString() || args[1].str().empty() || !fn) return classArgError("__CLASSADD", args);
  addFunctionMethod(cls, args[1].str(), fn);
  return Value();
}

XRT_FUNC(__CLASSNAME) {
  ClassDef* cls = classArg(args[0]);
  return Value::string(cls ? cls->name : std::string());
}

XRT_FUNC(__CLASSSEL) {
  ClassDef* cls = classArg(args[0]);
  return cls ? messageNames(cls) : Value::newArray(0);
}

}  // namespace xrt::classes
