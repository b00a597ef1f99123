// Array functions: creation, growth, insertion and deletion, filling,
// scanning, evaluation, copying and cloning.
#include <unordered_map>

#include "array_order.hpp"
#include "xrt/error.hpp"
#include "xrt/limits.hpp"
#include "xrt/object.hpp"
#include "xrt/settings.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

// More elements than the limit in one array are refused.
int64_t maxElements() { return limits().arrayLength; }

[[noreturn]] void dimensionError(Args& args) {
  ErrorInfo e;
  e.genCode = EG_BOUND;
  e.subCode = 1131;
  e.operation = "array dimension";
  e.args = args.toArray();
  raiseNoRecovery(std::move(e));
}

Value makeDimensions(Args& args, int level) {
  int64_t n = args[level].toInt();
  Value a = Value::newArray(static_cast<size_t>(n));
  if (level + 1 < args.count()) {
    for (Value& item : a.mutableItems()) item = makeDimensions(args, level + 1);
  }
  return a;
}

// What the array functions work on: an array's elements, or an object's
// instance data (a superclass view is no array). An object keeps at least
// the slots its class gives it.
struct Elements {
  const Value* owner = nullptr;
  size_t minimum = 0;
  explicit operator bool() const { return owner != nullptr; }
  const std::vector<Value>& read() const { return owner->isArray() ? owner->items() : owner->obj().slots; }
  std::vector<Value>& write() const { return owner->isArray() ? owner->mutableItems() : owner->obj().slots; }
};

Elements elementsOf(const Value& v) {
  Elements e;
  if (v.isArray()) {
    e.owner = &v;
  } else if (v.isObject() && !v.obj().cls->castOf) {
    e.owner = &v;
    e.minimum = v.obj().cls->dataInit.size();
  }
  return e;
}

// 1-based position argument: its value, or def when it is not a number.
int64_t position(const Value& v, int64_t def) { return v.isNumber() ? v.toInt() : def; }

Value cloneArray(const Value& src, std::unordered_map<const HeapObj*, Value>& done) {
  auto found = done.find(src.heap());
  if (found != done.end()) return found->second;
  Value copy = Value::newArray(src.items().size());
  done.emplace(src.heap(), copy);
  const std::vector<Value>& from = src.items();
  for (size_t i = 0; i < from.size() && i < copy.items().size(); ++i) {
    const Value& item = from[i];
    copy.mutableItems()[i] = item.isArray() ? cloneArray(item, done) : item;
  }
  return copy;
}

}  // namespace

XRT_FUNC(ARRAY) {
  if (args.count() == 0) return {};
  int64_t total = 1;
  for (int i = 0; i < args.count(); ++i) {
    if (!args[i].isNumber()) return {};
    int64_t n = args[i].toInt();
    if (n < 0) dimensionError(args);
    if (n > 0) total = total > maxElements() / n ? maxElements() + 1 : total * n;
    if (total > maxElements()) dimensionError(args);
  }
  return makeDimensions(args, 0);
}

XRT_FUNC(AADD) {
  Elements e = elementsOf(args[0]);
  if (!e) return argError(1123, "AADD", args.toArray());
  std::vector<Value>& items = e.write();
  if (static_cast<int64_t>(items.size()) >= maxElements()) dimensionError(args);
  items.push_back(args[1]);
  return args[1];
}

XRT_FUNC(ASIZE) {
  Elements e = elementsOf(args[0]);
  if (!e || !args[1].isNumber()) return argError(2023, "ASIZE", args.toArray());
  int64_t n = args[1].toInt();
  if (n < static_cast<int64_t>(e.minimum)) n = static_cast<int64_t>(e.minimum);
  if (n > maxElements()) dimensionError(args);
  e.write().resize(static_cast<size_t>(n));
  return args[0];
}

XRT_FUNC(AINS) {
  Elements e = elementsOf(args[0]);
  if (!e) return {};
  std::vector<Value>& items = e.write();
  int64_t pos = position(args[1], 1);
  if (pos == 0) pos = 1;
  if (pos >= 1 && pos <= static_cast<int64_t>(items.size())) {
    for (size_t i = items.size() - 1; i > static_cast<size_t>(pos - 1); --i) items[i] = std::move(items[i - 1]);
    items[static_cast<size_t>(pos - 1)] = Value();
  }
  return args[0];
}

XRT_FUNC(ADEL) {
  Elements e = elementsOf(args[0]);
  if (!e) return {};
  std::vector<Value>& items = e.write();
  int64_t pos = position(args[1], 1);
  if (pos == 0) pos = 1;
  if (pos >= 1 && pos <= static_cast<int64_t>(items.size())) {
    for (size_t i = static_cast<size_t>(pos - 1); i + 1 < items.size(); ++i) items[i] = std::move(items[i + 1]);
    items.back() = Value();
  }
  return args[0];
}

XRT_FUNC(AFILL) {
  Elements e = elementsOf(args[0]);
  if (!e) return argError(6004, "AFILL", args.toArray());
  std::vector<Value>& items = e.write();
  int64_t len = static_cast<int64_t>(items.size());
  int64_t start = position(args[2], 1);
  if (start < 1) start = 1;
  int64_t count = args[3].isNumber() ? args[3].toInt() : len - start + 1;
  if (count > len - start + 1) count = len - start + 1;
  for (int64_t i = start - 1; count > 0 && i < static_cast<int64_t>(items.size()); ++i, --count)
    items[static_cast<size_t>(i)] = args[1];
  return args[0];
}

XRT_FUNC(ASCAN) {
  Value array = args[0];
  Elements e = elementsOf(array);
  if (!e) return Value::integer(0);
  Value value = args[1];
  int64_t len = static_cast<int64_t>(e.read().size());
  int64_t start = position(args[2], 1);
  if (start < 1) start = 1;
  int64_t count = args[3].isNumber() ? args[3].toInt() : len - start + 1;
  if (start > len || count <= 0) return Value::integer(0);
  int64_t end = count > len - start + 1 ? len : start - 1 + count;
  if (!value.isBlock()) {
    // No code runs: the elements stay as they are while they are compared.
    const int64_t at = arrayorder::scanFor(e.read(), start - 1, end, value, settings().exact);
    return Value::integer(at + 1);
  }
  // value, held here, keeps the block alive while it runs.
  BlockRunner block(value.blk());
  for (int64_t i = start - 1; i < end; ++i) {
    const std::vector<Value>& items = e.read();
    if (i >= static_cast<int64_t>(items.size())) break;
    Value pair[2] = {items[static_cast<size_t>(i)], Value::integer(i + 1)};
    Args ab(pair, 2);
    Value hit = block.run(ab);
    if (hit.isLogical() && hit.asLogical()) return Value::integer(i + 1);
  }
  return Value::integer(0);
}

XRT_FUNC(AEVAL) {
  Value array = args[0];
  Elements e = elementsOf(array);
  if (!e || !args[1].isBlock()) return argError(2017, "AEVAL", args.toArray());
  // Held here while it runs: the block stays alive whatever it assigns.
  Value block = args[1];
  BlockRunner b(block.blk());
  // The vector stays where it is (array holds its owner); its length is
  // read again for every element, which the block may change.
  const std::vector<Value>& items = e.read();
  int64_t len = static_cast<int64_t>(items.size());
  int64_t start = position(args[2], 1);
  if (start < 1) start = 1;
  int64_t count = args[3].isNumber() ? args[3].toInt() : len - start + 1;
  for (int64_t i = start - 1; count > 0; ++i, --count) {
    if (i >= static_cast<int64_t>(items.size())) break;
    Value pair[2] = {items[static_cast<size_t>(i)], Value::integer(i + 1)};
    Args ab(pair, 2);
    b.run(ab);
  }
  return array;
}

// ACOPY(source, target [, start [, count [, targetStart]]]): returns target.
XRT_FUNC(ACOPY) {
  Elements source = elementsOf(args[0]), target = elementsOf(args[1]);
  if (!source || !target) return {};
  const std::vector<Value>& from = source.read();
  std::vector<Value>& to = target.write();
  int64_t start = position(args[2], 1);
  if (start < 1) start = 1;
  int64_t srcLen = static_cast<int64_t>(from.size());
  int64_t count = args[3].isNumber() ? args[3].toInt() : srcLen - start + 1;
  int64_t dest = position(args[4], 1);
  if (dest < 1) dest = 1;
  if (start > srcLen || count <= 0 || dest > static_cast<int64_t>(to.size())) return args[1];
  int64_t room = static_cast<int64_t>(to.size()) - dest + 1;
  if (count > srcLen - start + 1) count = srcLen - start + 1;
  if (count > room) count = room;
  // Through a copy, so that copying within one array never reads what it
  // has just written.
  std::vector<Value> slice(from.begin() + (start - 1), from.begin() + (start - 1 + count));
  for (int64_t k = 0; k < count; ++k) to[static_cast<size_t>(dest - 1 + k)] = std::move(slice[static_cast<size_t>(k)]);
  return args[1];
}

XRT_FUNC(ACLONE) {
  if (!args[0].isArray()) return {};
  std::unordered_map<const HeapObj*, Value> done;
  return cloneArray(args[0], done);
}

XRT_FUNC(ATAIL) {
  Elements e = elementsOf(args[0]);
  if (!e || e.read().empty()) return {};
  return e.read().back();
}

}  // namespace xrt
