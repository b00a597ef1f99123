// The rules of #translate and #command directives, compiled once per text:
// rules emit the same directives again and again (the class commands'
// METHOD rules, once per class), and a directive met again gets a copy of
// the rule compiled before, with its own site.
#pragma once

#include <string_view>

#include "rules/rule.hpp"

namespace vx {

// compileRule(text, exact, upper) with the directive's site
// (ppState().directiveSite); null after a failed compile. The rule, the
// array-prefix flag and its write count end as compiling leaves them, and a
// compile that reported anything (a message, a trace entry, a tokenizer
// diagnostic) is not kept, so each use reports again.
RulePtr compileDirectiveRule(std::string_view text, bool exact, bool upper);

}  // namespace vx
