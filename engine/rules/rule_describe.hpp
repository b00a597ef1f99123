// Rules told to a user: a compiled pattern written back as directive text,
// and where a rule came from (its provenance).
#pragma once

#include <string>

#include "rules/rule.hpp"

namespace vx {

// "define", "translate" or "command" for the table codes 'D', 'T', 'C'.
const char* tableName(char table);

// The name of marker number (1-based) as the directive wrote it, or its
// number when the rule keeps no names.
std::string markerName(const Rule& rule, int number);

// The match pattern as directive text: the key, then its elements with
// their optional clauses, e.g. SHOW <x> [COLOR <c>].
std::string patternText(const Rule& rule);
// The element at (1-based) position, with the optional clause it belongs to.
std::string clauseText(const Rule& rule, size_t element);
// What the element at position needs: its anchor word, or its marker.
std::string elementText(const Rule& rule, size_t element);

// Where the rule came from: "standard command 57", "demo.prg line 3",
// "demo.prg line 7, emitted by class-syntax command 12", ...
std::string ruleOrigin(const RulePtr& rule);

}  // namespace vx
