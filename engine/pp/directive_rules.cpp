#include "pp/directive_rules.hpp"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "pp/messages.hpp"
#include "pp/ppstate.hpp"
#include "rules/ruleset.hpp"

namespace vx {
namespace {

// The #translate and #command texts compiled so far, by text and the state
// compiling read (the exact and upper switches, the array-prefix flag): a
// directive that rules emit again and again (the class commands' METHOD
// rules) compiles once, and each use gets a copy with its own site. A
// compile that reported anything is not kept, so every use reports again.
class CompiledDirectives {
 public:
  struct Entry {
    RulePtr rule;
    bool flagAfter = false;        // the array-prefix flag the compile left
    unsigned long flagWrites = 0;  // and how often it set it
  };
  const Entry* find(std::string_view text, unsigned mode) {
    if (text.size() > kLongest) return nullptr;
    probe(text, mode);
    auto it = entries_.find(probe_);
    return it == entries_.end() ? nullptr : &it->second;
  }
  void add(std::string_view text, unsigned mode, Entry entry) {
    if (text.size() > kLongest) return;
    if (entries_.size() >= kMost) entries_.clear();
    probe(text, mode);
    entries_.emplace(probe_, std::move(entry));
  }

 private:
  // At most kMost texts of up to kLongest bytes each are kept.
  static constexpr size_t kMost = 1024;
  static constexpr size_t kLongest = 4096;
  void probe(std::string_view text, unsigned mode) { probe_.assign(1, static_cast<char>(mode)).append(text); }
  std::unordered_map<std::string, Entry> entries_;
  std::string probe_;
};

CompiledDirectives& compiledDirectives() {
  static CompiledDirectives cache;
  return cache;
}

// A copy of a kept rule for a new site.
Rule ruleAt(const Rule& kept, const RuleSite& site) {
  Rule rule;
  rule.match = kept.match;
  rule.result = kept.result;
  auto source = std::make_shared<RuleSource>();
  if (kept.source) source->names = kept.source->names;
  source->site = site;
  rule.source = std::move(source);
  return rule;
}

}  // namespace

RulePtr compileDirectiveRule(std::string_view text, bool exact, bool upper) {
  auto& st = ppState();
  const unsigned mode = (exact ? 1u : 0u) | (upper ? 2u : 0u) | (st.bArrayPrefix ? 4u : 0u);
  CompiledDirectives& cache = compiledDirectives();
  if (const CompiledDirectives::Entry* kept = cache.find(text, mode)) {
    if (kept->flagWrites) {
      st.bArrayPrefix = kept->flagAfter;
      st.nArrayPrefixWrites += kept->flagWrites;
    }
    return shareRule(ruleAt(*kept->rule, st.directiveSite));
  }
  const unsigned long reports = reportsMade(), diagnostics = st.nDiagnostics, writes = st.nArrayPrefixWrites;
  std::optional<Rule> rule = compileRule(text, exact, upper, st.directiveSite);
  if (!rule) return nullptr;
  RulePtr shared = shareRule(std::move(*rule));
  if (reportsMade() == reports && st.nDiagnostics == diagnostics)
    cache.add(text, mode, {shared, st.bArrayPrefix, st.nArrayPrefixWrites - writes});
  return shared;
}

}  // namespace vx
