// The whole oracle script files.prg, statement by statement through the
// macro compiler: every `?` line must print what files.out holds.
#include "../../../runtime/rtl/file_support.hpp"
#include "sys_test_support.hpp"
#include "xrt/console.hpp"

using namespace systest;

namespace {

// Runs a recorded script line by line through the macro evaluator: each source line is trimmed,
// declarations and comments are skipped, and the rest is evaluated in order. For a ? line the list
// is split into expressions and their texts are collected; the whole collected text is compared
// with the recording at the end. A statement must fit on one source line.
std::string trim(std::string s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// Splits "a, f(b, c), "x,y"" at the commas outside parentheses and strings.
std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> parts;
  std::string cur;
  int depth = 0;
  char quote = 0;
  for (char c : text) {
    if (quote) {
      // Only the quote that opened a string closes it, so the other kind can stand inside.
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      --depth;
    } else if (c == ',' && depth == 0) {
      parts.push_back(trim(cur));
      cur.clear();
      continue;
    }
    cur += c;
  }
  parts.push_back(trim(cur));
  return parts;
}

class FilesScript : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    xrt::files::setFError(0);
  }
};

TEST_F(FilesScript, EveryLinePrintsTheOracleOutput) {
  std::istringstream script(readFile(std::filesystem::path(VX_SHARED_DIR) / "oracle" / "files.prg"));
  std::string got;
  std::string src;
  while (std::getline(script, src)) {
    std::string stmt = trim(src);
    // LOCAL lines are dropped whole, so an initialiser on one would not run.
    if (stmt.empty() || stmt.rfind("//", 0) == 0 || stmt.rfind("PROCEDURE", 0) == 0 ||
        stmt.rfind("LOCAL", 0) == 0 || stmt == "RETURN")
      continue;
    if (stmt.rfind("? ", 0) == 0) {
      std::vector<Value> values;
      for (const std::string& e : splitList(stmt.substr(2))) values.push_back(xrt::macro::evaluate(e));
      // line({}) is empty, so this adds just the line end that comes before the text, as in the
      // recording.
      got += "\n" + line({});
      bool first = true;
      for (const Value& v : values) {
        if (!first) got += ' ';
        first = false;
        got += xrt::console::outText(v);
      }
    } else {
      xrt::macro::evaluate(stmt);
    }
  }
  EXPECT_EQ(got, readFile(std::filesystem::path(VX_SHARED_DIR) / "oracle" / "files.out"));
  xrt::memvar::releasePrivatesAbove(0);
}

}  // namespace
