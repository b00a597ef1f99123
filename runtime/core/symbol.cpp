#include "xrt/symbol.hpp"

#include <bit>
#include <cstdint>
#include <deque>
#include <vector>

namespace xrt {
namespace {

// A name in upper case with its hash, made in one pass; held in buffer when
// it fits, else in spill.
struct UpperName {
  std::string_view text;
  uint32_t hash;
};

UpperName upperName(std::string_view name, char (&buffer)[64], std::string& spill) {
  char* out = buffer;
  if (name.size() > sizeof buffer) {
    spill.resize(name.size());
    out = spill.data();
  }
  uint32_t h = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const char u = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    out[i] = u;
    h = (h ^ static_cast<unsigned char>(u)) * 16777619u;
  }
  return {{out, name.size()}, h};
}

// The symbols in entry order (stable addresses) and an open-addressing
// table of them by name: a power of two in size, at most half full, sized
// for the registered functions from the start.
struct SymbolTable {
  std::deque<Symbol> symbols;
  std::vector<Symbol*> slots = std::vector<Symbol*>(2048);

  size_t slotOf(uint32_t hash) const { return (hash * 0x9E3779B9u) >> (32 - std::countr_zero(slots.size())); }

  // The slot holding name, or the free slot where it belongs.
  Symbol*& slot(const UpperName& name) {
    const size_t mask = slots.size() - 1;
    for (size_t i = slotOf(name.hash);; i = (i + 1) & mask) {
      Symbol*& s = slots[i];
      if (!s || (s->hash == name.hash && s->name == name.text)) return s;
    }
  }

  Symbol* enter(const UpperName& name) {
    if ((symbols.size() + 1) * 2 > slots.size()) grow();
    Symbol*& free = slot(name);
    Symbol& s = symbols.emplace_back();
    s.name = name.text;
    s.hash = name.hash;
    s.index = static_cast<uint32_t>(symbols.size() - 1);
    free = &s;
    return &s;
  }

  void grow() {
    std::vector<Symbol*> old(slots.size() * 2);
    old.swap(slots);
    const size_t mask = slots.size() - 1;
    for (Symbol* s : old) {
      if (!s) continue;
      size_t i = slotOf(s->hash);
      while (slots[i]) i = (i + 1) & mask;
      slots[i] = s;
    }
  }
};

SymbolTable& table() {
  static SymbolTable t;
  return t;
}

}  // namespace

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

Symbol* findSymbol(std::string_view name) {
  char buffer[64];
  std::string spill;
  return table().slot(upperName(name, buffer, spill));
}

Symbol* intern(std::string_view name) {
  auto& t = table();
  char buffer[64];
  std::string spill;
  const UpperName upper = upperName(name, buffer, spill);
  if (Symbol* s = t.slot(upper)) return s;
  return t.enter(upper);
}

size_t symbolCount() { return table().symbols.size(); }

Symbol* symbolAt(size_t index) {
  auto& t = table();
  return index < t.symbols.size() ? &t.symbols[index] : nullptr;
}

void registerFunction(std::string_view name, NativeFn fn) { intern(name)->fn = fn; }

const Value& Args::nilValue() {
  static const Value nil;
  return nil;
}

void Args::assignRef(int i, Value v) const {
  if (i >= 0 && i < count_ && base_[i].isRef()) base_[i].cell().v = std::move(v);
}

Value Args::toArray() const {
  std::vector<Value> items;
  items.reserve(count_);
  for (int i = 0; i < count_; ++i) items.push_back(base_[i].deref());
  return Value::array(std::move(items));
}

}  // namespace xrt
