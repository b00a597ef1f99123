// The translate pass's walk over a statement: which keys it may pass over
// without calling the matcher.
#pragma once

#include <cstddef>
#include <string_view>

#include "rules/tables.hpp"

namespace vx {

// The translate pass's walk over one statement (the caller reads the
// statement's tokens in order and calls matchRule with NoMatchNext::
// LineReadNext on the rest after each key). Tells before a call that it
// cannot apply a rule and leaves nothing the walk's next read does not set
// anew, so the call can be left out. What it learns of the statement (its
// quiet rests, where a "{" follows an operand, its capitals) serves every
// key of the walk; the statement must stay unchanged while it is used.
class TranslateWalk {
 public:
  explicit TranslateWalk(std::string_view statement);
  // matchRule(key, statement.substr(at), ...) on table would return 0.
  bool passesOver(const RuleTable& table, std::string_view key, size_t at);

 private:
  bool quietAt(size_t at);
  bool braceAt(size_t at) const;
  bool holdsAt(std::string_view literal, size_t at);
  std::string_view statement_;
  bool enabled_;
  // The quiet rests are learnt from the first rest asked about (at base_):
  // the walk asks about later rests only.
  bool learnt_ = false;
  size_t base_ = 0;
  size_t quietFrom_ = 0;
  size_t braceFrom_ = 0;
  bool upperReady_ = false;
};

}  // namespace vx
