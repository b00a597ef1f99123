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
// Text through the DEVOUT route (screen or printer).
void outDev(std::string_view text);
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

// A screen driver: where the screen model's output goes.
class Driver {
 public:
  virtual ~Driver() = default;
  virtual const char* name() const = 0;
  virtual int rows() const { return 25; }
  virtual int cols() const { return 80; }
  // Sequential text (the ? route) written from the cursor at row, col;
  // line ends, returns and backspaces in it move the cursor.
  virtual void writeCon(int row, int col, std::string_view text) = 0;
  // Text placed at a position (the DEVOUT route).
  virtual void writeAt(int row, int col, std::string_view text) = 0;
  // Unrouted output of OUTSTD / OUTERR.
  virtual void writeStd(std::string_view text) = 0;
  virtual void writeErr(std::string_view text) = 0;
  virtual void flush() {}
};

// The stream driver; out and err receive the bytes (empty: stdout, stderr).
using Sink = std::function<void(std::string_view)>;
std::unique_ptr<Driver> makeStreamDriver(Sink out = {}, Sink err = {});

// Replaces the screen's driver (the cursor goes home) and returns the old one.
std::unique_ptr<Driver> setDriver(std::unique_ptr<Driver> driver);

// Resets the console for a new run: cursor and print head home, default
// colours, files closed.
void reset();

}  // namespace xrt::console
