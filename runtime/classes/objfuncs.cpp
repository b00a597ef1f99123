// The object functions: __OBJ*, inspecting and changing an object's class.
#include <algorithm>

#include "xrt/error.hpp"
#include "xrt/vm.hpp"

#include "classes.hpp"

namespace xrt::classes {
namespace {

// Message list selections of __OBJGETMSGLIST.
enum MsgList : int { LIST_ALL = 0, LIST_CLASS = 1, LIST_PURE = 2 };

// The name must already be in upper case, and obj must have been checked to be an object, since
// the class is used without a null test. The lookup creates no symbol.
const Method* messageOf(const Value& obj, const std::string& name) {
  Symbol* s = findSymbol(name);
  return s ? classArg(obj)->messages.find(s) : nullptr;
}

// Assign messages do not count as data, so NX passes and _NX does not.
bool isDataKind(const Method& m) { return m.kind == Method::Data || m.kind == Method::ClassData; }

// Super access messages are left out along with the data accessors, so the functions that modify
// or delete methods cannot touch them.
bool isMethodKind(const Method& m) {
  return m.kind == Method::Native || m.kind == Method::Block || m.kind == Method::Function ||
         m.kind == Method::Virtual;
}

bool hasData(const Value& obj, const std::string& name) {
  const Method* m = messageOf(obj, name);
  return m && isDataKind(*m);
}

bool hasMethod(const Value& obj, const std::string& name) {
  const Method* m = messageOf(obj, name);
  return m && isMethodKind(*m);
}

// The object argument and the name argument of most functions here.
bool objectAndName(Args& args) { return args[0].isObject() && args[1].isString() && !args[1].str().empty(); }

}  // namespace

XRT_FUNC(__OBJGETCLSNAME) { return Value::string(classNameOf(args[0])); }

XRT_FUNC(__OBJHASMSG) {
  // The three query functions answer false for a wrong argument instead of raising an error.
  if (!objectAndName(args)) return Value::logical(false);
  // Every kind of message counts here, including _NX and SUPER, unlike in the two functions below.
  return Value::logical(messageOf(args[0], upper(args[1].str())) != nullptr);
}

XRT_FUNC(__OBJHASDATA) {
  if (!objectAndName(args)) return Value::logical(false);
  return Value::logical(hasData(args[0], upper(args[1].str())));
}

XRT_FUNC(__OBJHASMETHOD) {
  if (!objectAndName(args)) return Value::logical(false);
  return Value::logical(hasMethod(args[0], upper(args[1].str())));
}

XRT_FUNC(__OBJCLONE) {
  if (!args[0].isObject()) return classArgError("__OBJCLONE", args);
  return cloneObject(args[0]);
}

// __OBJSENDMSG( oObject, cMessage, xArgs... )
XRT_FUNC(__OBJSENDMSG) {
  // Only the message name is checked; the receiver may be of any type and is left to send.
  if (!args[1].isString() || args[1].str().empty()) return classArgError("__OBJSENDMSG", args);
  // Skips the object and the name: of four arguments, the last two are passed on.
  Args rest(args.span().data() + 2, std::max(0, args.count() - 2));
  return send(args[0], intern(args[1].str()), rest);
}

// __OBJGETMSGLIST( oObject, [lData = .T.], [nClassType = all] ): names of
// the data (lData) or of the methods.
XRT_FUNC(__OBJGETMSGLIST) {
  if (!args[0].isObject()) return classArgError("__OBJGETMSGLIST", args);
  // A missing or non-logical argument selects the data.
  bool data = !args[1].isLogical() || args[1].asLogical();
  int which = args[2].isNumber() ? static_cast<int>(args[2].toInt()) : LIST_ALL;
  std::vector<Value> names;
  const MessageTable& table = classArg(args[0])->messages;
  for (Symbol* sym : table.order()) {
    const Method& m = *table.find(sym);
    // LIST_CLASS drops the instance data, LIST_PURE drops the class data, and any other number
    // keeps both. The selection has no effect on methods. Assign messages appear in neither list,
    // so a data shows once, under its read name.
    bool take = data ? (m.kind == Method::Data && which != LIST_CLASS) ||
                           (m.kind == Method::ClassData && which != LIST_PURE)
                     : isMethodKind(m);
    if (take) names.push_back(Value::string(sym->name));
  }
  return Value::array(std::move(names));
}

XRT_FUNC(__OBJGETMETHODLIST) {
  if (!args[0].isObject()) return classArgError("__OBJGETMETHODLIST", args);
  std::vector<Value> names;
  const MessageTable& table = classArg(args[0])->messages;
  // Gives the same names as __OBJGETMSGLIST with lData false, in the order in which the messages
  // were added to the class.
  for (Symbol* sym : table.order())
    if (isMethodKind(*table.find(sym))) names.push_back(Value::string(sym->name));
  return Value::array(std::move(names));
}

// __OBJGETVALUELIST( oObject, [aExcept] ) -> { { cName, xValue }, ... }
XRT_FUNC(__OBJGETVALUELIST) {
  if (!args[0].isObject()) return classArgError("__OBJGETVALUELIST", args);
  // Accessor symbols are made from upper-case names, so the exceptions are folded to match them.
  // Items that are not strings are ignored.
  std::vector<std::string> except;
  if (args[1].isArray())
    for (const Value& v : args[1].items())
      if (v.isString()) except.push_back(upper(v.str()));
  const ObjectData& o = args[0].obj();
  ClassDef* cls = classArg(args[0]);
  std::vector<Value> pairs;
  for (Symbol* sym : cls->messages.order()) {
    const Method& m = *cls->messages.find(sym);
    // Class data and methods are skipped. The values are then read straight from the slots without
    // sending messages, so a method cannot run here.
    if (m.kind != Method::Data) continue;
    if (std::find(except.begin(), except.end(), sym->name) != except.end()) continue;
    auto i = static_cast<size_t>(m.index);
    // An object created before this data was added to its class has no such slot, and an empty
    // value is reported for it.
    Value v = i < o.slots.size() ? o.slots[i] : Value();
    pairs.push_back(Value::array({Value::string(sym->name), v}));
  }
  return Value::array(std::move(pairs));
}

// __OBJSETVALUELIST( oObject, { { cName, xValue }, ... } ) -> oObject
XRT_FUNC(__OBJSETVALUELIST) {
  if (!args[0].isObject() || !args[1].isArray()) return classArgError("__OBJSETVALUELIST", args);
  Value obj = args[0];
  // The list is copied because send may run script code, which could otherwise resize the array
  // during the loop.
  std::vector<Value> pairs = args[1].items();
  for (const Value& p : pairs) {
    // A malformed pair is passed over and the remaining ones are still assigned; elements after
    // the second are ignored.
    if (!p.isArray() || p.items().size() < 2 || !p.items()[0].isString()) continue;
    ArgList a{p.items()[1]};
    Args sa = a.args();
    // Assigns through the message rather than the slot, so a class that defines its own assign
    // method is respected. The pair { "nX", 5 } sends _nX with 5.
    send(obj, intern("_" + p.items()[0].str()), sa);
  }
  return obj;
}

// __OBJADDMETHOD( oObject, cName, @func() ): adds when absent.
XRT_FUNC(__OBJADDMETHOD) {
  Symbol* fn = functionArg(args[2]);
  // functionArg would also accept a function name, but this function insists on a reference.
  if (!objectAndName(args) || !args[2].isSymbol() || !fn) return classArgError("__OBJADDMETHOD", args);
  // Any existing message of that name, even a data, leaves the class as it is without an error.
  // The method goes into the class, so its other instances answer to it too.
  if (!messageOf(args[0], upper(args[1].str()))) addFunctionMethod(classArg(args[0]), args[1].str(), fn);
  return args[0];
}

XRT_FUNC(__OBJADDINLINE) {
  if (!objectAndName(args) || !args[2].isBlock()) return classArgError("__OBJADDINLINE", args);
  if (!messageOf(args[0], upper(args[1].str()))) addBlockMethod(classArg(args[0]), args[1].str(), args[2]);
  return args[0];
}

XRT_FUNC(__OBJADDDATA) {
  if (!objectAndName(args)) return classArgError("__OBJADDDATA", args);
  std::string name = upper(args[1].str());
  // Both names must be free, because addData sets the read and the assign message and would
  // replace whichever exists.
  if (!messageOf(args[0], name) && !messageOf(args[0], "_" + name)) addData(classArg(args[0]), name);
  return args[0];
}

XRT_FUNC(__OBJMODMETHOD) {
  if (!objectAndName(args) || !args[2].isSymbol()) return classArgError("__OBJMODMETHOD", args);
  std::string name = upper(args[1].str());
  if (hasMethod(args[0], name)) {
    // Cannot be null, since hasMethod has just found the message.
    Method* m = classArg(args[0])->messages.find(findSymbol(name));
    // Starting from a fresh Method drops whatever belonged to the old kind, while scope and owner
    // carry over. Overwriting the entry in place keeps the message's position in the list order.
    Method rebound;
    rebound.kind = Method::Function;
    rebound.function = args[2].sym();
    rebound.scope = m->scope;
    rebound.owner = m->owner;
    *m = std::move(rebound);
  }
  return args[0];
}

XRT_FUNC(__OBJMODINLINE) {
  if (!objectAndName(args) || !args[2].isBlock()) return classArgError("__OBJMODINLINE", args);
  std::string name = upper(args[1].str());
  // An absent method, or a name that belongs to a data, is left alone and the object is still
  // returned.
  if (hasMethod(args[0], name)) {
    Method* m = classArg(args[0])->messages.find(findSymbol(name));
    Method rebound;
    rebound.kind = Method::Block;
    rebound.block = args[2];
    rebound.scope = m->scope;
    rebound.owner = m->owner;
    *m = std::move(rebound);
  }
  return args[0];
}

static Value delMethod(Args& args, std::string_view function) {
  if (!objectAndName(args)) return classArgError(function, args);
  std::string name = upper(args[1].str());
  // Function and block methods are removed alike, whichever of the two script functions was
  // called. The check keeps data accessors from being deleted here.
  if (hasMethod(args[0], name)) removeMessage(classArg(args[0]), name);
  return args[0];
}

XRT_FUNC(__OBJDELMETHOD) { return delMethod(args, "__OBJDELMETHOD"); }
XRT_FUNC(__OBJDELINLINE) { return delMethod(args, "__OBJDELINLINE"); }

// __OBJDELDATA( oObject, cName ): removes the data's messages; the slot
// stays so that other data keep their places.
XRT_FUNC(__OBJDELDATA) {
  if (!objectAndName(args)) return classArgError("__OBJDELDATA", args);
  std::string name = upper(args[1].str());
  // Holds for class data too, whose two messages are removed in the same way.
  if (hasData(args[0], name)) {
    ClassDef* cls = classArg(args[0]);
    removeMessage(cls, name);
    removeMessage(cls, "_" + name);
  }
  return args[0];
}

// __OBJDERIVEDFROM( oObject, xSuper ): xSuper is an object or a class name.
XRT_FUNC(__OBJDERIVEDFROM) {
  if (!args[0].isObject()) return Value::logical(false);
  // classArg replaces a cast view by its real class, which is the one that carries the ancestors.
  return Value::logical(isKindOf(classArg(args[0]), args[1]));
}

}  // namespace xrt::classes
