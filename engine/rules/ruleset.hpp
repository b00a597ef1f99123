// Built-in rule sets: the hand-over point between the rule sets, written as
// directive text in engine/rulesets/, and the rule tables that load them.
//
// A set is laid out once per process (on first use) as entries whose keys
// are read from their texts; each entry's rule is compiled, with
// compileRule() or compileDefine() below, the first time a table reads it,
// and is then shared by every table holding the entry. A process that never
// meets a statement of some key never compiles the rules of that key.
#pragma once

#include <atomic>
#include <mutex>
#include <string_view>
#include <vector>

#include "rules/prefilter.hpp"
#include "rules/rule.hpp"

namespace vx {

// One entry of a built-in set: its key at once, its rule and filter on the
// first read (safe from any thread; the rule object never changes after).
// An entry may be compiled in the middle of a match: compiling it leaves the
// tokenizer's array-prefix flag (and its write count) as it found them.
class BuiltinEntry {
 public:
  // Builds the rule of position (the set's own numbering of its texts).
  using Builder = Rule (*)(size_t position);

  void define(std::string key, Builder build, size_t position) {
    key_ = std::move(key);
    build_ = build;
    position_ = position;
  }
  const std::string& key() const { return key_; }
  const RulePtr& rule() const {
    if (!ready_.load(std::memory_order_acquire)) compile();
    return rule_;
  }
  const RuleFilter& filter() const {
    if (!ready_.load(std::memory_order_acquire)) compile();
    return filter_;
  }
  // The array-prefix flag as compiling the entry's text sets it.
  bool arrayPrefixAfter() const {
    if (!ready_.load(std::memory_order_acquire)) compile();
    return arrayPrefixAfter_;
  }

 private:
  void compile() const;
  std::string key_;
  Builder build_ = nullptr;
  size_t position_ = 0;
  mutable std::once_flag once_;
  mutable std::atomic<bool> ready_{false};
  mutable RulePtr rule_;
  mutable RuleFilter filter_;
  mutable bool arrayPrefixAfter_ = false;
};

// A built-in set as the tables load it.
struct BuiltinSet {
  std::vector<BuiltinEntry> defines;
  std::vector<BuiltinEntry> translates;
  std::vector<BuiltinEntry> commands;
};

// A built-in set with every entry compiled: the same rule objects the
// tables read.
struct RuleSet {
  std::vector<RulePtr> defines;
  std::vector<RulePtr> translates;
  std::vector<RulePtr> commands;
};

// Defined in engine/rulesets/.
const BuiltinSet& standardBuiltins();
const BuiltinSet& runtimeBuiltins();
const BuiltinSet& classBuiltins();
const BuiltinSet& fiveWinBuiltins();

const RuleSet& standardRuleSet();  // 41 defines, 238 commands
const RuleSet& runtimeRuleSet();   // 11 translates, 56 commands
const RuleSet& classRuleSet();     // 47 defines, 21 translates, 67 commands
const RuleSet& fiveWinRuleSet();   // 311 defines, 4 translates, 131 commands

// Every entry of set compiled, in order.
RuleSet compileBuiltinSet(const BuiltinSet& set);

// Compiles the text of one #command / #translate directive (the text after
// the directive word). Returns the rule, or nothing after a reported pattern
// error; throws xrt::Break when the compile is abandoned.
// site: where the directive was met (kept as the rule's provenance).
std::optional<Rule> compileRule(std::string_view text, bool exact, bool upper = true, RuleSite site = {});

// The key compileRule gives the rule of text.
std::string ruleKey(std::string_view text, bool upper = true);

// Builds the entry pair of a #define from the text after "#define".
// *name receives the define's name (empty when the text holds none).
Rule compileDefine(std::string_view text, std::string* name = nullptr, RuleSite site = {});

// The key (the name) compileDefine gives the define of text.
std::string defineKey(std::string_view text);

}  // namespace vx
