// The environment and the platform: GETENV, GETE, OS, FKMAX, FKLABEL, VERSION, HB_COMPILER,
// NETNAME, HB_OSNEWLINE, MEMORY, the language module (HB_LANGSELECT,
// HB_LANGNAME), code-page conversions, trace settings, CLIPPER520/530.
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "xrt/symbol.hpp"

namespace xrt {
namespace {

struct EnvState {
  std::string cLangId = "EN";  // HB_LANGSELECT()
  int nTraceState = 0;         // HB_TRACESTATE()
  int nTraceLevel = 3;         // HB_TRACELEVEL(): warnings
};

EnvState& envState() {
  static EnvState s;
  return s;
}

Value envValue(Args& args) {
  if (args[0].isString()) {
    const char* v = std::getenv(args[0].str().c_str());
    if (v) return Value::string(v);
  }
  if (args[1].isString()) return args[1];
  return Value::string("");
}

struct Language {
  const char* id;
  const char* name;
  const char* nativeName;
};
const Language kLanguages[] = {{"EN", "English", "English"}};

const Language* findLanguage(std::string_view id) {
  std::string want = upper(id);
  for (const Language& l : kLanguages)
    if (want == l.id) return &l;
  return nullptr;
}

// Strings pass unchanged: the byte values scripts hold are the code page.
Value sameText(Args& args) { return args[0].isString() ? args[0] : Value::string(""); }

}  // namespace

XRT_FUNC(GETENV) { return envValue(args); }
XRT_FUNC(GETE) { return envValue(args); }

XRT_FUNC(OS) {
  struct utsname u;
  if (::uname(&u) != 0) return Value::string("Linux");
  return Value::string(std::string(u.sysname) + " " + u.release + " " + u.machine);
}

// FKMAX(): the function keys a PC keyboard has; FKLABEL(n) "F<n>" for
// those, "" otherwise.
constexpr int kFunctionKeys = 40;
XRT_FUNC(FKMAX) { return Value::integer(kFunctionKeys); }
XRT_FUNC(FKLABEL) {
  if (!args[0].isNumber()) return Value::string("");
  int64_t n = args[0].toInt();
  if (n < 1 || n > kFunctionKeys) return Value::string("");
  return Value::string("F" + std::to_string(n));
}

XRT_FUNC(VERSION) { return Value::string("vx 0.1.0"); }

XRT_FUNC(HB_COMPILER) {
  std::string s;
#if defined(__clang__)
  s = "Clang C++ " __clang_version__;
#elif defined(__GNUC__)
  s = "GNU C++ " __VERSION__;
#else
  s = "C++";
#endif
  s += sizeof(void*) == 8 ? " (64-bit)" : " (32-bit)";
  return Value::string(s);
}

XRT_FUNC(NETNAME) {
  char host[HOST_NAME_MAX + 1] = {};
  if (::gethostname(host, sizeof host - 1) != 0) return Value::string("");
  return Value::string(host);
}

XRT_FUNC(HB_OSNEWLINE) { return Value::string("\n"); }

// MEMORY(n): 0 free memory for strings, 1 largest block, 2 memory for RUN,
// all in kilobytes; other kinds report 0.
XRT_FUNC(MEMORY) {
  int kind = args[0].isNumber() ? static_cast<int>(args[0].toInt()) : 0;
  if (kind < 0 || kind > 2) return Value::integer(0);
  struct sysinfo si;
  if (::sysinfo(&si) != 0) return Value::integer(0);
  uint64_t kb = static_cast<uint64_t>(si.freeram) * si.mem_unit / 1024;
  return Value::integer(static_cast<int64_t>(kb));
}

// HB_LANGSELECT([id]): the previous language id; unknown ids change nothing.
XRT_FUNC(HB_LANGSELECT) {
  EnvState& st = envState();
  Value old = Value::string(st.cLangId);
  if (args[0].isString())
    if (const Language* l = findLanguage(args[0].view())) st.cLangId = l->id;
  return old;
}

XRT_FUNC(HB_LANGNAME) {
  std::string id = args[0].isString() ? args[0].str() : envState().cLangId;
  const Language* l = findLanguage(id);
  if (!l) return Value::string("Harbour Language: (not installed)");
  return Value::string(std::string("Harbour Language: ") + l->id + " " + l->name + " (" + l->nativeName + ")");
}

XRT_FUNC(HB_ANSITOOEM) { return sameText(args); }
XRT_FUNC(HB_OEMTOANSI) { return sameText(args); }
XRT_FUNC(CONVTOOEMCP) { return sameText(args); }
XRT_FUNC(CONVTOANSICP) { return sameText(args); }

// HB_TRACESTATE([n]) / HB_TRACELEVEL([n]): the previous setting; this
// runtime writes no internal trace, so only the settings are kept.
XRT_FUNC(HB_TRACESTATE) {
  EnvState& st = envState();
  int old = st.nTraceState;
  if (args[0].isNumber()) st.nTraceState = args[0].toInt() ? 1 : 0;
  else if (args[0].isLogical()) st.nTraceState = args[0].asLogical() ? 1 : 0;
  return Value::integer(old);
}

XRT_FUNC(HB_TRACELEVEL) {
  EnvState& st = envState();
  int old = st.nTraceLevel;
  if (args[0].isNumber()) {
    int64_t n = args[0].toInt();
    if (n >= 0 && n <= 5) st.nTraceLevel = static_cast<int>(n);
  }
  return Value::integer(old);
}

// Compatibility markers that programs name to pull in the 5.2/5.3 library.
XRT_FUNC(CLIPPER520) { return Value(); }
XRT_FUNC(CLIPPER530) { return Value(); }

}  // namespace xrt
