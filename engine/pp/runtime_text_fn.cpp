// Script functions that preprocess or load code while a script runs.
#include <string>
#include <vector>

#include "pp/lineproc.hpp"
#include "pp/ppstate.hpp"
#include "xrt/error.hpp"
#include "xrt/symbol.hpp"

using xrt::Value;

// __PREPROCESS(cText): cText preprocessed with the rules in force, one
// output line per input line (joined by line feeds). Directives in the text
// change the rules as they would in a script; nothing is compiled.
XRT_FUNC(__PREPROCESS) {
  if (!args[0].isString()) return Value::string("");
  auto& pp = vx::ppState();
  struct CompileModeOff {
    bool& mode;
    bool saved;
    ~CompileModeOff() { mode = saved; }
  } off{pp.bCompileMode, pp.bCompileMode};
  pp.bCompileMode = false;
  std::vector<std::string> lines;
  vx::VX_PREPROTEXT(args[0].view(), &lines);
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return Value::string(std::move(out));
}

// __HRBRUN(): portable compiled modules need the Harbour virtual machine,
// which this engine does not have; the call fails with an error that says so.
XRT_FUNC(__HRBRUN) {
  xrt::ErrorInfo e;
  e.genCode = xrt::EG_UNSUPPORTED;
  e.description = "Portable compiled modules (.hrb) cannot be run by this engine; run the .prg source instead";
  e.operation = "__HRBRUN";
  e.args = Value::newArray();
  for (int i = 0; i < args.count(); ++i) e.args.mutableItems().push_back(args[i]);
  e.canSubstitute = true;
  return xrt::raiseSubstitute(std::move(e));
}
