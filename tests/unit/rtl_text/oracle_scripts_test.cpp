// The oracle scripts numbers, strings, transform and misc, run line by line
// through the macro compiler: every `?` line must print exactly what the
// reference runtime printed. A small walker stands in for the statement
// interpreter: LOCAL initialisers and assignments become private variables,
// FOR ... NEXT loops are unrolled, and the SET commands these scripts use
// set the runtime's settings directly.
#include "test_files.hpp"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "support.hpp"
#include "xrt/macro.hpp"

namespace rtl_text {
namespace {

// Stripping the carriage return lets scripts with either kind of line ending match the exact
// comparisons in the walker. A blank line gives an empty string.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::string upperAscii(std::string s) {
  // The cast is required: toupper is undefined for negative values, which a char above 127 may be.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Splits at commas outside brackets and string literals.
std::vector<std::string> splitTop(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  int depth = 0;
  char quote = 0;
  for (char c : s) {
    // Inside a literal everything is copied as it stands until the same quote character returns,
    // so commas and brackets there do not count. For example, the text "a,b", Str(1, 2) splits
    // into two items.
    if (quote) {
      cur += c;
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') --depth;
    if (c == ',' && depth == 0) {
      out.push_back(trim(cur));
      cur.clear();
      continue;
    }
    cur += c;
  }
  // The last item has no comma after it and is added here. Empty text therefore gives no items at
  // all, and a trailing comma adds none.
  if (!trim(cur).empty()) out.push_back(trim(cur));
  return out;
}

// Runs one script and collects what it prints. exec walks a range of lines and calls itself for
// loop bodies, eval hands expressions to the macro compiler, and out_ gathers the output. Script
// variables are not kept here: they live in the runtime, where later lines find them by name.
class ScriptWalker {
 public:
  explicit ScriptWalker(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  std::string run() {
    SettingsGuard guard;
    // Each runtime error is thrown as a Break that carries the error object, which ends the
    // failing expression and is caught in eval. The previous block is put back after the run.
    Value old = xrt::setErrorBlock(xrt::nativeBlock([](xrt::Args& a) -> Value { throw xrt::Break{a[0]}; }));
    exec(0, lines_.size());
    xrt::setErrorBlock(old);
    return out_;
  }

 private:
  Value eval(const std::string& text) {
    Value result;
    Value broke;
    // A failed expression becomes a marker text instead of ending the run. In a ? line it lands in
    // the output, so the comparison points at the exact line and names the expression.
    if (!xrt::protect([&] { result = xrt::macro::evaluate(text); }, &broke)) {
      std::string what = broke.isObject() ? xrt::send(broke, "DESCRIPTION").str() : "break";
      return Value::string("<error " + what + " in " + text + ">");
    }
    return result;
  }

  // Expects the index of the FOR line itself, as the depth starts at 0 and that line raises it to
  // 1. For FOR, FOR, NEXT, NEXT the depth runs 1, 2, 1, 0, and the last index is returned. Without
  // a match the result is the end of the script.
  size_t matchingNext(size_t from) const {
    int depth = 0;
    for (size_t i = from; i < lines_.size(); ++i) {
      std::string u = upperAscii(trim(lines_[i]));
      if (u.rfind("FOR ", 0) == 0) ++depth;
      if (u == "NEXT" && --depth == 0) return i;
    }
    return lines_.size();
  }

  void setDateFormat(std::string fmt) {
    // The formats passed in have a two-digit year. With the century on, the first "yy" is widened,
    // so "dd.mm.yy" becomes "dd.mm.yyyy".
    if (xrt::settings().century) fmt = std::regex_replace(fmt, std::regex("yy"), "yyyy", std::regex_constants::format_first_only);
    xrt::settings().dateFormat = fmt;
  }

  // Expects the line trimmed and in upper case. It returns false for a command it does not know,
  // which the caller turns into a test failure so that no setting is silently skipped.
  bool setCommand(const std::string& u) {
    std::smatch m;
    xrt::Settings& s = xrt::settings();
    if (std::regex_match(u, m, std::regex(R"(SET DECIMALS TO\s*(\d*))"))) {
      s.decimals = m[1].str().empty() ? 0 : std::stoi(m[1].str());
    } else if (u == "SET FIXED ON" || u == "SET FIXED OFF") {
      s.fixed = u == "SET FIXED ON";
    } else if (u == "SET EXACT ON" || u == "SET EXACT OFF") {
      s.exact = u == "SET EXACT ON";
    } else if (u == "SET CENTURY ON" || u == "SET CENTURY OFF") {
      s.century = u == "SET CENTURY ON";
      std::string f = s.dateFormat;
      // The search for "yyyy" matters when the century is already on: each of its two "yy" pairs
      // would be widened again, giving eight letters.
      if (s.century && f.find("yyyy") == std::string::npos) f = std::regex_replace(f, std::regex("yy"), "yyyy");
      if (!s.century) f = std::regex_replace(f, std::regex("yyyy"), "yy");
      s.dateFormat = f;
    } else if (u == "SET DATE GERMAN") {
      setDateFormat("dd.mm.yy");
    } else if (u == "SET DATE ANSI") {
      setDateFormat("yy.mm.dd");
    } else if (u == "SET DATE AMERICAN") {
      setDateFormat("mm/dd/yy");
    } else {
      return false;
    }
    return true;
  }

  // Works on the lines from "from" up to but not including "to". It returns nothing because the
  // fatal checks inside need a void function; such a failure leaves only the current call, not the
  // calls around it.
  void exec(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      std::string t = trim(lines_[i]);
      std::string u = upperAscii(t);
      if (t.empty() || t.rfind("//", 0) == 0 || u.rfind("PROCEDURE ", 0) == 0 || u == "RETURN") continue;
      if (u.rfind("LOCAL ", 0) == 0) {
        // Declarations are split only at top-level commas, so an initialiser such as {1, 2} stays
        // whole. A name without a value is set to NIL, so that later lines find it defined.
        for (const std::string& decl : splitTop(t.substr(6)))
          eval(decl.find(":=") == std::string::npos ? decl + " := NIL" : decl);
        continue;
      }
      if (u.rfind("FOR ", 0) == 0) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(t, m, std::regex(R"(FOR\s+(\w+)\s*:=\s*(.+?)\s+TO\s+(.+))", std::regex::icase))) << t;
        size_t next = matchingNext(i);
        // Both bounds are evaluated once, before the first pass, so the body cannot change the
        // number of passes. If the first bound is above the last, the body does not run.
        int64_t first = eval(m[2].str()).toInt();
        int64_t last = eval(m[3].str()).toInt();
        for (int64_t k = first; k <= last; ++k) {
          eval(m[1].str() + " := " + std::to_string(k));
          exec(i + 1, next);
        }
        // This leaves i on the NEXT line, and the step of the outer loop then moves past it.
        i = next;
        continue;
      }
      if (u.rfind("SET ", 0) == 0) {
        ASSERT_TRUE(setCommand(u)) << t;
        continue;
      }
      if (t.rfind("? ", 0) == 0) {
        // The line break comes before the items, as ? prints it, so the output starts with an
        // empty line and has none at the end.
        out_ += "\n";
        bool firstItem = true;
        for (const std::string& e : splitTop(t.substr(2))) {
          if (!firstItem) out_ += " ";
          firstItem = false;
          out_ += xrt::fmt::display(eval(e));
        }
        continue;
      }
      eval(t);  // an assignment
    }
  }

  std::vector<std::string> lines_;
  std::string out_;
};

using vxtest::readFile;

// The piece after the last line break is always added, so text that ends in one gives a final
// empty line, and empty text gives one empty line. The script and both outputs are split by the
// same rule.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  lines.push_back(cur);
  return lines;
}

class OracleScript : public ::testing::TestWithParam<const char*> {};

TEST_P(OracleScript, PrintsTheReferenceOutput) {
  const std::string dir = std::string(VX_SHARED_DIR) + "/oracle/";
  std::string prg = readFile(dir + GetParam() + ".prg");
  std::string expected = readFile(dir + GetParam() + ".out");
  // An empty script would run without error and print nothing, so it is reported as missing at
  // once.
  ASSERT_FALSE(prg.empty()) << "missing " << dir << GetParam() << ".prg";
  std::string got = ScriptWalker(splitLines(prg)).run();
  // Setting this environment variable prints the whole output of the walker, which helps when many
  // lines differ.
  if (std::getenv("RTL_TEXT_DUMP")) std::fprintf(stderr, "%s\n", got.c_str());
  std::vector<std::string> want = splitLines(expected);
  std::vector<std::string> have = splitLines(got);
  // The loop runs to the longer of the two outputs, so lines that are missing or extra are
  // reported too. The checks do not stop at the first difference, which lists all of them in one
  // run.
  for (size_t i = 0; i < std::max(want.size(), have.size()); ++i) {
    EXPECT_EQ(i < have.size() ? have[i] : "<missing>", i < want.size() ? want[i] : "<extra>")
        << GetParam() << ".out line " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, OracleScript, ::testing::Values("numbers", "strings", "transform", "misc"));

}  // namespace
}  // namespace rtl_text
