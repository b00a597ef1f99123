// Routing of console output: the screen, the alternate and extra files and
// the printer, as SET CONSOLE/ALTERNATE/PRINTER/DEVICE select.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "xrt/console.hpp"
#include "xrt/gt.hpp"
#include "xrt/format.hpp"
#include "xrt/settings.hpp"

namespace xrt {

// Case does not matter, and any other device name sends device output to the screen.
bool Settings::devicePrinter() const { return strcasecmp(device.c_str(), "PRINTER") == 0; }

namespace console {
namespace {

constexpr char kLineEnd[] = "\n";
constexpr char kDefaultPrinter[] = "PRN";

// A null fp means closed, and writes to a closed file do nothing, so callers need not test for it.
// There is no destructor here; the owner must call close().
struct OutputFile {
  std::FILE* fp = nullptr;
  void close() {
    if (fp) std::fclose(fp);
    fp = nullptr;
  }
  void write(std::string_view text) {
    if (fp && !text.empty()) std::fwrite(text.data(), 1, text.size(), fp);
  }
  // count copies of ch, written in pieces (a margin or a move can be large).
  void repeat(char ch, int64_t count) {
    char piece[512];
    std::memset(piece, ch, sizeof piece);
    while (fp && count > 0) {
      // A count of 1200 goes out as 512, 512 and 176 characters; zero or a negative count writes
      // nothing.
      size_t n = count > static_cast<int64_t>(sizeof piece) ? sizeof piece : static_cast<size_t>(count);
      std::fwrite(piece, 1, n, fp);
      count -= static_cast<int64_t>(n);
    }
  }
};

// The console's open files and the print head.
struct ConsoleFiles {
  OutputFile alternate;
  OutputFile extra;
  OutputFile printer;
  bool printerTried = false;  // the default printer file was opened (or failed)
  // The head position is counted from what is sent, not read from a device.
  int pRow = 0;
  int pCol = 0;
  ~ConsoleFiles() {
    alternate.close();
    extra.close();
    printer.close();
  }
};

ConsoleFiles& files() {
  static ConsoleFiles f;
  return f;
}

// name + ext when name has no extension in its last path component; the
// SET DEFAULT directory goes in front of a name without a directory.
std::string withDefaults(const std::string& name, const char* ext) {
  std::string out = name;
  size_t slash = out.find_last_of('/');
  size_t dot = out.find_last_of('.');
  // A dot before the last slash belongs to a directory, so "a.b/out" still gets the extension.
  // With ".txt" and the default directory "/data", "out" becomes "/data/out.txt".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) out += ext;
  const std::string& dir = settings().defaultPath;
  if (slash == std::string::npos && !dir.empty()) {
    std::string prefix = dir;
    if (prefix.back() != '/') prefix += '/';
    out = prefix + out;
  }
  return out;
}

// The printer device names, which take no extension.
bool deviceName(const std::string& name) {
  return strcasecmp(name.c_str(), "PRN") == 0 ||
         (name.size() == 4 && strncasecmp(name.c_str(), "LPT", 3) == 0 && name[3] >= '1' && name[3] <= '9');
}

// The old file is closed first, so it is gone even when the new one cannot be opened. An empty
// name just closes and counts as success. On success name is replaced by the full path; on failure
// it stays as given.
bool openFile(OutputFile& f, std::string& name, bool additive, const char* ext) {
  f.close();
  if (name.empty()) return true;
  std::string path = withDefaults(name, deviceName(name) ? "" : ext);
  f.fp = std::fopen(path.c_str(), additive ? "ab" : "wb");
  if (!f.fp) return false;
  name = path;
  return true;
}

// The printer file, opening the default one on first use.
OutputFile* printer() {
  ConsoleFiles& fs = files();
  if (!fs.printer.fp && !fs.printerTried) {
    // Set before the attempt, so a failed open is not repeated for each piece of output.
    // openPrintFile() with an empty name or reset() allows another try.
    fs.printerTried = true;
    // Without a name the printer is the default device, a file "PRN".
    std::string name = settings().printFile.empty() ? std::string(kDefaultPrinter) : settings().printFile;
    // Opening the file can change errno; restoring it keeps the value the caller had before the
    // output.
    int saved = errno;
    // Opens for appending, and passes a local copy so that the expanded path does not end up in
    // the settings.
    openFile(fs.printer, name, true, ".prn");
    errno = saved;
  }
  return fs.printer.fp ? &fs.printer : nullptr;
}

void toPrinter(std::string_view text) {
  if (OutputFile* p = printer()) {
    p->write(text);
    // The column advances by bytes, and only when a printer file is open.
    files().pCol += static_cast<int>(text.size());
  }
}

void screenWrite(std::string_view text) {
  gt::Screen& s = gt::screen();
  s.writeCon(text, s.palette.attr());
}

}  // namespace

std::string outText(const Value& in) {
  const Value& v = in.deref();
  switch (v.type()) {
    case Type::Array:
    case Type::Block:
    case Type::Object:
      return {};
    default:
      return fmt::display(v);
  }
}

// The switches are independent, so one text can go to several targets. SET DEVICE plays no part
// here; it steers outDev() and devPos().
void outAlt(std::string_view text) {
  const Settings& s = settings();
  if (s.console) screenWrite(text);
  ConsoleFiles& fs = files();
  if (s.alternate) fs.alternate.write(text);
  if (s.extra) fs.extra.write(text);
  if (s.printer) toPrinter(text);
}

void newLine() {
  const Settings& s = settings();
  if (s.console) screenWrite(kLineEnd);
  ConsoleFiles& fs = files();
  if (s.alternate) fs.alternate.write(kLineEnd);
  if (s.extra) fs.extra.write(kLineEnd);
  if (s.printer) {
    if (OutputFile* p = printer()) {
      p->write(kLineEnd);
      ++fs.pRow;
      fs.pCol = 0;
      // The margin is printed as blanks and counted in the column, so after a new line with margin
      // 5 the head stands at column 5.
      p->repeat(' ', s.margin);
      fs.pCol = s.margin;
    }
  }
}

namespace {
void outValues(std::span<const Value> values) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) outAlt(" ");
    const Value& v = values[i].deref();
    if (v.isString()) outAlt(v.view());
    else outAlt(outText(v));
  }
}
}  // namespace

// The line end comes before the values, so the cursor stays behind the last one and qqout() can
// continue the line.
void qout(std::span<const Value> values) {
  newLine();
  outValues(values);
}

void qqout(std::span<const Value> values) { outValues(values); }

// Goes to the printer or the screen, never both, and does not reach the alternate or extra file.
void outDev(std::string_view text) {
  if (settings().devicePrinter()) {
    toPrinter(text);
    return;
  }
  gt::Screen& s = gt::screen();
  s.write(text, s.palette.attr());
}

void outDev(std::string_view text, std::string_view colorSpec) {
  if (settings().devicePrinter()) {
    toPrinter(text);
    return;
  }
  gt::Screen& s = gt::screen();
  // The colour applies to this write alone: the palette is not changed, and its first pair serves
  // as the fallback for parsing.
  s.write(text, gt::parseColor(colorSpec, s.palette.pairs[0]).attr());
}

void outStd(std::string_view text) {
  gt::Screen& s = gt::screen();
  bool written = s.driver->writeStd(text);
  // The screen gets the text in either case; the last argument tells it whether the driver failed
  // to take it. outErr() differs, using the screen only when the driver declines.
  s.writeCon(text, s.palette.attr(), !written);
}

void outErr(std::string_view text) {
  gt::Screen& s = gt::screen();
  if (!s.driver->writeErr(text)) s.writeCon(text, s.palette.attr());
}

void setPos(int r, int c) {
  gt::Screen& s = gt::screen();
  s.row = r < 0 ? 0 : (r > s.maxRow() ? s.maxRow() : r);
  s.col = c < 0 ? 0 : (c > s.maxCol() ? s.maxCol() : c);
}

// A print head only moves forward, so going back needs control characters. From row 10, column 20
// with no margin, (12, 5) sends two line feeds and 5 blanks, (10, 5) a carriage return and 5
// blanks, and (3, 5) a form feed, a carriage return, 3 line feeds and 5 blanks.
void devPos(int r, int c) {
  if (!settings().devicePrinter()) {
    setPos(r, c);
    return;
  }
  ConsoleFiles& fs = files();
  OutputFile* p = printer();
  OutputFile none;  // no printer: the head still moves
  OutputFile& out = p ? *p : none;
  if (r < 0) r = 0;
  if (c < 0) c = 0;
  // The head column includes the margin. The sum is made in 64 bits and capped to an int at the
  // end.
  int64_t target = static_cast<int64_t>(c) + settings().margin;
  // Must come before the line feeds: a new page resets the row to 0, and the next step counts down
  // from there.
  if (r < fs.pRow) {
    out.write("\x0C\r");
    fs.pRow = fs.pCol = 0;
  }
  if (r > fs.pRow) {
    out.repeat('\n', r - fs.pRow);
    fs.pRow = r;
    fs.pCol = 0;
  }
  if (target < fs.pCol) {
    out.write("\r");
    fs.pCol = 0;
  }
  out.repeat(' ', target - fs.pCol);
  fs.pCol = static_cast<int>(target > 0x7fffffff ? 0x7fffffff : target);
}

int row() { return gt::screen().row; }
int col() { return gt::screen().col; }
int maxRow() { return gt::screen().maxRow(); }
int maxCol() { return gt::screen().maxCol(); }

int pRow() { return files().pRow; }
int pCol() { return files().pCol; }

void eject() {
  if (OutputFile* p = printer()) p->write("\x0C\r");
  // The counters return to 0 even when no printer file is open.
  files().pRow = files().pCol = 0;
}

// The margin is not added here, unlike in devPos(), and negative values become 0.
void setPrc(int r, int c) {
  files().pRow = r < 0 ? 0 : r;
  files().pCol = c < 0 ? 0 : c;
}

bool openAltFile(std::string& name, bool additive) {
  return openFile(files().alternate, name, additive, ".txt");
}

bool openExtraFile(std::string& name, bool additive) {
  return openFile(files().extra, name, additive, ".prn");
}

bool openPrintFile(std::string& name, bool additive) {
  ConsoleFiles& fs = files();
  // A named file that fails to open still counts as tried, so printer() does not fall back to the
  // default one.
  fs.printerTried = !name.empty();  // no name: the default printer on next use
  return openFile(fs.printer, name, additive, ".prn");
}

std::string color() { return gt::screen().palette.text(); }

void setColor(std::string_view spec) { gt::screen().palette.apply(spec); }

void flush() {
  gt::Screen& s = gt::screen();
  s.show();
  s.driver->flush();
  ConsoleFiles& fs = files();
  // Closed files are skipped because fflush() on a null pointer would flush every open output
  // stream.
  for (OutputFile* f : {&fs.alternate, &fs.extra, &fs.printer})
    if (f->fp) std::fflush(f->fp);
}

// The old driver is flushed and closed while the screen still holds it. After the swap the
// parameter owns it, and it goes back to the caller. The screen takes the new driver's size before
// it is shown.
std::unique_ptr<Driver> setDriver(std::unique_ptr<Driver> driver) {
  gt::Screen& s = gt::screen();
  s.driver->flush();
  s.driver->close(s);
  std::swap(s.driver, driver);
  s.resize(s.driver->rows(), s.driver->cols());
  s.row = s.col = 0;
  s.show();
  return driver;
}

void reset() {
  ConsoleFiles& fs = files();
  fs.alternate.close();
  fs.extra.close();
  fs.printer.close();
  // Lets the default printer file be opened again on the next printer output.
  fs.printerTried = false;
  fs.pRow = fs.pCol = 0;
  gt::Screen& s = gt::screen();
  s.row = s.col = 0;
  s.palette = gt::Palette();
  if (s.dispCount > 0) {
    // The count is cleared before show(), so an unfinished dispBegin() does not carry over the
    // reset.
    s.dispCount = 0;
    s.show();
  }
}

}  // namespace console
}  // namespace xrt
