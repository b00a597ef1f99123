// The program's arguments: HB_ARGC, HB_ARGV, HB_ARGSTRING, HB_ARGCHECK.
#include "xrt/process.hpp"

#include "xrt/symbol.hpp"

namespace xrt {

ProcessState& processState() {
  static ProcessState s;
  return s;
}

void setProgramArgs(int argc, char** argv) {
  std::vector<std::string> v;
  for (int i = 0; i < argc; ++i) v.emplace_back(argv[i] ? argv[i] : "");
  setProgramArgs(std::move(v));
}

void setProgramArgs(std::vector<std::string> argv) { processState().argv = std::move(argv); }

int programErrorLevel() { return processState().nErrorLevel; }

namespace {

// The text after "//name" (and an optional ':') among the internal
// arguments, compared without regard to case.
bool internalArg(std::string_view name, std::string& rest) {
  const auto& argv = processState().argv;
  std::string want = upper(name);
  for (size_t i = 1; i < argv.size(); ++i) {
    std::string_view a = argv[i];
    if (a.size() < 2 || a.substr(0, 2) != "//") continue;
    std::string body = upper(a.substr(2));
    if (body.compare(0, want.size(), want) != 0) continue;
    std::string_view tail = a.substr(2 + want.size());
    if (!tail.empty() && tail[0] == ':') tail.remove_prefix(1);
    rest = std::string(tail);
    return true;
  }
  return false;
}

}  // namespace

// HB_ARGC(): the number of arguments after the program name.
XRT_FUNC(HB_ARGC) {
  size_t n = processState().argv.size();
  return Value::integer(n ? static_cast<int64_t>(n - 1) : 0);
}

// HB_ARGV(n): argument n, 0 the program; "" beyond the last.
XRT_FUNC(HB_ARGV) {
  const auto& argv = processState().argv;
  int64_t n = args[0].isNumber() ? args[0].toInt() : 0;
  if (n < 0 || static_cast<size_t>(n) >= argv.size()) return Value::string("");
  return Value::string(argv[static_cast<size_t>(n)]);
}

XRT_FUNC(HB_ARGCHECK) {
  std::string rest;
  return Value::logical(args[0].isString() && internalArg(args[0].view(), rest));
}

XRT_FUNC(HB_ARGSTRING) {
  std::string rest;
  if (!args[0].isString() || !internalArg(args[0].view(), rest)) return Value::string("");
  return Value::string(std::move(rest));
}

}  // namespace xrt
