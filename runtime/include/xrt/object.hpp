// Objects and classes: the contract between the evaluator, the error system
// and the class system (runtime/classes).
//
// A class holds one flat message table: inherited messages are copied into
// it when the class is made (the first superclass winning), so a send is one
// hash probe keyed by the message symbol. Instance data live in the object's
// slots; the data of each superclass occupy a contiguous run of slots at a
// fixed offset (see ClassDef::ancestors).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {

// Scope and kind bits of a message, as scripts write them.
enum MessageScope : uint8_t {
  SCOPE_EXPORTED = 1, SCOPE_PROTECTED = 2, SCOPE_HIDDEN = 4, SCOPE_CTOR = 8,
  SCOPE_READONLY = 16, SCOPE_SHARED = 32, SCOPE_CLASS = 64, SCOPE_SUPER = 128,
};

// Message kinds of __CLSADDMSG.
enum MessageType : int {
  MSG_METHOD = 0, MSG_DATA = 1, MSG_CLASSDATA = 2, MSG_INLINE = 3, MSG_VIRTUAL = 4,
  MSG_SUPER = 5, MSG_ONERROR = 6, MSG_CLSMTHD = 7,
};

using NativeMethod = Value (*)(const Value& self, Args& args);

struct ClassDef;

struct Method {
  enum Kind : uint8_t {
    Data,         // instance variable: slot index
    Assign,       // _name: assigns slot index
    ClassData,    // class variable: index into ClassDef::classData
    ClassAssign,
    Native,       // C++ method
    Block,        // inline method: block(Self, args...)
    Function,     // method bound to a function symbol; Self via QSELF()
    Virtual,      // declared, does nothing, answers NIL
    Super,        // answers Self seen as the superclass `target` (index 1:
                  // SUPER, relative to the running method's class)
  };
  Kind kind = Virtual;
  uint8_t scope = SCOPE_EXPORTED;
  int index = 0;
  NativeMethod native = nullptr;
  Value block;
  Symbol* function = nullptr;
  ClassDef* owner = nullptr;   // class that declared the message
  ClassDef* target = nullptr;  // Super: the superclass
};

// Message symbol -> method: open addressing with the methods stored in the
// probe array itself, so that a lookup touches one cache line in the common
// case; names are also kept in insertion order for listing.
class MessageTable {
 public:
  MessageTable() : slots_(1) {}

  Method* find(Symbol* message) {
    for (size_t i = hash(message); ; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.key == message) return &s.method;
      if (!s.key) return nullptr;
    }
  }
  const Method* find(Symbol* message) const { return const_cast<MessageTable*>(this)->find(message); }
  // Inserts or replaces; a replaced message keeps its position. Pointers
  // from find() stay valid until the next set() or erase().
  Method& set(Symbol* message, Method m);
  bool erase(Symbol* message);
  size_t size() const { return order_.size(); }
  // Message symbols in insertion order.
  const std::vector<Symbol*>& order() const { return order_; }
  // Counts the changes to every message table: a lookup remembered together
  // with this count stays right while the count stays the same.
  static uint64_t changes() { return changes_; }

 private:
  static inline uint64_t changes_ = 0;
  struct Slot {
    Symbol* key = nullptr;
    Method method;
  };
  // Fibonacci hashing: the top bits of the product index the array.
  size_t hash(Symbol* s) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(s) * 0x9E3779B97F4A7C15ULL) >> shift_) & mask_;
  }
  void place(Symbol* message, Method m);
  void rebuild(size_t capacity);
  std::vector<Slot> slots_;  // size is a power of two, at most half full
  size_t mask_ = 0;
  unsigned shift_ = 63;  // 64 - log2(size), kept below 64 for a size of 1
  std::vector<Symbol*> order_;
};

struct ClassDef {
  std::string name;                  // upper case
  Symbol* nameSym = nullptr;
  uint32_t handle = 0;               // __ClassH()
  std::vector<ClassDef*> supers;     // direct superclasses, first wins
  // This class and every ancestor, with the slot offset of its data in an
  // instance of this class (this class first, offset 0).
  std::vector<std::pair<ClassDef*, uint32_t>> ancestors;
  MessageTable messages;             // own and inherited messages
  std::vector<Value> dataInit;       // initial value per instance slot
  // Slots that messages or native code may index: __CLS_DECDATA removes
  // only slots above this count (those __CLS_INCDATA added).
  size_t sealedSlots = 0;
  std::vector<Rc<VarCell>> classData;  // class variables (shared cells when SHARED)
  std::vector<uint8_t> classDataShared;
  Method onError;                    // handler for unknown messages
  bool hasOnError = false;
  bool created = false;              // TClass:Create() was sent
  ClassDef* castView = nullptr;      // "seen as this class" view, made on demand
  ClassDef* castOf = nullptr;        // set on a view: the class it stands for
  void* ext = nullptr;               // free for the class system
};

// ---- sending ----

// What a send site found for the class it last saw.
struct SendCache {
  const ClassDef* cls = nullptr;
  uint64_t changes = 0;
  const Method* method = nullptr;
};

// cls->messages.find(message), remembered in cache.
inline const Method* findMethod(ClassDef* cls, Symbol* message, SendCache& cache) {
  if (cache.cls == cls && cache.changes == MessageTable::changes()) return cache.method;
  const Method* m = cls->messages.find(message);
  cache = {cls, MessageTable::changes(), m};
  return m;
}

// Sends message (a symbol) to self with args; raises the standard errors for
// unknown messages and non-objects.
Value send(const Value& self, Symbol* message, Args& args);
Value send(const Value& self, std::string_view message, std::initializer_list<Value> args = {});
// send() from a site that remembers its lookup.
Value send(const Value& self, Symbol* message, Args& args, SendCache& cache);

// The slot of an exported instance variable that message (of the given kind,
// Method::Data or Method::Assign) reaches on self; nullptr when send() must
// decide (another kind, a scope to check, an instance still to grow). Compiled code reads and assigns such a
// slot directly: what send() does for it, without the call.
inline Value* exportedSlot(const Value& self, Symbol* message, uint8_t kind, SendCache& cache) {
  if (!self.isObject()) return nullptr;
  ObjectData& o = self.obj();
  const Method* m = findMethod(o.cls, message, cache);
  if (!m || m->kind != kind || (m->scope & (SCOPE_PROTECTED | SCOPE_HIDDEN | SCOPE_READONLY))) return nullptr;
  auto i = static_cast<size_t>(m->index);
  return i < o.slots.size() ? &o.slots[i] : nullptr;
}

// The inline method (a block, exported) that message reaches on self, which
// a send would run without further checks; nullptr when send() must decide.
inline const Method* exportedBlockMethod(const Value& self, Symbol* message, SendCache& cache) {
  if (!self.isObject()) return nullptr;
  const Method* m = findMethod(self.obj().cls, message, cache);
  if (!m || m->kind != Method::Block || (m->scope & (SCOPE_PROTECTED | SCOPE_HIDDEN | SCOPE_READONLY))) return nullptr;
  return m;
}

// ---- running methods ----

// A method being executed: what QSELF(), __GETMESSAGE(), __SENDER() and the
// scope checks see. It lives in the frame of the send that runs it; the
// running methods form a list from the newest down.
struct ActiveMethod {
  Value self;  // a copy: the method may drop the receiver's last other reference
  Symbol* message = nullptr;
  ClassDef* cls = nullptr;         // the class that declared the running method
  ActiveMethod* caller = nullptr;  // the method running below this one
};

// Module state of the class system: the newest running method (nullptr
// outside methods).
struct MethodContext {
  ActiveMethod* top = nullptr;
  static MethodContext current;
};

// What every send does around the method it runs, for the method's
// lifetime: runaway recursion through methods ends in BASE/1301 before the
// machine stack does, and the method is the running one (exception safe).
class RunningMethod {
 public:
  RunningMethod(const Value& self, Symbol* message, ClassDef* cls)
      : entry_{checked(self, message), message, cls, MethodContext::current.top} {
    MethodContext::current.top = &entry_;
  }
  ~RunningMethod() { MethodContext::current.top = entry_.caller; }
  RunningMethod(const RunningMethod&) = delete;
  RunningMethod& operator=(const RunningMethod&) = delete;

 private:
  static const Value& checked(const Value& self, Symbol* message) {
    MachineStack::check(message ? std::string_view(message->name) : std::string_view());
    return self;
  }
  ActiveMethod entry_;
};

// The object whose method is running (QSELF()), NIL outside methods; the
// message that started it (__GETMESSAGE()); the object that sent it
// (__SENDER()).
Value currentSelf();
Symbol* currentMessage();
Value currentSender();

// ---- classes ----

// A new instance of cls with its slots set to their initial values (arrays
// and objects among them cloned).
Value instantiate(ClassDef* cls);

// Class registry: by handle (1-based) and by name (the newest of that name).
ClassDef* classByHandle(uint32_t handle);
ClassDef* classByName(std::string_view name);
size_t classCount();
// Registers a new class; the registry owns it. With superclasses, their
// messages, data and class data are inherited (the first superclass's
// messages win over later ones').
ClassDef* newClass(std::string_view name);
ClassDef* newClass(std::string_view name, std::span<ClassDef* const> supers);

// True when ancestor is cls or one of its superclasses, at any depth.
bool derivesFrom(const ClassDef* cls, const ClassDef* ancestor);

// ---- native class definition (ERROR, TInterpreter, TClass, ...) ----
// Adding a message that exists replaces it. A native class:
//   ClassDef* c = newClass("TCOUNTER");
//   int nTotal = addData(c, "NTOTAL", Value::integer(0));  // slot index
//   addNativeMethod(c, "RESET", [](const Value& self, Args&) {
//     self.obj().slots[0] = Value::integer(0);
//     return self;
//   });
//   Value o = instantiate(c);  // send(o, "RESET"), send(o, "NTOTAL") ...

// Adds an instance variable NAME and its assign message _NAME; returns its
// slot index.
int addData(ClassDef* cls, std::string_view name, Value init = Value(), uint8_t scope = SCOPE_EXPORTED);
// Adds a class variable and its assign message; returns its index.
int addClassData(ClassDef* cls, std::string_view name, Value init = Value(), uint8_t scope = SCOPE_EXPORTED);
void addNativeMethod(ClassDef* cls, std::string_view name, NativeMethod fn, uint8_t scope = SCOPE_EXPORTED);
// An inline method: block receives Self then the message's arguments.
void addBlockMethod(ClassDef* cls, std::string_view name, Value block, uint8_t scope = SCOPE_EXPORTED);
// A method bound to a function: it gets the message's arguments, Self by QSELF().
void addFunctionMethod(ClassDef* cls, std::string_view name, Symbol* function, uint8_t scope = SCOPE_EXPORTED);
void addVirtualMethod(ClassDef* cls, std::string_view name, uint8_t scope = SCOPE_EXPORTED);
// The handler of unknown messages (a Native, Block or Function method).
void setOnError(ClassDef* cls, Method handler);
// Removes a message; false when the class has none of that name.
bool removeMessage(ClassDef* cls, std::string_view name);

}  // namespace xrt
