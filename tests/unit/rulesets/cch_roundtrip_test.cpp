// The rule export of the loaded built-in sets reads back into the same
// entries: every aAdd( <table>, <entry> ) line of the .cch text, its entry
// evaluated as the script source it is, gives the entry the table holds at
// that position.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pp/cch_export.hpp"
#include "rules/convert.hpp"
#include "rules/tables.hpp"
#include "xrt/xrt.hpp"

namespace {

// The entry literals of one table's aAdd lines, in order.
std::vector<std::string> addedLiterals(const std::string& cch, const std::string& table) {
  std::vector<std::string> out;
  const std::string head = "aAdd( " + table + ", ";
  std::istringstream lines(cch);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(head, 0) != 0) continue;
    const size_t end = line.rfind(')');
    out.push_back(line.substr(head.size(), end - head.size()));
  }
  return out;
}

// NIL and an empty array mean the same for the markers ("nothing follows
// the key") and for the value vector (no slots); the export writes NIL.
vx::RuleEntry normalised(vx::RuleEntry e) {
  if (e.markers.empty()) e.markersNil = true;
  return e;
}
vx::ResultEntry normalised(vx::ResultEntry e) {
  if (e.valueSlots == 0) e.valuesNil = true;
  return e;
}

void expectTable(const std::string& cch, const std::string& name, const vx::RuleTable& table, bool results) {
  const std::vector<std::string> literals = addedLiterals(cch, name);
  ASSERT_EQ(literals.size(), table.size()) << name;
  for (size_t i = 0; i < literals.size(); ++i) {
    SCOPED_TRACE(name + " " + std::to_string(i + 1) + ": " + literals[i]);
    const xrt::Value v = xrt::macro::evaluate(literals[i]);
    if (results) {
      auto e = vx::resultEntryFromArray(v);
      ASSERT_TRUE(e.has_value());
      EXPECT_EQ(normalised(*e), normalised(table.at(i).result));
    } else {
      auto e = vx::ruleEntryFromArray(v);
      ASSERT_TRUE(e.has_value());
      EXPECT_EQ(normalised(*e), normalised(table.at(i).match));
    }
  }
}

TEST(CchExport, TheLoadedClassAndFiveWinSetsReadBack) {
  vx::VX_INITSTD();
  vx::VX_LOADRUN();
  vx::VX_LOADCLASS();
  vx::VX_LOADFW();
  const vx::RuleTables& t = vx::ruleTables();
  vx::CchTables tables;
  for (const auto& r : t.defines.entries()) tables.defRules.push_back(&r->match), tables.defResults.push_back(&r->result);
  for (const auto& r : t.translates.entries())
    tables.transRules.push_back(&r->match), tables.transResults.push_back(&r->result);
  for (const auto& r : t.commands.entries()) tables.commRules.push_back(&r->match), tables.commResults.push_back(&r->result);
  const std::string cch = vx::cchText(tables);
  expectTable(cch, "aDefRules", t.defines, false);
  expectTable(cch, "aTransRules", t.translates, false);
  expectTable(cch, "aCommRules", t.commands, false);
  expectTable(cch, "aDefResults", t.defines, true);
  expectTable(cch, "aTransResults", t.translates, true);
  expectTable(cch, "aCommResults", t.commands, true);
}

}  // namespace
