// Key decoding for the terminal driver: ncurses key codes and characters to
// the language's INKEY() codes.
#pragma once

#include <unordered_map>

namespace xrt::gt {

class TerminalKeys {
 public:
  // Looks up the codes ncurses gives the modified keys this terminal
  // defines (Ctrl/Alt with arrows, Home, End, PgUp, PgDn, Ins, Del).
  void init();
  // The code of a function key (wget_wch's KEY_CODE_YES); 0 when it has none.
  int functionKey(int code) const;
  // The code of a typed character (0 for one code page 437 lacks).
  static int character(unsigned ch);
  // The code of Alt + a typed character.
  static int alt(unsigned ch);

 private:
  std::unordered_map<int, int> codes_;
};

}  // namespace xrt::gt
