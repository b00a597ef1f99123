// Copies of initial values and objects.
#include <unordered_map>

#include "classes.hpp"

namespace xrt::classes {
namespace {

// Deep copy of an array; shared sub-arrays (and cycles) stay shared in the copy.
Value cloneArray(const Value& a, std::unordered_map<const ArrayData*, Value>& done) {
  auto it = done.find(&a.arr());
  if (it != done.end()) return it->second;
  Value copy = Value::newArray(0);
  done.emplace(&a.arr(), copy);
  const std::vector<Value>& src = a.items();
  std::vector<Value>& dst = copy.mutableItems();
  dst.reserve(src.size());
  for (size_t i = 0; i < src.size(); ++i) {
    const Value& item = src[i];
    dst.push_back(item.isArray() ? cloneArray(item, done) : item);
  }
  return copy;
}

}  // namespace

Value cloneObject(const Value& obj) {
  const ObjectData& o = obj.obj();
  auto copy = make<ObjectData>(o.cls);
  copy->slots = o.slots;
  return Value::object(copy);
}

Value cloneInit(const Value& v) {
  if (v.isArray()) {
    std::unordered_map<const ArrayData*, Value> done;
    return cloneArray(v, done);
  }
  if (v.isObject()) return cloneObject(v);
  return v;
}

}  // namespace xrt::classes
