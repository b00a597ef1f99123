/*
 * Writes the preprocessor's rule tables out as the source text of two functions, InitRules and
 * InitResults, which fill one array per list through aAdd calls. cchText() gathers pointers to
 * both halves of each rule, cchText(t) lays out the functions and has a line built per entry, and
 * compileToCch puts the text in a file. A rule and its result are tied together only by position,
 * so both lists of a table must keep the same order.
 */
#include "pp/cch_export.hpp"

#include "xrt/format.hpp"

namespace vx {
namespace {

constexpr const char* kEol = "\r\n";

std::string num(int n, int width) { return xrt::fmt::str(xrt::Value::integer(n), width); }

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// A missing word list becomes NIL, but a present, empty one becomes an empty array, so the two
// stay distinct. A literal marker gets NIL in place of its type character.
std::string marker(const MatchMarker& m) {
  std::string s = "{ " + num(m.id, 4) + ", " + num(m.level, 3) + ", ";
  s += m.anchor ? quoted(*m.anchor) : "NIL";
  s += ", ";
  s += m.type == kLiteral ? std::string("NIL") : quoted(std::string(1, m.type));
  s += ", ";
  if (!m.words) {
    s += "NIL";
  } else {
    s += "{ ";
    for (size_t i = 0; i < m.words->size(); ++i) s += (i ? ", " : "") + quoted((*m.words)[i]);
    s += " }";
  }
  return s + " }";
}

std::string item(const ResultItem& it) {
  std::string s = "{ " + num(it.group, 3) + ", ";
  return s + (it.isMarker ? num(it.marker, 3) : quoted(it.text)) + " }";
}

}  // namespace

std::string cchRuleLine(const std::string& table, const RuleEntry& e) {
  std::string s = "aAdd( " + table + ", { " + quoted(e.key) + " ";
  // Without markers the array element is left empty but its comma stays, so the exact flag remains
  // third: key FOO gives "{ 'FOO' ,  , .F. }".
  if (e.markersNil || e.markers.empty()) {
    s += ", ";
  } else {
    s += ", { ";
    for (size_t i = 0; i < e.markers.size(); ++i) s += (i ? ", " : "") + marker(e.markers[i]);
    s += " }";
  }
  s += e.exact ? " , .T." : " , .F.";
  return s + " } )" + kEol;
}

std::string cchResultLine(const std::string& table, const ResultEntry& e) {
  std::string s = "aAdd( " + table + ", { ";
  bool noItems = e.itemsNil || e.items.empty();
  if (!noItems) {
    s += "{ ";
    for (size_t i = 0; i < e.items.size(); ++i) s += (i ? ", " : "") + item(e.items[i]);
    s += " }";
  }
  if (noItems) {
    s += ", ";
  } else {
    // The kinds form a second array parallel to the items, so both loops must run in the same
    // order.
    s += ", { ";
    for (size_t i = 0; i < e.items.size(); ++i) s += (i ? ", " : "") + num(e.items[i].kind, 2);
    s += "} ";
  }
  if (e.valuesNil || e.valueSlots == 0) {
    s += ", ";
  } else {
    s += ", { ";
    // Only the number of slots is exported: three slots give "NIL, NIL, NIL".
    for (size_t i = 0; i < e.valueSlots; ++i) s += i ? ", NIL" : "NIL";
    s += " } ";
  }
  return s + " } )" + kEol;
}

std::string cchText(const CchTables& t) {
  std::string out = std::string("FUNCTION InitRules()") + kEol;
  auto rules = [&](const char* comment, const char* name, const std::vector<const RuleEntry*>& v) {
    out += std::string(kEol) + comment + kEol + name + " := {}" + kEol;
    for (const RuleEntry* e : v) out += cchRuleLine(name, *e);
  };
  auto results = [&](const char* comment, const char* name, const std::vector<const ResultEntry*>& v) {
    out += std::string(kEol) + comment + kEol + name + " := {}" + kEol;
    for (const ResultEntry* e : v) out += cchResultLine(name, *e);
  };
  rules("/* Defines */", "aDefRules", t.defRules);
  rules("/* Translates */", "aTransRules", t.transRules);
  rules("/* Commands */", "aCommRules", t.commRules);
  out += std::string(kEol) + "RETURN .T." + kEol;
  out += std::string(kEol) + "FUNCTION InitResults()" + kEol;
  results("/* Defines Results*/", "aDefResults", t.defResults);
  results("/* Translates Results*/", "aTransResults", t.transResults);
  results("/* Commands Results*/", "aCommResults", t.commResults);
  out += std::string(kEol) + "RETURN .T. " + kEol;
  return out;
}

}  // namespace vx

#include <cstdio>

#include "pp/file_preprocessor.hpp"
#include "rules/tables.hpp"
#include "xrt/symbol.hpp"

namespace vx {

std::string cchText() {
  CchTables t;
  auto& tables = ruleTables();
  auto add = [](const RuleTable& table, std::vector<const RuleEntry*>& rules,
                std::vector<const ResultEntry*>& results) {
    for (const RulePtr& r : table.entries()) {
      // These pointers borrow from rules the tables own, so t must be used up before the tables
      // change.
      rules.push_back(&r->match);
      results.push_back(&r->result);
    }
  };
  add(tables.defines, t.defRules, t.defResults);
  add(tables.translates, t.transRules, t.transResults);
  add(tables.commands, t.commRules, t.commResults);
  return cchText(t);
}

bool compileToCch(const std::string& name) {
  size_t dot = name.rfind('.');
  std::string path = (dot == std::string::npos ? name : name.substr(0, dot)) + ".cch";
  std::string text = cchText();
  // Binary mode keeps the "\r\n" line ends as built; text mode on Windows would write "\r\r\n".
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return true;
}

}  // namespace vx
