#include <stdexcept>

#include "pp/ppstate.hpp"
#include "rules/ruleset.hpp"

namespace vx {
namespace {

// The tokenizer's array-prefix state, put back when the scope ends.
struct ArrayPrefixKept {
  PreprocessorState& st = ppState();
  const bool flag = st.bArrayPrefix;
  const unsigned long writes = st.nArrayPrefixWrites;
  ~ArrayPrefixKept() {
    st.bArrayPrefix = flag;
    st.nArrayPrefixWrites = writes;
  }
};

}  // namespace

void BuiltinEntry::compile() const {
  std::call_once(once_, [this] {
    ArrayPrefixKept kept;
    Rule rule = build_(position_);
    arrayPrefixAfter_ = ppState().bArrayPrefix;
    // The tables filed the entry under key_: a rule under another key could
    // never be found there.
    if (rule.match.key != key_)
      throw std::logic_error("built-in rule " + std::to_string(position_) + " compiles to key '" + rule.match.key +
                             "', laid out as '" + key_ + "'");
    filter_ = ruleFilter(rule);
    rule_ = shareRule(std::move(rule));
    ready_.store(true, std::memory_order_release);
  });
}

RuleSet compileBuiltinSet(const BuiltinSet& set) {
  RuleSet out;
  auto take = [](const std::vector<BuiltinEntry>& from, std::vector<RulePtr>& to) {
    to.reserve(from.size());
    for (const BuiltinEntry& e : from) to.push_back(e.rule());
  };
  take(set.defines, out.defines);
  take(set.translates, out.translates);
  take(set.commands, out.commands);
  return out;
}

}  // namespace vx
