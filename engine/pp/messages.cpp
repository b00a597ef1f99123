/*
 * Reports to the user through a replaceable message handler and a trace file, and gives script
 * values the text form that both channels use. Messages end in messageBox, which picks the
 * installed handler or the stderr default. Handler, interactive flag and report count live in one
 * shared state, and the count rises before delivery is attempted. Trace entries go just to a file
 * that already exists, so resetTrace must have created it before traceLog can record anything.
 */
#include "pp/messages.hpp"

#include <cstdio>
#include <string>

#include "xrt/console.hpp"
#include "xrt/format.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace vx {
namespace {

struct MessageState {
  MessageHandler handler;
  bool interactive = false;
  unsigned long reports = 0;  // messages shown and trace entries written
};

// The static is built on first use, so a call made during another file's static initialization
// still finds it ready.
MessageState& state() {
  static MessageState s;
  return s;
}

int defaultHandler(int, const std::string& text, const std::string& title, int) {
  xrt::console::flush();
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
  // Reads through the newline, so extra characters typed before Enter do not acknowledge the next
  // message; end of input also ends the wait.
  if (state().interactive)  // wait for Enter (stdio: no stream library to set up at start)
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
    }
  return 1;
}

// Pads but never cuts: at width 5, "42" gains three spaces, while "123456" stays whole.
std::string padLeft(const std::string& s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string lineField(int line) { return padLeft(std::to_string(line), 5); }

// The interpreter's procedure stack, when the interpreter is loaded.
bool interpreterLevel(int level, std::string& name, int& line) {
  // Both functions are looked up by name on each call, so the trace works whether or not the
  // interpreter is present.
  xrt::Symbol* nameFn = xrt::findSymbol("VX_PROCNAME");
  xrt::Symbol* lineFn = xrt::findSymbol("VX_PROCLINE");
  if (!nameFn || !nameFn->fn || !lineFn || !lineFn->fn) return false;
  xrt::Value n = xrt::call(nameFn, {xrt::Value::integer(level)});
  // An empty or non-string name means there is no such level; this false is what ends the loop in
  // traceLog.
  if (!n.isString() || n.str().empty()) return false;
  name = n.str();
  line = static_cast<int>(xrt::call(lineFn, {xrt::Value::integer(level)}).toInt());
  return true;
}

}  // namespace

MessageHandler setMessageHandler(MessageHandler handler) {
  MessageHandler old = std::move(state().handler);
  // Storing an empty handler brings the default back, since messageBox tests it before calling.
  state().handler = std::move(handler);
  return old;
}

void setInteractiveMessages(bool on) { state().interactive = on; }

unsigned long reportsMade() { return state().reports; }

int messageBox(int owner, const std::string& text, const std::string& title, int style) {
  ++state().reports;
  auto& h = state().handler;
  return h ? h(owner, text, title, style) : defaultHandler(owner, text, title, style);
}

void showMessage(const xrt::Value& text) { messageBox(0, xToStr(text), kMessageTitle, 0); }
void showMessage(const std::string& text) { messageBox(0, text, kMessageTitle, 0); }

std::string xToStr(const xrt::Value& in) {
  const xrt::Value& v = in.deref();
  switch (v.type()) {
    case xrt::Type::Nil: return "NIL";
    case xrt::Type::String: return v.str();
    case xrt::Type::Date: return xrt::fmt::dateToText(v.asDate());
    case xrt::Type::Logical: return v.asLogical() ? ".T." : ".F.";
    case xrt::Type::Integer:
    case xrt::Type::Double: return xrt::fmt::str(v);
    case xrt::Type::Array: return "{ Array of " + std::to_string(v.items().size()) + " Items }";
    case xrt::Type::Block: return "{|| Block }";
    case xrt::Type::Object: return "{ Object }";
    default: return std::string("Type: ") + v.typeLetter();
  }
}

void traceLog(const xrt::Value* args, int count) {
  // Counted before the file is opened, so reportsMade() rises even when the entry is lost.
  ++state().reports;
  // "r+" opens an existing file only: a missing trace file loses the entry.
  std::FILE* f = std::fopen(kTraceFile, "r+b");
  if (!f) return;
  // "r+b" starts at offset 0; without this seek the new entry would overwrite the oldest ones.
  std::fseek(f, 0, SEEK_END);
  auto& cs = xrt::CallStack::instance();
  std::string out;
  // Level 0 is TRACELOG itself; level 1 its caller.
  out += "[" + cs.procName(1) + "] (" + lineField(cs.procLine(1)) + ") Called from: \r\n";
  for (size_t level = 2;; ++level) {
    std::string name = cs.procName(level);
    if (name.empty()) break;
    out += std::string(30, ' ') + name + "(" + lineField(cs.procLine(level)) + ")\r\n";
  }
  std::string name;
  int line = 0;
  // Level 0 is probed first so that the heading appears just when there is a level to list; the
  // loop then fetches it again.
  if (interpreterLevel(0, name, line)) {
    out += "Interpreter:\r\n";
    for (int level = 0; interpreterLevel(level, name, line); ++level)
      out += std::string(30, ' ') + name + "(" + lineField(line) + ")\r\n";
  }
  // Values past the fifteenth are dropped: with 20 arguments, indexes 0 to 14 are written.
  for (int i = 0; i < count && i < 15; ++i) out += ">>>" + xToStr(args[i]) + "<<<\r\n";
  out += "\r\n";
  std::fwrite(out.data(), 1, out.size(), f);
  std::fclose(f);
}

void resetTrace() {
  if (std::FILE* f = std::fopen(kTraceFile, "wb")) std::fclose(f);
}

}  // namespace vx

XRT_FUNC(XTOSTR) { return xrt::Value::string(vx::xToStr(args[0])); }

XRT_FUNC(MESSAGEBOX) {
  std::string text = args[1].isString() ? args[1].str() : vx::xToStr(args[1]);
  // Unlike the text, a title that is not a string is not converted but becomes empty.
  std::string title = args[2].isString() ? args[2].str() : std::string();
  return xrt::Value::integer(vx::messageBox(static_cast<int>(args[0].toInt()), text, title,
                                            static_cast<int>(args[3].toInt())));
}

XRT_FUNC(TRACELOG) {
  std::vector<xrt::Value> vals;
  for (int i = 0; i < args.count(); ++i) vals.push_back(args[i]);
  vx::traceLog(vals.data(), static_cast<int>(vals.size()));
  return xrt::Value::logical(true);
}
