// Class registry, class definition and instances.
#include "xrt/object.hpp"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "classes.hpp"

namespace xrt {
namespace {

// Each ClassDef is owned here through its own heap allocation, so the raw ClassDef pointers held
// in byName, supers, ancestors and castView stay valid when the vectors grow. Handles come from
// positions in classes, so removing or reordering an entry would make existing handles name the
// wrong class.
struct ClassRegistry {
  std::vector<std::unique_ptr<ClassDef>> classes;  // index = handle - 1
  std::unordered_map<std::string, ClassDef*> byName;
  std::vector<std::unique_ptr<ClassDef>> views;    // cast views, not registered
};

ClassRegistry& registry() {
  static ClassRegistry r;
  return r;
}

// Copies the messages, data and class data of the superclasses into cls.
void inherit(ClassDef* cls, std::span<ClassDef* const> supers) {
  // Where each superclass's slots begin in cls, kept by superclass position because the messages
  // are copied in a second loop that needs these offsets.
  std::vector<uint32_t> dataOffset, classDataOffset;
  for (ClassDef* s : supers) {
    cls->supers.push_back(s);
    uint32_t offset = static_cast<uint32_t>(cls->dataInit.size());
    dataOffset.push_back(offset);
    cls->dataInit.insert(cls->dataInit.end(), s->dataInit.begin(), s->dataInit.end());
    // An ancestor reached through two superclasses is listed once, with the offset of its first
    // copy, although the slots of both copies exist. With superclasses A and B of two slots each,
    // both derived from R, cls gets four slots; B is at offset 2 and R stays at offset 0.
    for (const auto& [anc, off] : s->ancestors) {
      bool known = false;
      for (const auto& a : cls->ancestors) known = known || a.first == anc;
      if (!known) cls->ancestors.emplace_back(anc, offset + off);
    }
    classDataOffset.push_back(static_cast<uint32_t>(cls->classData.size()));
    for (size_t i = 0; i < s->classData.size(); ++i) {
      bool shared = s->classDataShared[i] != 0;
      // A shared cell is the same cell in both classes, so a write through one shows in the other.
      // An unshared one starts as a clone of the value the superclass holds now, not of its
      // original initial value.
      cls->classData.push_back(shared ? s->classData[i] : makeCell(classes::cloneInit(s->classData[i]->v)));
      cls->classDataShared.push_back(s->classDataShared[i]);
    }
  }
  cls->sealedSlots = cls->dataInit.size();
  // The first superclass's messages win: insert in order, never replacing.
  for (size_t i = 0; i < supers.size(); ++i) {
    ClassDef* s = supers[i];
    for (Symbol* sym : s->messages.order()) {
      if (cls->messages.find(sym)) continue;
      const Method& m = *s->messages.find(sym);
      Method copy = m;
      // Slot numbers were relative to the superclass and must move with its data: index 1 of a
      // superclass whose data starts at 2 becomes 3. The copy keeps its owner, the class that
      // defined it.
      if (m.kind == Method::Data || m.kind == Method::Assign) copy.index += static_cast<int>(dataOffset[i]);
      if (m.kind == Method::ClassData || m.kind == Method::ClassAssign) copy.index += static_cast<int>(classDataOffset[i]);
      cls->messages.set(sym, std::move(copy));
    }
    if (!cls->hasOnError && s->hasOnError) {
      cls->onError = s->onError;
      cls->hasOnError = true;
    }
  }
  // Super access: the message SUPER and one message per superclass name.
  for (size_t i = 0; i < supers.size(); ++i) {
    // This runs after the copying because set replaces: an inherited SUPER still points at the
    // superclass's own parent and has to be overwritten. Without superclasses nothing is set.
    Method m;
    m.kind = Method::Super;
    m.owner = cls;
    m.target = supers[i];
    cls->messages.set(supers[i]->nameSym, m);
    if (i == 0) {
      m.index = 1;  // SUPER: the first superclass of the running method's class
      cls->messages.set(intern("SUPER"), m);
    }
  }
}

Method baseMethod(ClassDef* cls, Method::Kind kind, uint8_t scope) {
  Method m;
  m.kind = kind;
  m.scope = scope;
  m.owner = cls;
  return m;
}

}  // namespace

// ---- MessageTable ----

Method& MessageTable::set(Symbol* message, Method m) {
  // Replacing a message counts as a change just as adding one does; an erase that finds nothing
  // does not.
  ++changes_;
  if (Method* existing = find(message)) {
    *existing = std::move(m);
    return *existing;
  }
  // At most half of the slots are ever filled, so probing finds a free one. The first message
  // allocates 16 slots and the ninth doubles them to 32. Growth moves the methods, so a Method
  // reference or pointer obtained earlier must not be kept across a set of a new message.
  if ((order_.size() + 1) * 2 > slots_.size()) rebuild(slots_.size() < 16 ? 16 : slots_.size() * 2);
  order_.push_back(message);
  place(message, std::move(m));
  return *find(message);
}

void MessageTable::place(Symbol* message, Method m) {
  // The message must not be in the table yet and one slot must be free, or the probe would add a
  // second entry or never end.
  size_t i = hash(message);
  while (slots_[i].key) i = (i + 1) & mask_;
  slots_[i].key = message;
  slots_[i].method = std::move(m);
}

bool MessageTable::erase(Symbol* message) {
  auto it = std::find(order_.begin(), order_.end(), message);
  if (it == order_.end()) return false;
  ++changes_;
  order_.erase(it);
  // Linear probing: rebuild rather than leave a hole in a probe chain.
  std::vector<Slot> old(std::move(slots_));
  // The capacity stays the same, so mask_ and shift_ still fit the refilled table.
  slots_.assign(old.size(), Slot{});
  for (Slot& s : old)
    if (s.key && s.key != message) place(s.key, std::move(s.method));
  return true;
}

void MessageTable::rebuild(size_t capacity) {
  std::vector<Slot> old(std::move(slots_));
  slots_.assign(capacity, Slot{});
  // The capacity has to be a power of two, because the mask wraps the probe index: 16 slots give
  // mask 15 and, below, shift_ 60.
  mask_ = capacity - 1;
  shift_ = 64;
  for (size_t c = capacity; c > 1; c >>= 1) --shift_;
  for (Slot& s : old)
    if (s.key) place(s.key, std::move(s.method));
}

// ---- registry ----

ClassDef* classByHandle(uint32_t handle) {
  auto& r = registry();
  // Handle 0 and handles past the last class give null, so callers can pass on an unchecked
  // number.
  return (handle >= 1 && handle <= r.classes.size()) ? r.classes[handle - 1].get() : nullptr;
}

ClassDef* classByName(std::string_view name) {
  auto& r = registry();
  auto it = r.byName.find(upper(name));
  return it == r.byName.end() ? nullptr : it->second;
}

size_t classCount() { return registry().classes.size(); }

ClassDef* newClass(std::string_view name) { return newClass(name, {}); }

ClassDef* newClass(std::string_view name, std::span<ClassDef* const> supers) {
  auto& r = registry();
  auto cls = std::make_unique<ClassDef>();
  cls->name = upper(name);
  cls->nameSym = intern(cls->name);
  // Taken before the class is pushed, so the first class gets handle 1 and 0 is left to mean no
  // class.
  cls->handle = static_cast<uint32_t>(r.classes.size() + 1);
  ClassDef* p = cls.get();
  // A class is its own ancestor at offset 0, which makes derivesFrom true for the class itself. It
  // has to be entered before inherit adds the others.
  p->ancestors.emplace_back(p, 0);
  r.classes.push_back(std::move(cls));
  // A second class of the same name takes over the name; the earlier one remains reachable by
  // handle and by its instances.
  r.byName[p->name] = p;
  inherit(p, supers);
  return p;
}

bool derivesFrom(const ClassDef* cls, const ClassDef* ancestor) {
  if (!cls || !ancestor) return false;
  for (const auto& a : cls->ancestors)
    if (a.first == ancestor) return true;
  return false;
}

namespace classes {

// The "seen as cls" view used by super access; made once per class.
ClassDef* castViewOf(ClassDef* cls) {
  // The view gets only the name and handle of cls, not its messages or ancestors; code that needs
  // those follows castOf, as classArg does. Keeping views out of classes leaves the handle
  // numbering alone.
  if (!cls->castView) {
    auto view = std::make_unique<ClassDef>();
    view->name = cls->name;
    view->nameSym = cls->nameSym;
    view->handle = cls->handle;
    view->castOf = cls;
    cls->castView = view.get();
    registry().views.push_back(std::move(view));
  }
  return cls->castView;
}

}  // namespace classes

// ---- definition ----

namespace {
// The read message `name` and the assign message `_name` of one slot.
void addAccessors(ClassDef* cls, std::string_view name, Method get, int index, Method::Kind assignKind) {
  // Both messages share slot, scope and owner and differ only in kind. A data named nX gives NX to
  // read and _NX to assign.
  get.index = index;
  Method set = get;
  set.kind = assignKind;
  std::string key = upper(name);
  cls->messages.set(intern(key), get);
  cls->messages.set(intern("_" + key), set);
}
}  // namespace

int addData(ClassDef* cls, std::string_view name, Value init, uint8_t scope) {
  // The new slot goes at the end, so existing indexes hold. Objects made earlier do not grow, and
  // code reading slots by index must allow for a shorter slot list.
  int index = static_cast<int>(cls->dataInit.size());
  cls->dataInit.push_back(std::move(init));
  cls->sealedSlots = cls->dataInit.size();
  addAccessors(cls, name, baseMethod(cls, Method::Data, scope), index, Method::Assign);
  return index;
}

int addClassData(ClassDef* cls, std::string_view name, Value init, uint8_t scope) {
  int index = static_cast<int>(cls->classData.size());
  cls->classData.push_back(makeCell(std::move(init)));
  // Runs parallel to classData; inherit reads the flag at the same index to decide between sharing
  // and cloning the cell.
  cls->classDataShared.push_back((scope & SCOPE_SHARED) ? 1 : 0);
  addAccessors(cls, name, baseMethod(cls, Method::ClassData, scope), index, Method::ClassAssign);
  return index;
}

void addNativeMethod(ClassDef* cls, std::string_view name, NativeMethod fn, uint8_t scope) {
  Method m = baseMethod(cls, Method::Native, scope);
  m.native = fn;
  // Setting replaces an inherited message of the same name, which is how a subclass overrides a
  // method.
  cls->messages.set(intern(name), std::move(m));
}

void addBlockMethod(ClassDef* cls, std::string_view name, Value block, uint8_t scope) {
  Method m = baseMethod(cls, Method::Block, scope);
  m.block = std::move(block);
  cls->messages.set(intern(name), std::move(m));
}

void addFunctionMethod(ClassDef* cls, std::string_view name, Symbol* function, uint8_t scope) {
  Method m = baseMethod(cls, Method::Function, scope);
  m.function = function;
  cls->messages.set(intern(name), std::move(m));
}

void addVirtualMethod(ClassDef* cls, std::string_view name, uint8_t scope) {
  cls->messages.set(intern(name), baseMethod(cls, Method::Virtual, scope));
}

void setOnError(ClassDef* cls, Method handler) {
  if (!handler.owner) handler.owner = cls;
  cls->onError = std::move(handler);
  cls->hasOnError = true;
}

bool removeMessage(ClassDef* cls, std::string_view name) {
  // Looks the symbol up without creating it; a name that has no symbol cannot be in the table.
  Symbol* s = findSymbol(name);
  return s && cls->messages.erase(s);
}

// ---- instances ----

Value instantiate(ClassDef* cls) {
  auto o = make<ObjectData>(cls);
  // The slots start as a copy of the class's initial values. Arrays and objects among them are
  // then cloned, since otherwise all instances would change one common array.
  o->slots = cls->dataInit;
  for (Value& v : o->slots)
    if (v.isArray() || v.isObject()) v = classes::cloneInit(v);
  return Value::object(o);
}

}  // namespace xrt
