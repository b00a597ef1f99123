// Messages and the trace file: the two channels through which the engine
// reports to its user.
#pragma once

#include <functional>
#include <string>

#include "xrt/value.hpp"

namespace vx {

// The title of every engine message.
inline constexpr const char* kMessageTitle = "VX for Windows";

// The platform message box: shows text under title and returns the code of
// the button pressed (1 = OK). The default handler writes one line to stderr
// and returns 1; a host (or a test) installs its own.
using MessageHandler = std::function<int(int owner, const std::string& text, const std::string& title, int style)>;
MessageHandler setMessageHandler(MessageHandler handler);  // returns the previous one
int messageBox(int owner, const std::string& text, const std::string& title, int style);
// How many messages and trace entries the engine has made so far: a caller
// tells by the count whether a step reported anything.
unsigned long reportsMade();
// When set, the default handler waits for Enter after each message.
void setInteractiveMessages(bool on);

// An engine message: MESSAGEBOX(0, XTOSTR(text), "VX for Windows", 0).
void showMessage(const xrt::Value& text);
void showMessage(const std::string& text);

// XTOSTR(): the text form of any value used by messages and traces.
std::string xToStr(const xrt::Value& v);

// TRACELOG(): appends one entry to "Trace.Log" (never creates it).
void traceLog(const xrt::Value* args, int count);
inline constexpr const char* kTraceFile = "Trace.Log";
// VXINIT: creates or empties "Trace.Log".
void resetTrace();

}  // namespace vx
