// A small statement runner for the oracle scripts: each statement is an
// expression for the macro compiler, plus FOR ... NEXT and IF/ELSE/ENDIF,
// which are enough for the loops the scripts use.
#pragma once

#include "test_files.hpp"
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support.hpp"

namespace rtltest {

inline bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Index of the statement that closes the block opened at `from` (matching
// one of `ends` at the same depth).
inline size_t blockEnd(const std::vector<std::string_view>& prog, size_t from,
                       std::initializer_list<std::string_view> ends) {
  int depth = 0;
  for (size_t i = from + 1; i < prog.size(); ++i) {
    std::string_view s = prog[i];
    if (startsWith(s, "IF ") || startsWith(s, "FOR ")) ++depth;
    else if (depth > 0 && (s == "ENDIF" || s == "NEXT")) --depth;
    else if (depth == 0)
      for (std::string_view e : ends)
        if (s == e) return i;
  }
  return prog.size();
}

inline void runRange(const std::vector<std::string_view>& prog, size_t from, size_t to) {
  for (size_t pc = from; pc < to; ++pc) {
    std::string_view s = prog[pc];
    if (startsWith(s, "FOR ")) {
      // FOR var := start TO limit
      size_t assign = s.find(":=");
      size_t toPos = s.rfind(" TO ");
      std::string var(s.substr(4, assign - 4));
      while (!var.empty() && var.back() == ' ') var.pop_back();
      std::string init(s.substr(4, toPos - 4));
      std::string limit(s.substr(toPos + 4));
      size_t end = blockEnd(prog, pc, {"NEXT"});
      xrt::macro::evaluate(init);
      while (xrt::macro::evaluate(var + " <= (" + limit + ")").asLogical()) {
        runRange(prog, pc + 1, end);
        xrt::macro::evaluate(var + " := " + var + " + 1");
      }
      pc = end;
    } else if (startsWith(s, "IF ")) {
      size_t elsePos = blockEnd(prog, pc, {"ELSE", "ENDIF"});
      size_t endPos = prog[elsePos] == "ELSE" ? blockEnd(prog, elsePos, {"ENDIF"}) : elsePos;
      if (xrt::macro::evaluate(s.substr(3)).asLogical()) runRange(prog, pc + 1, elsePos);
      else if (elsePos != endPos) runRange(prog, elsePos + 1, endPos);
      pc = endPos;
    } else {
      xrt::macro::evaluate(s);
    }
  }
}

// Runs the statements and returns everything the console printed.
inline std::string runScript(const std::vector<std::string_view>& prog) {
  Capture cap;
  runRange(prog, 0, prog.size());
  return cap.take();
}

using vxtest::readFile;

inline std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t nl = s.find('\n', start);
    out.push_back(s.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

// Compares output with the oracle's .out file line by line, then as a whole.
inline void expectOracle(const std::string& name, const std::string& got) {
  std::string want = readFile(std::string(VX_SHARED_DIR) + "/oracle/" + name + ".out");
  ASSERT_FALSE(want.empty()) << "missing oracle " << name;
  std::vector<std::string> w = lines(want), g = lines(got);
  for (size_t i = 0; i < w.size() && i < g.size(); ++i) EXPECT_EQ(g[i], w[i]) << name << ".out line " << i + 1;
  EXPECT_EQ(g.size(), w.size()) << name << ".out line count";
  EXPECT_TRUE(got == want) << name << ".out differs in bytes";
}

}  // namespace rtltest
