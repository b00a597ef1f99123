// COMPILERULE on arbitrary directive text, then the compiled rule against
// the text after a newline as a statement and as a translate.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.hpp"
#include "pp/tokenizer.hpp"
#include "rules/matcher.hpp"
#include "rules/ruleset.hpp"
#include "rules/tables.hpp"
#include "xrt/error.hpp"

// Splits the input at its first newline into a directive and a line to match. A directive that
// compiles becomes the sole rule of a fresh table, which is then matched four times: as statement
// and as translate, under its own key and under the line's first token.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::quiet();
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t nl = input.find('\n');
  std::string directive = input.substr(0, nl);
  std::string line = nl == std::string::npos ? std::string() : input.substr(nl + 1);
  std::optional<vx::Rule> rule;
  try {
    rule = vx::compileRule(directive, data[0] & 1);
  } catch (const xrt::Break&) {
    return 0;
  }
  if (!rule) return 0;
  vx::RuleTable table;
  table.append(vx::shareRule(*rule));
  std::string token;
  size_t n = vx::nextToken(line, token);
  if (n == std::string_view::npos) return 0;
  for (bool statement : {true, false}) {
    // Each call gets its own copy of the text behind the token, so nothing one match does to it
    // reaches the next.
    std::string rest = line.substr(n);
    vx::matchRule(rule->match.key + " ", rest, table, statement, true);
    std::string rest2 = line.substr(n);
    vx::matchRule(token, rest2, table, statement, true);
  }
  return 0;
}
