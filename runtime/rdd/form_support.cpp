/*
 * Loads form files and routes the output of one report or label run. load() finds and reads the
 * file, hands the bytes to a parser and turns either failure into a raised error. FormOutput saves
 * the console, printer and extra-file settings, changes them for its lifetime and restores them in
 * its destructor, so it must outlive the lines written through it. The remaining functions turn
 * values into text and split or wrap that text.
 */
#include "form_support.hpp"

#include <cerrno>

#include "names.hpp"
#include "../rtl/file_support.hpp"
#include "xrt/console.hpp"
#include "xrt/error.hpp"
#include "xrt/format.hpp"
#include "xrt/settings.hpp"
#include "xrt/vm.hpp"

namespace xrt::rdd {
namespace {

void formError(int genCode, const std::string& file, int osCode, const std::string& why) {
  ErrorInfo e;
  e.subSystem = "FRMLBL";
  e.genCode = genCode;
  e.subCode = genCode == EG_OPEN ? 1 : 2;
  e.description = why.empty() ? std::string(genCodeText(genCode)) : std::string(genCodeText(genCode)) + ": " + why;
  e.filename = file;
  e.osCode = osCode;
  e.canDefault = true;
  raise(e);
}

template <class Layout, class Parse>
std::optional<Layout> load(const std::string& name, const char* ext, Parse parse) {
  std::string shown = withExtension(name, ext);
  auto path = findData(name, ext);
  std::optional<std::string> bytes = path ? files::readWholeFile(*path) : std::nullopt;
  if (!bytes) {
    // A file that was not found has no errno of its own, so 2 (ENOENT) is reported for it.
    formError(EG_OPEN, shown, path ? errno : 2, {});
    return std::nullopt;
  }
  std::string why;
  std::optional<Layout> layout = parse(*bytes, why);
  if (!layout) formError(EG_CORRUPTION, *path, 0, why);
  return layout;
}

Value set(int id) { return call("SET", {Value::integer(id)}); }
void set(int id, const Value& v) { call("SET", {Value::integer(id), v}); }

}  // namespace

std::optional<FrmLayout> loadFrm(const std::string& name) { return load<FrmLayout>(name, ".frm", parseFrm); }
std::optional<LblLayout> loadLbl(const std::string& name) { return load<LblLayout>(name, ".lbl", parseLbl); }

FormOutput::FormOutput(bool toPrinter, const std::string& toFile, bool noConsole)
    : toPrinter_(toPrinter), toFile_(!toFile.empty()) {
  // Saved before anything is changed, because the destructor restores all four even when ready_ is
  // false.
  oldConsole_ = set(SET_CONSOLE);
  oldPrinter_ = set(SET_PRINTER);
  oldExtra_ = set(SET_EXTRA);
  oldExtraFile_ = set(SET_EXTRAFILE);
  if (toFile_) {
    std::string file = withExtension(toFile, ".txt");
    std::string name = file;
    if (!console::openExtraFile(name, false)) {
      ErrorInfo e;
      e.genCode = EG_CREATE;
      e.subCode = 2013;
      e.filename = file;
      e.osCode = errno;
      e.canDefault = true;
      raise(e);
      ready_ = false;
      return;
    }
    settings().extraFile = name;
    set(SET_EXTRA, Value::logical(true));
  }
  // Switched only once the extra file is open, so a failed open leaves printer and console as they
  // were.
  if (toPrinter_) set(SET_PRINTER, Value::logical(true));
  if (noConsole) set(SET_CONSOLE, Value::logical(false));
}

FormOutput::~FormOutput() {
  // Pending output has to leave while this run's routes are still set.
  console::flush();
  if (toFile_) {
    std::string none;
    console::openExtraFile(none, false);
    settings().extraFile.clear();
    // The run's file is given up first; then the file that was in use before, if there was one, is
    // opened again.
    if (oldExtraFile_.isString() && !oldExtraFile_.str().empty()) {
      std::string back = oldExtraFile_.str();
      if (console::openExtraFile(back, true)) settings().extraFile = back;
    }
  }
  set(SET_EXTRA, oldExtra_);
  set(SET_PRINTER, oldPrinter_);
  set(SET_CONSOLE, oldConsole_);
}

void FormOutput::line(std::string_view text) {
  console::outAlt(text);
  console::newLine();
}

void FormOutput::newLineThen(std::string_view text) {
  console::newLine();
  console::outAlt(text);
}

void FormOutput::eject() {
  if (!toPrinter_ && !toFile_) return;
  // The console is off only while the form feed is written, so the screen does not get it, and
  // then returns to its previous state, which NOCONSOLE may have made off.
  Value console = set(SET_CONSOLE);
  set(SET_CONSOLE, Value::logical(false));
  console::outAlt("\f");
  set(SET_CONSOLE, console);
  // A new page starts at row 0, column 0 for the printer position.
  if (toPrinter_) console::setPrc(0, 0);
}

std::string formText(const Value& v) {
  const Value& d = v.deref();
  if (d.isString()) return d.str();
  if (d.isNumber()) return fmt::str(d);
  if (d.isDate()) return fmt::dateToText(d.asDate());
  if (d.isLogical()) return d.asLogical() ? "T" : "F";
  return {};
}

// Scans once, tracking the open quote and the bracket depth, and cuts only at commas outside both.
// Parts keep their blanks: "a, b(1, 2)" gives "a" and " b(1, 2)". Empty text gives one empty part.
std::vector<std::string> splitList(std::string_view text) {
  std::vector<std::string> out;
  int depth = 0;
  char quote = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      // The other quote character is plain text until this one closes.
      quote = c;
    } else if (c == '[' && depth == 0 && i > 0 && text[i - 1] != ' ' && text[i - 1] != ',') {
      ++depth;  // an index, not a string
    } else if (c == '[') {
      // After a blank, a comma or at the start, [ opens a string that runs to the next ]. So
      // "x[1,2]" stays whole as an index and "[a,b]" as a string. Inside brackets [ is also
      // skipped this way, which hides its commas just as well.
      quote = ']';
    } else if (c == '(' || c == '{') {
      ++depth;
    } else if ((c == ')' || c == '}' || c == ']') && depth > 0) {
      --depth;
    } else if (c == ',' && depth == 0) {
      out.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  out.emplace_back(text.substr(start));
  return out;
}

std::vector<std::string> wrapText(std::string_view text, size_t width) {
  std::vector<std::string> out;
  // With no width the loop below would never shorten the text.
  if (width == 0) return out;
  while (text.size() > width) {
    // Looks at one character more than width, so a word that exactly fills the line is kept: "abcd
    // ef" at width 4 gives "abcd" and "ef". Without a usable blank the word is cut at width.
    size_t cut = text.substr(0, width + 1).rfind(' ');
    if (cut == std::string_view::npos || cut == 0) cut = width;
    out.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  // Empty text still yields one empty line, but blanks left over after a cut add none.
  if (!text.empty() || out.empty()) out.emplace_back(text);
  return out;
}

}  // namespace xrt::rdd
