// SET KEY: the blocks that wait states run for a key (SETKEY and the
// HB_SETKEY* functions).
#include <map>

#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

struct KeyAction {
  Value block;
  Value condition;  // NIL or a block of the key: the action runs when it gives .T.
};

struct SetKeys {
  std::map<int64_t, KeyAction> actions;
};

SetKeys& setKeys() {
  static SetKeys k;
  return k;
}

// Sets (a block) or removes (anything else) the action of a key.
void assign(int64_t key, const Value& block, const Value& condition) {
  auto& actions = setKeys().actions;
  if (block.isBlock()) actions[key] = {block, condition.isBlock() ? condition : Value()};
  else actions.erase(key);
}

Value blockOf(int64_t key) {
  auto& actions = setKeys().actions;
  auto it = actions.find(key);
  return it == actions.end() ? Value() : it->second.block;
}

}  // namespace

// SETKEY(nKey, [bAction], [bCondition]): the action before; a second
// argument that is not a block removes it.
XRT_FUNC(SETKEY) {
  if (!args[0].isNumber()) return {};
  int64_t key = args[0].toInt();
  Value old = blockOf(key);
  if (args.count() >= 2) assign(key, args[1], args[2]);
  return old;
}

// HB_SETKEYARRAY(aKeys, [bAction], [bCondition])
XRT_FUNC(HB_SETKEYARRAY) {
  if (args[0].isArray()) {
    Value keys = args[0];
    for (const Value& k : keys.items())
      if (k.isNumber()) assign(k.toInt(), args[1], args[2]);
  }
  return {};
}

// HB_SETKEYGET(nKey, [@bCondition]): the action, and its condition through
// the reference.
XRT_FUNC(HB_SETKEYGET) {
  if (!args[0].isNumber()) return {};
  auto& actions = setKeys().actions;
  auto it = actions.find(args[0].toInt());
  if (it == actions.end()) {
    args.assignRef(1, Value());
    return {};
  }
  args.assignRef(1, it->second.condition);
  return it->second.block;
}

// HB_SETKEYSAVE([aNew]): every action as { {nKey, bAction, bCondition} ... };
// an argument replaces them all (NIL removes them).
XRT_FUNC(HB_SETKEYSAVE) {
  auto& actions = setKeys().actions;
  std::vector<Value> saved;
  saved.reserve(actions.size());
  for (auto& [key, a] : actions)
    saved.push_back(Value::array(std::vector<Value>{Value::integer(key), a.block, a.condition}));
  if (args.count() >= 1) {
    Value next = args[0];
    actions.clear();
    if (next.isArray())
      for (const Value& e : next.items())
        if (e.isArray() && e.items().size() >= 2 && e.items()[0].isNumber())
          assign(e.items()[0].toInt(), e.items()[1], e.items().size() >= 3 ? e.items()[2] : Value());
  }
  return Value::array(std::move(saved));
}

// HB_SETKEYCHECK(nKey, [p1], [p2], [p3]): runs the key's action with the
// three values; .T. when it ran.
XRT_FUNC(HB_SETKEYCHECK) {
  if (!args[0].isNumber()) return Value::logical(false);
  auto& actions = setKeys().actions;
  auto it = actions.find(args[0].toInt());
  if (it == actions.end()) return Value::logical(false);
  KeyAction a = it->second;  // the action may change the table
  if (a.condition.isBlock()) {
    Value ok = evalBlock(a.condition, {args[0]});
    if (!ok.isLogical() || !ok.asLogical()) return Value::logical(false);
  }
  evalBlock(a.block, {args[1], args[2], args[3]});
  return Value::logical(true);
}

}  // namespace xrt
