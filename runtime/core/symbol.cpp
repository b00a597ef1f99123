#include "xrt/symbol.hpp"

#include <deque>
#include <memory>
#include <unordered_map>

namespace xrt {
namespace {

// Names are looked up by view: the keys view the names held by the symbols
// (stable addresses), so entering a name copies it once.
struct SymbolTable {
  SymbolTable() { byName.reserve(2048); }  // the registered functions, without rehashing
  std::deque<Symbol> symbols;  // stable addresses
  std::unordered_map<std::string_view, Symbol*> byName;
};

SymbolTable& table() {
  static SymbolTable t;
  return t;
}

// name in upper case, in buffer when it fits, else in spill.
std::string_view upperView(std::string_view name, char (&buffer)[64], std::string& spill) {
  char* out = buffer;
  if (name.size() > sizeof buffer) {
    spill.resize(name.size());
    out = spill.data();
  }
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    out[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return {out, name.size()};
}

}  // namespace

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

Symbol* findSymbol(std::string_view name) {
  auto& t = table();
  char buffer[64];
  std::string spill;
  auto it = t.byName.find(upperView(name, buffer, spill));
  return it == t.byName.end() ? nullptr : it->second;
}

Symbol* intern(std::string_view name) {
  auto& t = table();
  char buffer[64];
  std::string spill;
  const std::string_view key = upperView(name, buffer, spill);
  auto it = t.byName.find(key);
  if (it != t.byName.end()) return it->second;
  Symbol& s = t.symbols.emplace_back();
  s.name = key;
  s.index = static_cast<uint32_t>(t.symbols.size() - 1);
  t.byName.emplace(s.name, &s);
  return &s;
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
