// TOBJECT: the root class of the classes scripts declare.
#include "xrt/error.hpp"
#include "xrt/vm.hpp"

#include "classes.hpp"

namespace xrt::classes {
namespace {

// New(...): sends Init with the same arguments and answers Self.
Value tobjectNew(const Value& self, Args& args) {
  // Sent as a message rather than called directly, so a subclass's own Init runs. Its result is
  // dropped: New answers the object whatever Init returns.
  send(self, intern("INIT"), args);
  return self;
}

// Gives New something to send to when a class declares no Init.
Value tobjectInit(const Value& self, Args&) { return self; }

Value tobjectClassName(const Value& self, Args&) { return Value::string(classNameOf(self)); }

// A cast view carries the handle of its class, so the number is the same through super access.
Value tobjectClassH(const Value& self, Args&) { return Value::integer(self.obj().cls->handle); }

Value tobjectClassSel(const Value& self, Args&) { return messageNames(self.obj().cls); }

Value tobjectIsKindOf(const Value& self, Args& args) { return Value::logical(isKindOf(self.obj().cls, args[0])); }

// Error(cDescription, cSubSystem, cOperation, nSubCode): raises a
// substitutable error on behalf of the object.
Value tobjectError(const Value& self, Args& args) {
  ErrorInfo e;
  // Without a subsystem name the object's class name stands in; a missing description or operation
  // becomes an empty string.
  e.subSystem = args[1].isString() ? args[1].str() : classNameOf(self);
  e.description = args[0].isString() ? args[0].str() : std::string();
  e.operation = args[2].isString() ? args[2].str() : std::string();
  e.subCode = static_cast<int>(args[3].toInt());
  // The object is the error's only argument, and whatever raiseSubstitute returns becomes the
  // result of the message.
  e.args = Value::array({self});
  return raiseSubstitute(std::move(e));
}

// MsgNotFound(cMessage, ...): the standard unknown-message error.
Value tobjectMsgNotFound(const Value& self, Args& args) {
  std::string name = args[0].isString() ? upper(args[0].str()) : std::string();
  ErrorInfo e;
  e.genCode = EG_NOMETHOD;
  e.subCode = 1004;
  e.operation = name;
  e.args = Value::array({self});
  return raiseSubstitute(std::move(e));
}

}  // namespace

ClassDef* tobjectClass() {
  // Built on the first call and kept, so later calls get the same class and handle.
  static ClassDef* cls = [] {
    ClassDef* c = newClass("TOBJECT");
    addNativeMethod(c, "NEW", tobjectNew);
    addNativeMethod(c, "INIT", tobjectInit);
    addNativeMethod(c, "CLASSNAME", tobjectClassName);
    addNativeMethod(c, "CLASSH", tobjectClassH);
    addNativeMethod(c, "CLASSSEL", tobjectClassSel);
    addNativeMethod(c, "ISKINDOF", tobjectIsKindOf);
    // The same handler under a second name.
    addNativeMethod(c, "ISDERIVEDFROM", tobjectIsKindOf);
    addNativeMethod(c, "ERROR", tobjectError);
    addNativeMethod(c, "MSGNOTFOUND", tobjectMsgNotFound);
    c->created = true;
    return c;
  }();
  return cls;
}

// instSuper calls this function by name to find the root class, so it has to return an object.
XRT_FUNC(TOBJECT) { return instantiate(tobjectClass()); }

}  // namespace xrt::classes
