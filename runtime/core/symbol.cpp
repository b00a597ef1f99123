#include "xrt/symbol.hpp"

#include <deque>
#include <memory>
#include <unordered_map>

namespace xrt {
namespace {

struct SymbolTable {
  std::deque<Symbol> symbols;  // stable addresses
  std::unordered_map<std::string, Symbol*> byName;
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
  auto& t = table();
  auto it = t.byName.find(upper(name));
  return it == t.byName.end() ? nullptr : it->second;
}

Symbol* intern(std::string_view name) {
  auto& t = table();
  std::string key = upper(name);
  auto it = t.byName.find(key);
  if (it != t.byName.end()) return it->second;
  Symbol& s = t.symbols.emplace_back();
  s.name = key;
  s.index = static_cast<uint32_t>(t.symbols.size() - 1);
  t.byName.emplace(std::move(key), &s);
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
