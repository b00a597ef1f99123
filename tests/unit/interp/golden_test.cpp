// Golden scripts: every tests/golden/interp/<name>.prg runs through
// VX_RUNTEXT and through a TInterpreter (AddLine, Compile, Run, GetPPO);
// what it prints must equal <name>.out, the messages it shows <name>.msg (one per
// line, when the file exists), the preprocessed output <name>.ppo and the
// trace file <name>.trace (each when the file exists). The reference
// scripts of the shared oracle listed in oracle.list must print their .out
// through VX_RUNTEXT.
//
// These run when tests/golden/interp.sh sets VX_GOLDEN_INTERP; each run is
// a child process of its own, so that no state leaks from one to the next.
#include "test_files.hpp"
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "interp/driver.hpp"
#include "interp/interpreter.hpp"
#include "pp/messages.hpp"
#include "xrt/error.hpp"

namespace fs = std::filesystem;

namespace {

using vxtest::readFile;

struct RunResult {
  std::string out, messages, ppo, trace;
  bool exited = false;
};

enum class Mode { RunText, Interpreter, Script };

// Runs text in a child process; stdout, messages and the preprocessed
// output come back through files.
RunResult runIsolated(const std::string& text, Mode mode, const fs::path& workDir) {
  fs::path outFile = workDir / "stdout", msgFile = workDir / "messages", ppoFile = workDir / "ppo";
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    alarm(60);
    if (chdir(workDir.c_str()) != 0) _exit(3);
    std::FILE* out = std::freopen(outFile.c_str(), "wb", stdout);
    if (!out) _exit(3);
    std::FILE* msgs = std::fopen(msgFile.c_str(), "wb");
    vx::setMessageHandler([msgs](int, const std::string& t, const std::string& title, int) {
      std::fprintf(msgs, "%s: %s\n", title.c_str(), t.c_str());
      std::fflush(msgs);
      return 1;
    });
    vx::resetTrace();
    try {
      if (mode == Mode::RunText) {
        vx::runText(xrt::Value::string(text), true, xrt::Value());
      } else if (mode == Mode::Script) {
        // The whole text at once, as a host hands it over.
        vx::Interpreter interp;
        interp.setScript(text);
        interp.compile();
        interp.run();
      } else {
        // The text goes in line by line (AddLine), compiles, then runs.
        vx::Interpreter interp;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) interp.addLine(line);
        interp.compile();
        interp.run();
        xrt::Value ppo = interp.getPPO();
        std::ofstream(ppoFile, std::ios::binary) << (ppo.isString() ? ppo.str() : std::string("NIL"));
      }
    } catch (xrt::Quit&) {
    } catch (std::exception& e) {
      std::fprintf(msgs, "EXCEPTION: %s\n", e.what());
    }
    std::fflush(stdout);
    std::fclose(msgs);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult r;
  r.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  r.out = readFile(outFile);
  r.messages = readFile(msgFile);
  r.ppo = readFile(ppoFile);
  r.trace = readFile(workDir / "Trace.Log");
  fs::remove(ppoFile);
  return r;
}

bool goldenEnabled() { return std::getenv("VX_GOLDEN_INTERP") != nullptr; }

fs::path goldenDir() { return fs::path(VX_SOURCE_DIR) / "tests" / "golden" / "interp"; }

fs::path scratchDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("vx_golden_interp_" + std::to_string(getpid())) / name;
  fs::create_directories(d);
  return d;
}

}  // namespace

TEST(GoldenInterp, Scripts) {
  if (!goldenEnabled()) GTEST_SKIP() << "run by tests/golden/interp.sh";
  std::vector<fs::path> cases;
  for (auto& e : fs::directory_iterator(goldenDir()))
    if (e.path().extension() == ".prg") cases.push_back(e.path());
  std::sort(cases.begin(), cases.end());
  ASSERT_FALSE(cases.empty());
  for (const fs::path& prg : cases) {
    std::string name = prg.stem().string();
    std::string text = readFile(prg);
    fs::path out = fs::path(prg).replace_extension(".out");
    fs::path msg = fs::path(prg).replace_extension(".msg");
    fs::path ppo = fs::path(prg).replace_extension(".ppo");
    fs::path trace = fs::path(prg).replace_extension(".trace");
    for (Mode mode : {Mode::RunText, Mode::Interpreter}) {
      const char* how = mode == Mode::RunText ? "VX_RUNTEXT" : "TInterpreter";
      RunResult r = runIsolated(text, mode, scratchDir(name));
      if (std::getenv("VX_GOLDEN_UPDATE") && mode == Mode::Interpreter) {
        // Writes the expected files from this run, for review.
        std::ofstream(out, std::ios::binary) << r.out;
        if (!r.messages.empty()) std::ofstream(msg, std::ios::binary) << r.messages;
        std::ofstream(ppo, std::ios::binary) << r.ppo;
        if (fs::exists(trace)) std::ofstream(trace, std::ios::binary) << r.trace;
      }
      EXPECT_TRUE(r.exited) << name << " via " << how;
      EXPECT_EQ(r.out, readFile(out)) << name << " via " << how;
      std::string expectedMessages = fs::exists(msg) ? readFile(msg) : std::string();
      EXPECT_EQ(r.messages, expectedMessages) << name << " via " << how;
      if (fs::exists(trace)) {
        EXPECT_EQ(r.trace, readFile(trace)) << name << " via " << how;
      }
      if (mode == Mode::Interpreter && fs::exists(ppo)) {
        EXPECT_EQ(r.ppo, readFile(ppo)) << name;
      }
    }
  }
}

TEST(GoldenInterp, OracleScripts) {
  if (!goldenEnabled()) GTEST_SKIP() << "run by tests/golden/interp.sh";
  const char* shared = std::getenv("VX_SHARED_DIR");
  fs::path oracle = fs::path(shared ? shared : VX_SHARED_DIR) / "oracle";
  if (!fs::is_directory(oracle)) GTEST_SKIP() << "no oracle scripts at " << oracle;
  std::istringstream list(readFile(goldenDir() / "oracle.list"));
  std::vector<std::string> expected;
  for (std::string line; std::getline(list, line);)
    if (!line.empty() && line[0] != '#') expected.push_back(line);
  std::vector<std::string> passing, failing;
  for (auto& e : fs::directory_iterator(oracle)) {
    if (e.path().extension() != ".prg") continue;
    std::string name = e.path().stem().string();
    fs::path dir = scratchDir("oracle_" + name);
    fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
    RunResult r = runIsolated(readFile(e.path()), Mode::RunText, dir);
    bool ok = r.exited && r.out == readFile(fs::path(e.path()).replace_extension(".out")) && r.messages.empty();
    (ok ? passing : failing).push_back(name);
    if (!ok && std::getenv("VX_GOLDEN_SHOW")) {
      std::ofstream(dir / "got.out", std::ios::binary) << r.out;
      std::string cmd = "diff " + (fs::path(e.path()).replace_extension(".out")).string() + " " +
                        (dir / "got.out").string() + " | head -20";
      std::printf("---- %s\n%s", name.c_str(), r.messages.substr(0, 2000).c_str());
      std::fflush(stdout);
      if (std::system(cmd.c_str()) < 0) std::printf("diff failed\n");
    }
  }
  std::sort(passing.begin(), passing.end());
  std::sort(failing.begin(), failing.end());
  std::string summary;
  for (auto& n : passing) summary += " " + n;
  std::printf("oracle scripts passing:%s\n", summary.c_str());
  summary.clear();
  for (auto& n : failing) summary += " " + n;
  std::printf("oracle scripts failing:%s\n", summary.c_str());
  for (const std::string& n : expected)
    EXPECT_NE(std::find(passing.begin(), passing.end(), n), passing.end()) << "oracle script " << n;
}

// The language scripts of tests/golden/lang/interp.list through a
// TInterpreter fed the file's text: the same output and messages as `vx`
// gives (each expected message line a part of the message shown).
TEST(GoldenLang, ScriptsThroughTInterpreter) {
  if (!goldenEnabled()) GTEST_SKIP() << "run by tests/golden/lang.sh";
  const fs::path lang = fs::path(VX_SOURCE_DIR) / "tests" / "golden" / "lang";
  std::istringstream list(readFile(lang / "interp.list"));
  for (std::string name; std::getline(list, name);) {
    if (name.empty() || name[0] == '#') continue;
    fs::path dir = scratchDir("lang_" + name);
    for (auto& e : fs::directory_iterator(lang))
      fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
    RunResult r = runIsolated(readFile(lang / (name + ".prg")), Mode::Script, dir);
    EXPECT_TRUE(r.exited) << name;
    EXPECT_EQ(r.out, readFile(lang / (name + ".out"))) << name;
    std::vector<std::string> want, got;
    std::istringstream w(fs::exists(lang / (name + ".err")) ? readFile(lang / (name + ".err")) : std::string());
    for (std::string line; std::getline(w, line);) want.push_back(line);
    std::istringstream g(r.messages);
    for (std::string line; std::getline(g, line);) got.push_back(line);
    ASSERT_EQ(got.size(), want.size()) << name << ":\n" << r.messages;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NE(got[i].find(want[i]), std::string::npos) << name << ": " << got[i];
  }
}
