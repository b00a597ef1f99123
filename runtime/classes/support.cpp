// Argument helpers of the class functions and superclass resolution.
#include <algorithm>

#include "xrt/error.hpp"
#include "xrt/vm.hpp"

#include "classes.hpp"

namespace xrt::classes {
namespace {

// Module state: the classes whose definition is resolving its superclasses.
struct ClassDefinitions {
  // Used as a stack, with one name for each live DefiningGuard.
  std::vector<std::string> defining;
};

ClassDefinitions& definitions() {
  static ClassDefinitions d;
  return d;
}

bool isDefining(const std::string& name) {
  auto& d = definitions().defining;
  return std::find(d.begin(), d.end(), name) != d.end();
}

}  // namespace

// Guards must end in the reverse order of their creation, as local variables do, because the
// destructor removes the last name whatever it is. It also runs when an exception leaves the
// scope.
DefiningGuard::DefiningGuard(std::string name) { definitions().defining.push_back(std::move(name)); }
DefiningGuard::~DefiningGuard() { definitions().defining.pop_back(); }

uint8_t scopeArg(const Value& v) {
  if (!v.isNumber()) return SCOPE_EXPORTED;
  auto scope = static_cast<uint8_t>(v.toInt() & 0xFF);
  // A scope without a visibility bit becomes exported and keeps its other bits, so SCOPE_SHARED
  // alone stays shared.
  if (!(scope & (SCOPE_EXPORTED | SCOPE_PROTECTED | SCOPE_HIDDEN))) scope |= SCOPE_EXPORTED;
  return scope;
}

Symbol* functionArg(const Value& v) {
  if (v.isSymbol()) return v.sym();
  if (v.isString() && !v.str().empty()) return intern(v.str());
  return nullptr;
}

ClassDef* classArg(const Value& v) {
  if (v.isNumber()) return classByHandle(static_cast<uint32_t>(v.toInt()));
  if (v.isObject()) {
    // An object seen as one of its superclasses carries a view; callers get the real class behind
    // it.
    ClassDef* c = v.obj().cls;
    return c->castOf ? c->castOf : c;
  }
  return nullptr;
}

ClassDef* instSuper(std::string_view nameIn) {
  std::string name = upper(nameIn);
  // If A names B and B names A, resolving B runs its class function, which asks for A while A is
  // still listed; this stops the endless recursion.
  if (isDefining(name)) {
    classError(EG_ARG, 3004, "Recursive class definition", name, Value::array({Value::string(name)}));
    return nullptr;
  }
  DefiningGuard guard(name);
  // The class function is run for the object it returns, and that object's class is the
  // superclass.
  Value obj = call(intern(name), {});
  if (!obj.isObject()) {
    classError(EG_ARG, 3002, "Super class does not return an object", name, Value::array({Value::string(name)}));
    return nullptr;
  }
  return classArg(obj);
}

}  // namespace xrt::classes
