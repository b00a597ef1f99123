// Internals shared by the files of the class system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xrt/object.hpp"

namespace xrt::classes {

// Runs a Native, Block or Function method with self (Block methods get
// self as their first parameter).
Value invoke(const Value& self, const Method& m, Symbol* message, Args& args);

// The language's name for the class of any value: the class name of an
// object, "NUMERIC", "CHARACTER", ... for the other types.
std::string classNameOf(const Value& v);
// All message names of a class, in table order.
Value messageNames(const ClassDef* cls);
// ISKINDOF / __OBJDERIVEDFROM: x is a class name or an object.
bool isKindOf(const ClassDef* cls, const Value& x);

// Copy of an initial value for a new instance: arrays are copied deeply,
// objects shallowly; everything else is shared.
Value cloneInit(const Value& v);
// A shallow copy of an object (__OBJCLONE).
Value cloneObject(const Value& obj);

// Errors of the class system (BASE subsystem, substitutable): returns the
// error block's substitute.
Value classError(int genCode, int subCode, std::string description, std::string operation, Value args = Value());
// BASE/3101 argument error of a class function.
Value classArgError(std::string_view function, Args& args);

// Scope value as scripts pass it: NIL means exported; a scope without a
// visibility bit is exported.
uint8_t scopeArg(const Value& v);
// Function symbol from @func() or a function name; nullptr otherwise.
Symbol* functionArg(const Value& v);

// Resolves a superclass named by a script: calls its class function and
// answers the class of the object it returns. Raises (and answers nullptr)
// for a recursive definition or a function that returns no object.
ClassDef* instSuper(std::string_view name);
// Marks a class as being defined while its superclasses are resolved.
class DefiningGuard {
 public:
  explicit DefiningGuard(std::string name);
  ~DefiningGuard();
  DefiningGuard(const DefiningGuard&) = delete;
  DefiningGuard& operator=(const DefiningGuard&) = delete;
};

// The "seen as cls" view that super access answers; made once per class.
ClassDef* castViewOf(ClassDef* cls);

// The root class TOBJECT (made on first use).
ClassDef* tobjectClass();

// The class a handle argument names, or nullptr.
ClassDef* classArg(const Value& v);

}  // namespace xrt::classes
