#include "pp/vx_main.hpp"

#include <cstdlib>

#include "pp/file_preprocessor.hpp"
#include "pp/lineproc.hpp"
#include "pp/messages.hpp"
#include "pp/ppstate.hpp"
#include "pp/prepro_observer.hpp"
#include "rules/tables.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

bool contains(const std::string& text, const char* sw) { return text.find(sw) != std::string::npos; }

// The "-I" directory text of a switch argument: after its first "-I" up
// to the next blank (the next switch) or the argument's end, taken as
// written so that directory names keep their letter case. The argument
// loses it, so that a "-" inside a directory name reads as no switch.
std::string takeIncludeText(std::string& arg) {
  size_t at = xrt::upper(arg).find("-I");
  if (at == std::string::npos) return {};
  size_t from = at + 2;
  size_t end = arg.find(' ', from);
  if (end == std::string::npos) end = arg.size();
  std::string dirs = arg.substr(from, end - from);
  arg.erase(at, end - at);
  return dirs;
}

// Arguments 2 to 10 joined, in capitals, without the "-I" directory texts
// (collected in includeTexts).
std::string switchText(const std::vector<std::string>& args, std::vector<std::string>* includeTexts) {
  std::string raw;
  for (size_t i = 1; i < args.size() && i < 10; ++i) {
    std::string arg = args[i];
    std::string dirs = takeIncludeText(arg);
    if (includeTexts && (!dirs.empty() || arg.size() != args[i].size())) includeTexts->push_back(std::move(dirs));
    raw += arg;
  }
  return xrt::upper(raw);
}

std::vector<std::string> splitParameters(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t j = text.find(' ', i);
    if (j == std::string::npos) j = text.size();
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

std::vector<std::string> splitIncludePaths(const std::string& list) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= list.size()) {
    size_t semi = list.find(';', start);
    bool last = semi == std::string::npos;
    std::string elem = list.substr(start, last ? std::string::npos : semi - start);
    if (elem.empty()) {
      if (!last) out.push_back("\\");
    } else {
      char end = elem.back();
      if (end != '\\' && end != '/') elem += '\\';
      out.push_back(elem);
    }
    if (last) break;
    start = semi + 1;
  }
  return out;
}

bool runRequested(const std::vector<std::string>& args) { return contains(switchText(args, nullptr), "-R"); }

// The driver's work, inside the caller's VX_MAIN frame.
DriverResult driverMain(const std::vector<std::string>& args) {
  DriverResult result;
  auto& files = filePpState();
  auto& pp = ppState();

  std::vector<std::string> includeTexts;
  std::string switches = switchText(args, &includeTexts);

  if (const char* inc = std::getenv("INCLUDE"))
    for (auto& dir : splitIncludePaths(inc)) files.aIncludePaths.push_back(dir);

  bool useStdRules = true;
  std::optional<std::string> outExt;
  for (const std::string& text : includeTexts)
    for (auto& dir : splitIncludePaths(text)) files.aIncludePaths.push_back(dir);
  if (!switches.empty()) {
    if (contains(switches, "-U")) useStdRules = false;
    if (contains(switches, "-R")) pp.bCompileMode = true;
    if (contains(switches, "-CCH")) files.bWriteCCH = true;
    if (contains(switches, "-DE")) pp.bDebugExp = true;
    if (contains(switches, "-DM")) pp.bDebugMatch = true;
    if (contains(switches, "-DP")) pp.bDebugOut = true;
    if (contains(switches, "-P")) outExt = ".vx$";
  }
  // The rule export belongs to preprocessing alone.
  if (pp.bCompileMode) files.bWriteCCH = false;
  // Explaining preprocesses only and writes nothing.
  if (pp.explain) {
    pp.bCompileMode = false;
    files.bWriteCCH = false;
    outExt.reset();
  }

  if (useStdRules) {
    initStandardRules();
  } else {
    showMessage("Not using standard rules.");
  }
  COMPILEDEFINE("__VX__");
  COMPILEDEFINE("__HARBOUR__");

  if (args.empty() || args[0].empty()) {
    result.ranPrompt = true;
    return result;
  }
  const std::string& fileArg = args[0];
  if (pp.bCompileMode) {
    std::string name = fileArg;
    std::vector<xrt::Value> params;
    size_t blank = fileArg.find(' ');
    if (blank != std::string::npos) {
      name = fileArg.substr(0, blank);
      for (auto& p : splitParameters(fileArg.substr(blank + 1))) params.push_back(xrt::Value::string(p));
    }
    xrt::Value ext = outExt ? xrt::Value::string(*outExt) : xrt::Value();
    size_t failedBefore = files.failedOpens.size();
    xrt::call("VX_RUN", {xrt::Value::string(name), xrt::Value::array(std::move(params)), ext});
    std::string opened = name.find('.') == std::string::npos ? name + ".prg" : name;
    for (size_t i = failedBefore; i < files.failedOpens.size(); ++i)
      if (files.failedOpens[i] == opened) result.fileOpened = false;
  } else {
    result.fileOpened = preproFile(fileArg, outExt, std::nullopt, true);
  }
  return result;
}

DriverResult VX_MAIN(const std::vector<std::string>& args) {
  // Traces and messages name the driver as the outermost procedure.
  xrt::FrameGuard frame(xrt::intern("VX_MAIN"), xrt::Args());
  return driverMain(args);
}

}  // namespace vx

// VX_MAIN(file, switches...): the driver from a script; up to ten strings.
XRT_FUNC(VX_MAIN) {
  std::vector<std::string> argv;
  for (int i = 0; i < args.count() && i < 10; ++i) argv.push_back(args[i].isString() ? args[i].str() : std::string());
  vx::driverMain(argv);
  return xrt::Value();
}
