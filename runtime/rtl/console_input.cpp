// The console's wait states: WAIT (__WAIT), ACCEPT (__ACCEPT, __ACCEPTSTR)
// and INPUT (__INPUT). Keys come through INKEY(), so a pipe on standard
// input drives them and its end finishes them.
#include <string>

#include "xrt/console.hpp"
#include "xrt/gt.hpp"
#include "xrt/macro.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace xrt {
namespace {

constexpr size_t kAcceptLimit = 255;
constexpr const char* kWaitPrompt = "Press any key to continue...";

struct AcceptState {
  std::string lastAccepted;  // __ACCEPTSTR()
};

AcceptState& acceptState() {
  static AcceptState s;
  return s;
}

// The caller of the wait state, as SET KEY actions receive it.
Value callerName() { return Value::string(CallStack::instance().procName(1)); }
Value callerLine() { return Value::integer(CallStack::instance().procLine(1)); }

// Runs the SET KEY action of key if there is one.
bool keyAction(int key) {
  return call("HB_SETKEYCHECK", {Value::integer(key), callerName(), callerLine(), Value::string("")}).asLogical();
}

std::string accept(Args& args) {
  if (args.count() >= 1) {
    Value prompt = args[0];
    console::qout(std::span<const Value>(&prompt, 1));
  }
  std::string line;
  for (;;) {
    int key = gt::inkey(0, gt::keys::INKEY_KEYBOARD);
    if (key == 0 || key == gt::keys::K_ENTER) break;
    if (key == gt::keys::K_BS || key == 19) {  // Backspace, Left
      if (!line.empty()) {
        line.pop_back();
        console::outAlt("\b \b");
      }
    } else if (key >= 32 && key <= 255 && line.size() < kAcceptLimit) {
      line += static_cast<char>(key);
      console::outAlt(std::string_view(&line.back(), 1));
    }
  }
  acceptState().lastAccepted = line;
  return line;
}

}  // namespace

// __WAIT([prompt]): shows the prompt, waits for a key; returns it as a
// character when it is printable, else "".
XRT_FUNC(__WAIT) {
  Value prompt = args.count() >= 1 && !args[0].isNil() ? args[0] : Value::string(kWaitPrompt);
  console::qout(std::span<const Value>(&prompt, 1));
  int key;
  do {
    key = gt::inkey(0, gt::keys::INKEY_KEYBOARD);
  } while (key != 0 && keyAction(key));
  return Value::string(key >= 32 && key <= 255 ? std::string(1, static_cast<char>(key)) : std::string());
}

// __ACCEPT([prompt]): reads a line (Enter ends it, Backspace takes back).
XRT_FUNC(__ACCEPT) { return Value::string(accept(args)); }

XRT_FUNC(__ACCEPTSTR) { return Value::string(acceptState().lastAccepted); }

// __INPUT([prompt]): reads a line and evaluates it; NIL for an empty one.
XRT_FUNC(__INPUT) {
  std::string line = accept(args);
  if (line.find_first_not_of(" \t") == std::string::npos) return {};
  return macro::evaluate(line);
}

}  // namespace xrt
