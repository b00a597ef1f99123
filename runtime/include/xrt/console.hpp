// Console output as the language routes it.
//
//   ? / ?? (QOut, QQOut)  -> the screen when SET CONSOLE is on, the alternate
//                            file (SET ALTERNATE), the extra file and the
//                            printer (SET PRINTER ON)
//   @ ... SAY (DevOut)    -> the screen at the cursor, or the printer when
//                            SET DEVICE TO PRINTER
//   OutStd / OutErr       -> standard output / standard error, unrouted
//
// The screen is one model (rows, columns, cursor, colours) drawn by a driver
// chosen at start; the `stream` driver writes plain sequential text.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "xrt/value.hpp"

namespace xrt::console {

// A value as ? shows it: fmt::display, except that arrays, blocks and objects
// show nothing.
std::string outText(const Value& v);

// QOUT(): a line end, then the values separated by one blank.
void qout(std::span<const Value> values);
// QQOUT(): the values separated by one blank, no line end.
void qqout(std::span<const Value> values);
// Text through the ? routes (console, alternate, extra, printer).
void outAlt(std::string_view text);
// A line end through the ? routes (and the printer margin).
void newLine();
// Text through the DEVOUT route (screen or printer); with a colour string
// the screen shows it in that colour's first pair.
void outDev(std::string_view text);
void outDev(std::string_view text, std::string_view colorSpec);
// Unrouted standard output / standard error.
void outStd(std::string_view text);
void outErr(std::string_view text);

// DEVPOS(): the screen cursor, or the print head on SET DEVICE TO PRINTER.
void devPos(int row, int col);
// SETPOS(): the screen cursor.
void setPos(int row, int col);
int row();
int col();
int maxRow();
int maxCol();

// The printer: head position, __EJECT, SETPRC.
int pRow();
int pCol();
void eject();
void setPrc(int row, int col);

// SET ALTERNATE TO / SET PRINTER TO / _SET_EXTRAFILE: opens (or with an empty
// name closes) the file. Returns false with errno set when it cannot be
// opened; the name keeps the default extension added when it had none.
bool openAltFile(std::string& name, bool additive);
bool openPrintFile(std::string& name, bool additive);
bool openExtraFile(std::string& name, bool additive);

// SETCOLOR() / SET COLOR: the colour string, normalised ("W/N,N/W,N/N,N/N,N/W").
std::string color();
// Sets the colours named in spec; an empty spec restores the default.
void setColor(std::string_view spec);

// Writes buffered output through.
void flush();

}  // namespace xrt::console

namespace xrt::gt {
class Screen;
struct InputEvent;
}  // namespace xrt::gt

namespace xrt::console {

// A screen driver: shows the screen model and supplies input events. The
// stream driver writes the text of the output calls as it comes; the
// full-screen drivers show the model's cells.
class Driver {
 public:
  virtual ~Driver() = default;
  virtual const char* name() const = 0;
  // The size the screen takes when the driver is attached (a terminal: its
  // window).
  virtual int rows() const { return 25; }
  virtual int cols() const { return 80; }
  // Whether the driver shows the model's cells (not a text stream).
  virtual bool fullScreen() const { return false; }
  // Sequential text (the ? route) written from the cursor at row, col;
  // line ends, returns and backspaces in it move the cursor.
  virtual void writeCon(int row, int col, std::string_view text) {}
  // Text placed at a position (the DEVOUT route).
  virtual void writeAt(int row, int col, std::string_view text) {}
  // Unrouted output of OUTSTD / OUTERR. False: the stream is the screen,
  // so the text goes onto it as ? output does.
  virtual bool writeStd(std::string_view text) = 0;
  virtual bool writeErr(std::string_view text) = 0;
  // Shows the model (called when it changed outside DISPBEGIN, at the
  // outermost DISPEND and before waiting for input).
  virtual void show(gt::Screen& screen) {}
  virtual void flush() {}
  // The driver leaves the screen (replaced, or the program ends).
  virtual void close(gt::Screen& screen) {}
  // The next input event, waiting up to timeoutMs (negative: without limit).
  enum class Input { Event, None, Ended };
  virtual Input poll(int timeoutMs, gt::InputEvent& event) { return Input::Ended; }
  // SETMODE(): whether the driver takes a screen of that size.
  virtual bool setMode(int rows, int cols) { return true; }
  virtual void beep() {}
  // Asks for mouse events; whether there is a mouse.
  virtual bool startMouse() { return false; }
  virtual bool isColor() const { return true; }
};

// The stream driver; out and err receive the bytes (empty: stdout, stderr);
// keys are read from inputFd (negative: none, the input has ended).
using Sink = std::function<void(std::string_view)>;
std::unique_ptr<Driver> makeStreamDriver(Sink out = {}, Sink err = {}, int inputFd = 0);

// Replaces the screen's driver (the cursor goes home) and returns the old one.
std::unique_ptr<Driver> setDriver(std::unique_ptr<Driver> driver);

// Resets the console for a new run: cursor and print head home, default
// colours, files closed.
void reset();

}  // namespace xrt::console
