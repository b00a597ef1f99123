// Objects and classes: the contract between the evaluator, the error system
// and the class system (runtime/classes).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "xrt/symbol.hpp"

namespace xrt {

// Scope bits of a message.
enum MessageScope : uint8_t {
  SCOPE_EXPORTED = 1, SCOPE_PROTECTED = 2, SCOPE_HIDDEN = 4, SCOPE_CTOR = 8,
  SCOPE_READONLY = 16, SCOPE_SHARED = 32,
};

using NativeMethod = Value (*)(const Value& self, Args& args);

struct Method {
  enum Kind : uint8_t {
    Data,        // instance variable: slot index
    Assign,      // _name: assigns slot index
    ClassData,   // class variable: index into ClassDef::classData
    ClassAssign,
    Native,      // C++ method
    Block,       // inline method: block(Self, args...)
    Function,    // method bound to a function symbol; Self via QSELF()
    Virtual,     // does nothing, returns NIL... well, returns Self? (NIL)
    Delegate,    // reserved for the class system
  };
  Kind kind = Virtual;
  uint8_t scope = SCOPE_EXPORTED;
  int index = 0;
  NativeMethod native = nullptr;
  Value block;
  Symbol* function = nullptr;
  struct ClassDef* owner = nullptr;  // class that declared the message
};

struct ClassDef {
  std::string name;                  // upper case
  Symbol* nameSym = nullptr;
  uint32_t handle = 0;               // __ClassH()
  std::vector<ClassDef*> supers;     // direct superclasses, first wins
  std::unordered_map<Symbol*, Method> messages;
  std::vector<Value> dataInit;       // initial value per instance slot
  std::vector<Value>* classData = nullptr;  // shared class variables
  Method* onError = nullptr;         // handler for unknown messages
  void* ext = nullptr;               // free for the class system
};

// Sends message (a symbol) to self with args; raises the standard errors for
// unknown messages and non-objects. The class system implements it.
Value send(const Value& self, Symbol* message, Args& args);
Value send(const Value& self, std::string_view message, std::initializer_list<Value> args = {});

// A new instance of cls with its slots set to their initial values.
Value instantiate(ClassDef* cls);

// Class registry: by handle (1-based) and by name.
ClassDef* classByHandle(uint32_t handle);
ClassDef* classByName(std::string_view name);
// Registers a new class; the registry owns it.
ClassDef* newClass(std::string_view name);

// Native class definition helpers (used for ERROR, TInterpreter, ...).
int addData(ClassDef* cls, std::string_view name, Value init = Value(), uint8_t scope = SCOPE_EXPORTED);
void addNativeMethod(ClassDef* cls, std::string_view name, NativeMethod fn, uint8_t scope = SCOPE_EXPORTED);

}  // namespace xrt
