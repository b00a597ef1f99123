// The golden preprocessing corpus: every tests/golden/pp/*.prg is run through
// VX_PREPROTEXT with the standard rules (files named run_* also with the
// run-time statement rules), and what each line gives -- its preprocessed
// text, the messages shown and the console output -- is compared with the
// .out file beside it.
//
// Format of a .out file, per source line:
//   <number>: <source line>
//   = <preprocessed text>|        ("|" ends the text, so trailing blanks show)
//   ! <message title>: <text>     (one per message shown)
//   > <console text>|             (console output, if any)
// and at the end "== " followed by the whole output text and "|".
//
// VX_GOLDEN_UPDATE=1 writes the .out files that do not exist yet; an existing
// expected file is never overwritten.
#include "test_files.hpp"
#include <algorithm>
#include <regex>
#include <set>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pp/ppstate.hpp"
#include "rules/tables.hpp"
#include "test_support.hpp"
#include "xrt/error.hpp"
#include "xrt/symbol.hpp"

namespace {

namespace fs = std::filesystem;

fs::path corpusDir() { return fs::path(VX_SOURCE_DIR) / "tests" / "golden" / "pp"; }

using vxtest::readFile;

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// Calls VX_PREPROTEXT(text, lines) through the script-function table.
struct PreproText {
  xrt::NativeFn fn = nullptr;
  PreproText() {
    if (xrt::Symbol* s = xrt::findSymbol("VX_PREPROTEXT")) fn = s->fn;
  }
  std::string operator()(const std::string& text, std::vector<std::string>* lines) const {
    xrt::Value args[2] = {xrt::Value::string(text), xrt::Value::newArray()};
    xrt::Args a(args, 2);
    xrt::Value out = fn(a);
    if (lines) {
      lines->clear();
      for (const xrt::Value& v : args[1].items()) lines->push_back(v.isString() ? v.str() : "<not a string>");
    }
    return out.isString() ? out.str() : "<not a string>";
  }
};

void loadRules(bool withRuntime) {
  vx::VX_INITSTD();
  if (withRuntime) vx::VX_LOADRUN();
}

// Console output and key waits of the preprocessor, captured for one run.
class CapturedConsole {
 public:
  CapturedConsole() {
    auto& st = vx::ppState();
    saveWrite_ = st.consoleWrite;
    saveWait_ = st.waitKey;
    st.consoleWrite = [this](std::string_view t) { text += t; };
    st.waitKey = [] {};
  }
  ~CapturedConsole() {
    vx::ppState().consoleWrite = saveWrite_;
    vx::ppState().waitKey = saveWait_;
  }
  CapturedConsole(const CapturedConsole&) = delete;
  CapturedConsole& operator=(const CapturedConsole&) = delete;
  std::string text;

 private:
  std::function<void(std::string_view)> saveWrite_;
  std::function<void()> saveWait_;
};

std::string runFile(const PreproText& prepro, const fs::path& prg, std::vector<std::string>* entries) {
  const bool withRuntime = prg.filename().string().rfind("run_", 0) == 0;
  const std::vector<std::string> source = splitLines(readFile(prg));
  loadRules(withRuntime);
  std::string out;
  entries->clear();
  // The lines of a TEXT block are read as they stand: they go in with
  // the TEXT line that opens the block, up to its ENDTEXT.
  const std::regex textStatement("(^|;) *text \\w+, *\\w+");
  std::vector<std::string> blockEntries;
  for (size_t i = 0; i < source.size(); ++i) {
    out += std::to_string(i + 1) + ": " + source[i] + "\n";
    vx::testing::RecordedMessages recorded;
    CapturedConsole console;
    std::vector<std::string> lines;
    std::string entry;
    if (blockEntries.size() > i) {
      entry = blockEntries[i];
    } else {
      try {
        prepro(source[i], &lines);
        entry = lines.empty() ? "" : lines.front();
      } catch (const xrt::Break&) {
        entry = "<break>";
      }
      if (std::regex_search(entry, textStatement)) {
        std::string block = source[i];
        size_t end = i + 1;
        for (; end < source.size(); ++end) {
          block += "\n" + source[end];
          std::string word = source[end];
          word.erase(0, word.find_first_not_of(' '));
          for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          if (word.rfind("ENDTEXT", 0) == 0) break;
        }
        std::vector<std::string> blockLines;
        prepro(block, &blockLines);
        blockEntries.assign(i + 1, std::string());
        for (size_t k = 1; k < blockLines.size(); ++k) blockEntries.push_back(blockLines[k]);
      }
    }
    entries->push_back(entry);
    out += "= " + entry + "|\n";
    for (const std::string& m : recorded.messages) out += "! " + m + "\n";
    if (!console.text.empty()) out += "> " + console.text + "|\n";
  }
  // The whole file in one call gives the same lines.
  loadRules(withRuntime);
  vx::testing::RecordedMessages quiet;
  CapturedConsole quietConsole;
  std::vector<std::string> whole;
  std::string text;
  try {
    text = prepro(readFile(prg), &whole);
  } catch (const xrt::Break&) {
    text = "<break>";
  }
  out += "== " + text + "|\n";
  EXPECT_EQ(whole, *entries) << prg << ": the whole text and the line-by-line run disagree";
  return out;
}

std::vector<fs::path> corpusFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(corpusDir()))
    if (e.path().extension() == ".prg") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The standard command positions the std_* files apply, read from the
// matcher's trace ("KEY: k Matching Rule: n" followed by "TRANSLATED to:").
std::set<int> appliedStandardCommands(const PreproText& prepro) {
  std::set<int> applied;
  const std::regex candidate("KEY: (\\S+) Matching Rule: *([0-9]+) with:");
  for (const fs::path& prg : corpusFiles()) {
    if (prg.filename().string().rfind("std_", 0) != 0) continue;
    loadRules(false);
    vx::testing::RecordedMessages quiet;
    CapturedConsole console;
    vx::ppState().bDebugMatch = true;
    try {
      prepro(readFile(prg), nullptr);
    } catch (const xrt::Break&) {
    }
    vx::ppState().bDebugMatch = false;
    std::istringstream lines(console.text);
    std::string line, key;
    int position = 0;
    while (std::getline(lines, line)) {
      std::smatch m;
      if (std::regex_search(line, m, candidate)) {
        key = m[1];
        position = std::stoi(m[2]);
      } else if (line.find("TRANSLATED to:") != std::string::npos && position > 0) {
        if (key[0] != '_') applied.insert(position);  // defines are keyed _SET_..., _DFSET
        position = 0;
      }
    }
  }
  return applied;
}

TEST(GoldenCorpus, StandardFilesApplyEveryStandardCommand) {
  PreproText prepro;
  if (!prepro.fn) GTEST_SKIP() << "VX_PREPROTEXT is not registered";
  std::set<int> applied = appliedStandardCommands(prepro);
  std::string missing;
  for (int i = 1; i <= 238; ++i)
    if (!applied.count(i)) missing += " " + std::to_string(i);
  EXPECT_TRUE(missing.empty()) << "standard commands no corpus line applies:" << missing;
}

TEST(GoldenCorpus, EveryFileGivesItsExpectedOutput) {
  PreproText prepro;
  if (!prepro.fn) GTEST_SKIP() << "VX_PREPROTEXT is not registered";
  const std::vector<fs::path> files = corpusFiles();
  ASSERT_FALSE(files.empty()) << "no corpus under " << corpusDir();
  const char* update = std::getenv("VX_GOLDEN_UPDATE");
  for (const fs::path& prg : files) {
    SCOPED_TRACE(prg.filename().string());
    std::vector<std::string> entries;
    const std::string actual = runFile(prepro, prg, &entries);
    fs::path expectedPath = fs::path(prg).replace_extension(".out");
    if (!fs::exists(expectedPath)) {
      if (update && std::string(update) == "1") {
        std::ofstream(expectedPath, std::ios::binary) << actual;
        continue;
      }
      ADD_FAILURE() << "missing " << expectedPath;
      continue;
    }
    const std::string expected = readFile(expectedPath);
    if (expected != actual) {
      fs::path actualPath = fs::current_path() / (prg.stem().string() + ".actual");
      std::ofstream(actualPath, std::ios::binary) << actual;
      std::vector<std::string> e = splitLines(expected), a = splitLines(actual);
      size_t i = 0;
      while (i < e.size() && i < a.size() && e[i] == a[i]) ++i;
      ADD_FAILURE() << prg.filename() << " differs at line " << (i + 1) << "\n  expected: "
                    << (i < e.size() ? e[i] : "<end>") << "\n  actual:   " << (i < a.size() ? a[i] : "<end>")
                    << "\n  (whole output in " << actualPath << ")";
    }
  }
}

}  // namespace
