// Class registry, instances and message dispatch.
#include "xrt/object.hpp"

#include <memory>

#include "xrt/error.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

struct Registry {
  std::vector<std::unique_ptr<ClassDef>> classes;
  std::unordered_map<std::string, ClassDef*> byName;
};

Registry& registry() {
  static Registry r;
  return r;
}

Value unknownMessage(const Value& self, Symbol* message, Args& args) {
  const std::string& name = message->name;
  bool assign = name.size() > 1 && name[0] == '_';
  ErrorInfo e;
  std::vector<Value> items{self};
  if (assign) {
    e.genCode = EG_NOVARMETHOD;
    e.subCode = 1005;
    e.operation = name.substr(1);
    for (int i = 0; i < args.count(); ++i) items.push_back(args[i]);
  } else {
    e.genCode = EG_NOMETHOD;
    e.subCode = 1004;
    e.operation = name;
  }
  e.args = Value::array(std::move(items));
  e.canSubstitute = true;
  return raiseSubstitute(std::move(e));
}

}  // namespace

ClassDef* classByHandle(uint32_t handle) {
  auto& r = registry();
  return (handle >= 1 && handle <= r.classes.size()) ? r.classes[handle - 1].get() : nullptr;
}

ClassDef* classByName(std::string_view name) {
  auto& r = registry();
  auto it = r.byName.find(upper(name));
  return it == r.byName.end() ? nullptr : it->second;
}

ClassDef* newClass(std::string_view name) {
  auto& r = registry();
  auto cls = std::make_unique<ClassDef>();
  cls->name = upper(name);
  cls->nameSym = intern(cls->name);
  cls->handle = static_cast<uint32_t>(r.classes.size() + 1);
  ClassDef* p = cls.get();
  r.classes.push_back(std::move(cls));
  r.byName[p->name] = p;
  return p;
}

int addData(ClassDef* cls, std::string_view name, Value init, uint8_t scope) {
  int index = static_cast<int>(cls->dataInit.size());
  cls->dataInit.push_back(std::move(init));
  Method get;
  get.kind = Method::Data;
  get.scope = scope;
  get.index = index;
  get.owner = cls;
  cls->messages[intern(name)] = get;
  Method set = get;
  set.kind = Method::Assign;
  cls->messages[intern("_" + std::string(name))] = set;
  return index;
}

void addNativeMethod(ClassDef* cls, std::string_view name, NativeMethod fn, uint8_t scope) {
  Method m;
  m.kind = Method::Native;
  m.scope = scope;
  m.native = fn;
  m.owner = cls;
  cls->messages[intern(name)] = m;
}

Value instantiate(ClassDef* cls) {
  auto o = make<ObjectData>(cls);
  o->slots = cls->dataInit;
  return Value::object(o);
}

Value send(const Value& selfIn, Symbol* message, Args& args) {
  const Value& self = selfIn.deref();
  if (self.isObject()) {
    ClassDef* cls = self.obj().cls;
    auto it = cls->messages.find(message);
    if (it != cls->messages.end()) {
      const Method& m = it->second;
      switch (m.kind) {
        case Method::Data:
          return self.obj().slots[m.index];
        case Method::Assign:
          self.obj().slots[m.index] = args[0];
          return args[0];
        case Method::ClassData:
          return (*cls->classData)[m.index];
        case Method::ClassAssign:
          (*cls->classData)[m.index] = args[0];
          return args[0];
        case Method::Native:
          return m.native(self, args);
        case Method::Block: {
          ArgList a;
          a.push(self);
          for (int i = 0; i < args.count(); ++i) a.push(args.raw(i));
          Args ba = a.args();
          return evalBlock(m.block, ba);
        }
        case Method::Function:
          return call(m.function, args);
        case Method::Virtual:
        case Method::Delegate:
          return Value();
      }
    }
    if (message->name == "CLASSNAME") return Value::string(cls->name);
    if (message->name == "CLASSH") return Value::integer(cls->handle);
  } else if (self.isBlock() && message->name == "EVAL") {
    return evalBlock(self, args);
  }
  return unknownMessage(self, message, args);
}

Value send(const Value& self, std::string_view message, std::initializer_list<Value> list) {
  ArgList a(list);
  Args args = a.args();
  return send(self, intern(message), args);
}

}  // namespace xrt
