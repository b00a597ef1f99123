// Message dispatch: sends, scope checks, super access, the messages every
// value answers, and the running-method context.
#include <algorithm>
#include <new>

#include "xrt/error.hpp"
#include "xrt/vm.hpp"

#include "classes.hpp"

namespace xrt {
namespace classes {
namespace {

// Symbols of the messages that dispatch itself answers.
struct WellKnown {
  Symbol* eval = intern("EVAL");
  Symbol* className = intern("CLASSNAME");
  Symbol* classH = intern("CLASSH");
  Symbol* classSel = intern("CLASSSEL");
  Symbol* isKindOf = intern("ISKINDOF");
  Symbol* isDerivedFrom = intern("ISDERIVEDFROM");
};

// Interned on the first send that needs them, then kept for good. Because names are interned, the
// code below can compare symbol pointers instead of text.
const WellKnown& wellKnown() {
  static const WellKnown w;
  return w;
}

// A lone "_" is an ordinary message: at least one character must follow the underscore. bindData
// applies the same rule when it registers names.
bool isAssignMessage(const Symbol* message) {
  return message->name.size() > 1 && message->name[0] == '_';
}

// An assignment is reported under its bare name with the values it carried: sending _AGE with 5
// gives operation AGE and arguments {self, 5}. A plain send lists self alone. The caller gets
// whatever raiseSubstitute answers as the result of the send.
Value unknownMessage(const Value& self, Symbol* message, Args& args) {
  ErrorInfo e;
  std::vector<Value> items{self};
  if (isAssignMessage(message)) {
    e.genCode = EG_NOVARMETHOD;
    e.subCode = 1005;
    e.operation = message->name.substr(1);
    for (int i = 0; i < args.count(); ++i) items.push_back(args[i]);
  } else {
    e.genCode = EG_NOMETHOD;
    e.subCode = 1004;
    e.operation = message->name;
  }
  e.args = Value::array(std::move(items));
  e.canSubstitute = true;
  return raiseSubstitute(std::move(e));
}

// The class whose code is running, or nullptr when no method is active. Scope checks compare this,
// not the class of the receiver.
ClassDef* callerClass() {
  ActiveMethod* top = MethodContext::current.top;
  return top ? top->cls : nullptr;
}

// Either direction counts, so a superclass method may use protected members that a subclass
// declares, as well as the reverse.
bool related(const ClassDef* a, const ClassDef* b) { return derivesFrom(a, b) || derivesFrom(b, a); }

// Checks the scope of m for the running method; answers true when the send
// may go on, else raises (the substitute goes to *result).
bool scopeAllows(const Value& self, const Method& m, Symbol* message, Args& args, Value* result) {
  ClassDef* caller = callerClass();
  bool assign = m.kind == Method::Assign || m.kind == Method::ClassAssign;
  const char* violation = nullptr;
  int subCode = 0;
  int genCode = EG_NOMETHOD;
  // Hidden demands the very class that owns the member, so even subclasses are refused. It is
  // tested first: a member that is both hidden and protected reports 41 to an outsider, not 42.
  if ((m.scope & SCOPE_HIDDEN) && caller != m.owner) {
    violation = "Scope violation (hidden)";
    subCode = 41;
  } else if ((m.scope & SCOPE_PROTECTED) && !related(caller, m.owner)) {
    violation = "Scope violation (protected)";
    subCode = 42;
  } else if ((m.scope & SCOPE_READONLY) && assign && !related(caller, m.owner)) {
    violation = "Scope violation (readonly)";
    subCode = 43;
    genCode = EG_NOVARMETHOD;
  }
  if (!violation) return true;
  std::vector<Value> items{self};
  for (int i = 0; i < args.count(); ++i) items.push_back(args[i]);
  const std::string& name = message->name;
  *result = classError(genCode, subCode, violation, isAssignMessage(message) ? name.substr(1) : name,
                       Value::array(std::move(items)));
  return false;
}

// Grows an instance made before data were added to its class.
void growSlots(ObjectData& o, size_t needed) {
  // Existing slots keep their values; only the added ones get a copy of the initial value. With 2
  // slots, needed 3 and 5 initial values, the object grows to 5 and slots 2 to 4 are filled. Slots
  // past the end of dataInit stay NIL.
  const std::vector<Value>& init = o.cls->dataInit;
  size_t from = o.slots.size();
  o.slots.resize(std::max(needed, init.size()));
  for (size_t i = from; i < o.slots.size() && i < init.size(); ++i) o.slots[i] = cloneInit(init[i]);
}

// For a super view the answer is the class of the wrapped object, held in slot 0.
ClassDef* realClassOf(const Value& obj) {
  ObjectData& o = obj.obj();
  return o.cls->castOf ? o.slots[0].obj().cls : o.cls;
}

// Self seen as an instance of target (super access).
Value castValue(const Value& self, ClassDef* target) {
  // A view is unwrapped first, so views never nest and the ancestor search starts from the real
  // object's class, not from the class it is currently seen as.
  ObjectData& o = self.obj();
  const Value& real = o.cls->castOf ? o.slots[0] : self;
  const std::pair<ClassDef*, uint32_t>* found = nullptr;
  for (const auto& a : real.obj().cls->ancestors)
    if (a.first == target) { found = &a; break; }
  if (!found)
    return classError(EG_ARG, 3003, "Cannot find super class", target->name, Value::array({real}));
  // Where target's data begin in the real object's slots. The view stores exactly two slots,
  // object then offset, and sendWith reads them back in that order.
  uint32_t offset = found->second;
  auto view = make<ObjectData>(castViewOf(target));
  view->slots = {real, Value::integer(offset)};
  return Value::object(view);
}

// Executes m for self. dataCls owns the class variables that m indexes;
// offset is added to instance-data slots (non-zero under super access).
Value dispatch(const Value& self, ClassDef* dataCls, uint32_t offset, const Method& m, Symbol* message,
               Args& args) {
  if (m.scope & (SCOPE_PROTECTED | SCOPE_HIDDEN | SCOPE_READONLY)) {
    Value substitute;
    if (!scopeAllows(self, m, message, args, &substitute)) return substitute;
  }
  switch (m.kind) {
    case Method::Data: {
      ObjectData& o = self.obj();
      size_t i = offset + static_cast<size_t>(m.index);
      // The offset shifts a superclass's own numbering into the full object: index 1 at offset 3
      // is slot 4, so at least 5 slots must exist.
      if (i >= o.slots.size()) growSlots(o, i + 1);
      return o.slots[i];
    }
    case Method::Assign: {
      ObjectData& o = self.obj();
      size_t i = offset + static_cast<size_t>(m.index);
      if (i >= o.slots.size()) growSlots(o, i + 1);
      o.slots[i] = args[0];
      return args[0];
    }
    // Under super access dataCls is the superclass, so its cells are used; the index belongs to
    // that class's table, not to the table of the object's class.
    case Method::ClassData:
      return dataCls->classData[static_cast<size_t>(m.index)]->v;
    case Method::ClassAssign:
      dataCls->classData[static_cast<size_t>(m.index)]->v = args[0];
      return args[0];
    case Method::Native:
    case Method::Block:
    case Method::Function:
      return invoke(self, m, message, args);
    case Method::Virtual:
      return Value();
    case Method::Super: {
      // SUPER inside an inherited method means that method's superclass.
      ClassDef* target = m.target;
      // Take classes A, B from A, and C from B. When a method of B runs on a C object, a target
      // fixed for C would be B again, and the method could call itself without end. Using the
      // running class gives A. The derivesFrom test keeps the fixed target when the receiver is
      // unrelated to the running code.
      ClassDef* caller = callerClass();
      if (m.index == 1 && caller && !caller->supers.empty() && derivesFrom(realClassOf(self), caller))
        target = caller->supers[0];
      return castValue(self, target);
    }
  }
  return Value();
}

// A message the class does not define: the messages every object answers,
// then the class's error handler, then the standard error.
Value notFound(const Value& self, ClassDef* cls, Symbol* message, Args& args) {
  // Reached only after lookup has failed, so a class may define its own CLASSNAME or CLASSH and
  // that one wins. Under super access cls is the superclass, and its name and handle are answered.
  const WellKnown& w = wellKnown();
  if (message == w.className) return Value::string(cls->name);
  if (message == w.classH) return Value::integer(cls->handle);
  if (message == w.classSel) return messageNames(cls);
  if (message == w.isKindOf || message == w.isDerivedFrom) return Value::logical(isKindOf(cls, args[0]));
  // The handler runs with the original message, so it can learn through __GETMESSAGE which name
  // was sent. Its scope is not checked.
  if (cls->hasOnError) return invoke(self, cls->onError, message, args);
  return unknownMessage(self, message, args);
}

}  // namespace

Value invoke(const Value& self, const Method& m, Symbol* message, Args& args) {
  RunningMethod running(self, message, m.owner);
  switch (m.kind) {
    case Method::Native:
      return m.native(self, args);
    case Method::Function:
      return call(m.function, args);
    case Method::Block:
      // Self, then the arguments as passed (references stay references).
      return evalMethodBlock(m.block, self, args);
    default:
      return Value();
  }
}

std::string classNameOf(const Value& v) {
  switch (v.type()) {
    case Type::Nil: return "NIL";
    case Type::Logical: return "LOGICAL";
    case Type::Integer:
    case Type::Double: return "NUMERIC";
    case Type::String: return v.isMemo() ? "MEMO" : "CHARACTER";
    case Type::Date: return "DATE";
    case Type::Array: return "ARRAY";
    case Type::Block: return "BLOCK";
    case Type::Object: return v.obj().cls->name;
    case Type::Symbol: return "SYMBOL";
    case Type::Ref: return classNameOf(v.deref());
  }
  return "";
}

Value messageNames(const ClassDef* cls) {
  std::vector<Value> names;
  names.reserve(cls->messages.size());
  for (Symbol* sym : cls->messages.order()) names.push_back(Value::string(sym->name));
  return Value::array(std::move(names));
}

bool isKindOf(const ClassDef* cls, const Value& x) {
  // Views count as the class they stand for, on both sides of the test.
  if (cls->castOf) cls = cls->castOf;
  if (x.isObject()) {
    const ClassDef* other = x.obj().cls;
    return derivesFrom(cls, other->castOf ? other->castOf : other);
  }
  if (!x.isString()) return false;
  // Only the argument is folded to upper case; class names are compared as stored.
  std::string name = upper(x.str());
  for (const auto& a : cls->ancestors)
    if (a.first->name == name) return true;
  return false;
}

Value classError(int genCode, int subCode, std::string description, std::string operation, Value args) {
  ErrorInfo e;
  e.genCode = genCode;
  e.subCode = subCode;
  e.description = std::move(description);
  e.operation = std::move(operation);
  e.args = std::move(args);
  e.canSubstitute = true;
  return raiseSubstitute(std::move(e));
}

Value classArgError(std::string_view function, Args& args) { return argError(3101, function, args.toArray()); }

}  // namespace classes

using namespace classes;

// constinit rules out run-time initialization, so start-up code in other files cannot find this
// unconstructed.
constinit MethodContext MethodContext::current;

namespace {

struct PlainFind {
  const Method* operator()(ClassDef* cls, Symbol* message) const { return cls->messages.find(message); }
};

struct CachedFind {
  SendCache& cache;
  const Method* operator()(ClassDef* cls, Symbol* message) const { return findMethod(cls, message, cache); }
};

// Common body of the send overloads; Find decides how the method is looked up. References are
// followed first, so a message to a reference reaches the value behind it.
template <class Find>
Value sendWith(const Value& selfIn, Symbol* message, Args& args, Find find) {
  const Value& self = selfIn.deref();
  if (self.isObject()) [[likely]] {
    ObjectData& o = self.obj();
    ClassDef* cls = o.cls;
    if (const Method* m = find(cls, message)) [[likely]] {
      // Fast paths: exported data and code; everything else in dispatch().
      if (!(m->scope & (SCOPE_PROTECTED | SCOPE_HIDDEN | SCOPE_READONLY))) {
        auto i = static_cast<size_t>(m->index);
        switch (m->kind) {
          case Method::Data:
            // An object older than its class's newest data lacks the slot; it falls through to
            // dispatch(), which grows it.
            if (i < o.slots.size()) return o.slots[i];
            break;
          case Method::Assign:
            if (i < o.slots.size()) {
              o.slots[i] = args[0];
              return args[0];
            }
            break;
          case Method::Native:
          case Method::Block:
          case Method::Function:
            return invoke(self, *m, message, args);
          default:
            break;
        }
      }
      return dispatch(self, cls, 0, *m, message, args);
    }
    if (cls->castOf) {
      // Super access: look up in the superclass, run for the real object.
      ObjectData& view = self.obj();
      // A copy, so the real object stays held for the whole call even if the method lets go of the
      // view.
      Value real = view.slots[0];
      auto offset = static_cast<uint32_t>(view.slots[1].asInteger());
      ClassDef* target = cls->castOf;
      // The superclass table is searched directly, without the send cache. self becomes the real
      // object, so the method sees the full instance and not the view.
      if (const Method* m = target->messages.find(message)) return dispatch(real, target, offset, *m, message, args);
      return notFound(real, target, message, args);
    }
    return notFound(self, cls, message, args);
  }
  const WellKnown& w = wellKnown();
  if (self.isBlock() && message == w.eval) return evalBlock(self, args);
  if (message == w.className) return Value::string(classNameOf(self));
  // Values that are not objects have no class handle; 0 says so.
  if (message == w.classH) return Value::integer(0);
  return unknownMessage(self, message, args);
}

}  // namespace

Value send(const Value& self, Symbol* message, Args& args) { return sendWith(self, message, args, PlainFind{}); }

Value send(const Value& self, Symbol* message, Args& args, SendCache& cache) {
  return sendWith(self, message, args, CachedFind{cache});
}

// Interns the name on every call and uses the uncached lookup; repeated sends are cheaper with a
// kept Symbol and a SendCache.
Value send(const Value& self, std::string_view message, std::initializer_list<Value> list) {
  ArgList a(list);
  Args args = a.args();
  return send(self, intern(message), args);
}

Value currentSelf() {
  ActiveMethod* top = MethodContext::current.top;
  return top ? top->self : Value();
}

Symbol* currentMessage() {
  ActiveMethod* top = MethodContext::current.top;
  return top ? top->message : nullptr;
}

// One level further out than currentSelf: the self of the method that was active when the running
// one started, or NIL if there was none.
Value currentSender() {
  ActiveMethod* top = MethodContext::current.top;
  return top && top->caller ? top->caller->self : Value();
}

// ---- script-callable functions ----

XRT_FUNC(QSELF) { return currentSelf(); }

XRT_FUNC(__SENDER) { return currentSender(); }

// The name comes back as sent, so an assignment keeps its leading underscore. Outside a method the
// answer is an empty string, not NIL.
XRT_FUNC(__GETMESSAGE) {
  Symbol* m = currentMessage();
  return m ? Value::string(m->name) : Value::string("");
}

}  // namespace xrt
