// The ".cch" rule export: the rule tables written as the source of the two
// filler functions from which built-in rule sets are made.
#pragma once

#include <string>
#include <vector>

#include "rules/rule.hpp"

namespace vx {

struct CchTables {
  std::vector<const RuleEntry*> defRules, transRules, commRules;
  std::vector<const ResultEntry*> defResults, transResults, commResults;
};

std::string cchText(const CchTables& tables);
std::string cchRuleLine(const std::string& table, const RuleEntry& e);
std::string cchResultLine(const std::string& table, const ResultEntry& e);

}  // namespace vx
