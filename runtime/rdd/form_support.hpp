// What REPORT FORM and LABEL FORM share: loading their files, the routes
// their lines take (console, TO PRINTER, TO FILE), and the text of a value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form_files.hpp"
#include "xrt/value.hpp"

namespace xrt::rdd {

// The file's layout, or nullopt after raising the FRMLBL error: EG_OPEN
// when it cannot be read, EG_CORRUPTION when it is not a sound form.
std::optional<FrmLayout> loadFrm(const std::string& name);
std::optional<LblLayout> loadLbl(const std::string& name);

// Routes the lines of one run: TO PRINTER turns the printer on, TO FILE
// opens the extra file (".txt" by default), NOCONSOLE turns the console off;
// the destructor puts every setting back.
class FormOutput {
 public:
  FormOutput(bool toPrinter, const std::string& toFile, bool noConsole);
  ~FormOutput();
  FormOutput(const FormOutput&) = delete;
  FormOutput& operator=(const FormOutput&) = delete;
  bool ready() const { return ready_; }
  // The text, then a line end (reports); newLineThen: as ? writes it.
  void line(std::string_view text);
  void newLineThen(std::string_view text);
  // A page break: a form feed to the printer and the file.
  void eject();

 private:
  bool ready_ = true;
  bool toPrinter_, toFile_;
  Value oldPrinter_, oldConsole_, oldExtra_, oldExtraFile_;
};

// A value as a report or label shows it: character values as they are,
// numbers as Str() does, dates as DTOC(), logicals as T or F.
std::string formText(const Value& v);

// The top-level comma parts of an expression list ("a, b(1, 2)": 2 parts).
std::vector<std::string> splitList(std::string_view text);

// Text cut into lines of at most width, broken after a blank where one is.
std::vector<std::string> wrapText(std::string_view text, size_t width);

}  // namespace xrt::rdd
