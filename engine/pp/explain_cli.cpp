/*
 * Takes the explain switches out of the driver's arguments and runs the driver with an explainer
 * that collects what happened to the requested lines. takeExplainSwitches leaves the remaining
 * arguments for explainMain, which needs a filled request. explainMain sends the preprocessor's
 * console to stderr, runs VX_MAIN, puts the console back and then prints the collected lines as
 * text or JSON.
 */
#include "pp/explain_cli.hpp"

#include <cstdlib>

#include "pp/explain_report.hpp"
#include "pp/ppstate.hpp"
#include "pp/vx_main.hpp"

namespace vx {
namespace {

bool allDigits(std::string_view s) {
  // Nine digits at most keep the value below 2^31, so atol on accepted text cannot overflow even a
  // 32-bit long.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// LINE or LINE-LINE.
bool parseRange(std::string_view s, ExplainRequest& r) {
  const size_t dash = s.find('-');
  std::string_view a = s.substr(0, dash);
  // A single number serves as both ends: "7" gives 7 to 7. "12-" leaves an empty second half and
  // "1-2-3" leaves "2-3", so allDigits refuses both.
  std::string_view b = dash == std::string_view::npos ? a : s.substr(dash + 1);
  if (!allDigits(a) || !allDigits(b)) return false;
  r.from = std::atol(std::string(a).c_str());
  r.to = std::atol(std::string(b).c_str());
  return r.from >= 1 && r.to >= r.from;
}

}  // namespace

ExplainSwitches takeExplainSwitches(std::vector<std::string>& args) {
  ExplainSwitches out;
  std::optional<std::string> word;
  std::optional<long> whyLine;
  bool ranged = false;
  std::vector<std::string> kept;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--explain" || a.rfind("--explain=", 0) == 0) {
      if (!out.request) out.request.emplace();
      if (a.size() == 9) continue;
      std::string_view spec = std::string_view(a).substr(10);
      for (;;) {
        const size_t comma = spec.find(',');
        std::string_view item = spec.substr(0, comma);
        if (item == "json") {
          out.request->json = true;
        } else if (parseRange(item, *out.request)) {
          ranged = true;
        } else {
          out.error = "--explain=" + std::string(spec) + ": expected LINE, LINE-LINE or json";
          return out;
        }
        if (comma == std::string_view::npos) break;
        spec.remove_prefix(comma + 1);
      }
      continue;
    }
    if (a.rfind("--why-not=", 0) == 0) {
      word = a.substr(10);
      if (word->empty()) {
        out.error = "--why-not=WORD: the word is missing";
        return out;
      }
      // The next argument is taken as the line only when it is all digits; otherwise it stays an
      // ordinary argument.
      if (i + 1 < args.size() && allDigits(args[i + 1])) whyLine = std::atol(args[++i].c_str());
      continue;
    }
    kept.push_back(a);
  }
  if (word) {
    if (!out.request) out.request.emplace();
    // A number after the word overrides a range given with --explain. Without one, or with 0, a
    // one-line range such as --explain=12 must name the line; 12-15 is refused.
    if (whyLine && *whyLine >= 1) {
      out.request->from = out.request->to = *whyLine;
    } else if (!(ranged && out.request->from == out.request->to)) {
      out.error = "--why-not=" + *word + " needs the line: --why-not=" + *word + " LINE";
      return out;
    }
    out.request->whyNot = *word;
  }
  // The caller's args change only here, so a malformed switch leaves them as they were.
  args = std::move(kept);
  return out;
}

int explainMain(const std::vector<std::string>& args, const ExplainRequest& request, std::FILE* out) {
  auto& pp = ppState();
  // The report alone goes to out: the preprocessor's console output (#error,
  // traces) to stderr.
  auto savedConsole = pp.consoleWrite;
  pp.consoleWrite = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  };
  Explainer explainer(request);
  DriverResult r = VX_MAIN(args);
  pp.consoleWrite = std::move(savedConsole);
  for (const ExplainLine& line : explainer.lines()) {
    const std::string text = request.json ? explainJson(line) + "\n" : explainText(line);
    std::fwrite(text.data(), 1, text.size(), out);
  }
  std::fflush(out);
  return r.fileOpened ? 0 : 1;
}

}  // namespace vx
