// Helpers of the class-system tests: error capture and class functions
// shaped as the class declaration rules write them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "xrt/xrt.hpp"

namespace classtest {

using namespace xrt;

inline Value str(const char* s) { return Value::string(s); }
inline Value num(int64_t n) { return Value::integer(n); }
inline Value arr(std::vector<Value> v) { return Value::array(std::move(v)); }

// Runs f under an error block that breaks with the error object; answers the
// error object, or NIL when nothing was raised.
template <class F>
Value errorOf(F&& f) {
  Value old = setErrorBlock(nativeBlock([](Args& a) -> Value { throw Break{a[0]}; }));
  Value err;
  bool done = protect([&] { f(); }, &err);
  setErrorBlock(old);
  return done ? Value() : err;
}

// Runs f under an error block that counts the errors and answers `substitute`.
template <class F>
Value withSubstitute(Value substitute, int* raised, F&& f) {
  Value old = setErrorBlock(nativeBlock([substitute, raised](Args&) {
    ++*raised;
    return substitute;
  }));
  Value r = f();
  setErrorBlock(old);
  return r;
}

inline int64_t field(const Value& err, const char* name) { return send(err, name).toInt(); }
inline std::string text(const Value& err, const char* name) {
  Value v = send(err, name);
  return v.isString() ? v.str() : std::string();
}

// Calls a function with arguments given as a vector.
inline Value callWith(const char* fn, std::vector<Value> args) {
  ArgList a;
  for (Value& v : args) a.push(std::move(v));
  Args x = a.args();
  return call(intern(fn), x);
}

inline Value sendWith(const Value& obj, const char* message, std::vector<Value> args) {
  ArgList a;
  for (Value& v : args) a.push(std::move(v));
  Args x = a.args();
  return send(obj, intern(message), x);
}

// The body of a class function: builds the class once through TClass
// (kept in *classObject), then answers a new instance.
inline Value classFunction(Value* classObject, const char* name, std::vector<Value> supers,
                           const std::function<void(const Value&)>& members) {
  if (classObject->isNil()) {
    Value params = callWith("__CLS_PARAM", std::move(supers));
    *classObject = send(call("TCLASS", {}), "NEW", {str(name), params});
    members(*classObject);
    send(*classObject, "CREATE");
  }
  return send(*classObject, "INSTANCE");
}

// An inline method body written in C++: receives Self and the arguments.
template <class F>
Value inlineBlock(F f) {
  return nativeBlock([f](Args& a) { return f(a[0], a); });
}

}  // namespace classtest
