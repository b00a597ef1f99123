// Process-wide SET state read by the core (number display, string
// comparison, dates) and by the function library. SET() reads and writes it;
// the colour string and the open alternate, extra and printer files belong to
// the console (xrt/console.hpp).
#pragma once

#include <string>

namespace xrt {

// The _SET_ numbers.
enum SetId : int {
  SET_EXACT = 1, SET_FIXED, SET_DECIMALS, SET_DATEFORMAT, SET_EPOCH, SET_PATH,
  SET_DEFAULT, SET_EXCLUSIVE, SET_SOFTSEEK, SET_UNIQUE, SET_DELETED, SET_CANCEL,
  SET_DEBUG, SET_TYPEAHEAD, SET_COLOR, SET_CURSOR, SET_CONSOLE, SET_ALTERNATE,
  SET_ALTFILE, SET_DEVICE, SET_EXTRA, SET_EXTRAFILE, SET_PRINTER, SET_PRINTFILE,
  SET_MARGIN, SET_BELL, SET_CONFIRM, SET_ESCAPE, SET_INSERT, SET_EXIT,
  SET_INTENSITY, SET_SCOREBOARD, SET_DELIMITERS, SET_DELIMCHARS, SET_WRAP,
  SET_MESSAGE, SET_MCENTER, SET_SCROLLBREAK, SET_EVENTMASK, SET_VIDEOMODE,
  SET_MBLOCKSIZE, SET_MFILEEXT, SET_STRICTREAD, SET_OPTIMIZE, SET_AUTOPEN,
  SET_AUTORDER, SET_AUTOSHARE,
  SET_COUNT = 47,
};

struct Settings {
  bool exact = false;           // SET EXACT
  bool fixed = false;           // SET FIXED
  int decimals = 2;             // SET DECIMALS
  int epoch = 1900;             // SET EPOCH
  std::string dateFormat = "mm/dd/yy";  // SET DATE
  bool century = false;         // SET CENTURY (follows the year digits of dateFormat)
  std::string path;             // SET PATH
  std::string defaultPath;      // SET DEFAULT
  bool exclusive = true;        // SET EXCLUSIVE
  bool softSeek = false;        // SET SOFTSEEK
  bool unique = false;          // SET UNIQUE
  bool deleted = false;         // SET DELETED
  bool cancel = true;           // SET CANCEL / SETCANCEL()
  bool debug = false;           // _SET_DEBUG
  int typeAhead = 50;           // SET TYPEAHEAD
  int cursor = 1;               // SET CURSOR (SC_NORMAL)
  bool console = true;          // SET CONSOLE
  bool alternate = false;       // SET ALTERNATE ON/OFF
  std::string altFile;          // SET ALTERNATE TO
  std::string device = "SCREEN";  // SET DEVICE
  bool extra = false;           // _SET_EXTRA
  std::string extraFile;        // _SET_EXTRAFILE
  bool printer = false;         // SET PRINTER ON/OFF
  std::string printFile = "PRN";  // SET PRINTER TO (the printer is this file)
  int margin = 0;               // SET MARGIN
  bool bell = false;            // SET BELL
  bool confirm = false;         // SET CONFIRM
  bool escape = true;           // SET ESCAPE
  bool insert = false;          // READINSERT()
  bool exitKeys = false;        // READEXIT()
  bool intensity = true;        // SET INTENSITY
  bool scoreboard = true;       // SET SCOREBOARD
  bool delimiters = false;      // SET DELIMITERS ON/OFF
  std::string delimChars = "::";  // SET DELIMITERS TO
  bool wrap = false;            // SET WRAP
  int message = 0;              // SET MESSAGE TO
  bool mcenter = false;         // SET MESSAGE ... CENTER
  bool scrollBreak = true;      // _SET_SCROLLBREAK
  int eventMask = 128;          // _SET_EVENTMASK (INKEY_KEYBOARD)
  int videoMode = 0;            // _SET_VIDEOMODE
  int memoBlockSize = 64;       // _SET_MBLOCKSIZE
  std::string memoFileExt;      // _SET_MFILEEXT ("": the driver's own)
  bool strictRead = false;      // _SET_STRICTREAD
  bool optimize = true;         // _SET_OPTIMIZE
  bool autoOpen = true;         // _SET_AUTOPEN
  int autoOrder = 0;            // _SET_AUTORDER
  int autoShare = 0;            // _SET_AUTOSHARE

  bool devicePrinter() const;   // SET DEVICE TO PRINTER in effect

  // The process's settings, made before any other static object (whose
  // constructors may read them); the address is a constant, so reading a
  // setting costs no call.
  static Settings* const current;
};

inline Settings& settings() { return *Settings::current; }

}  // namespace xrt
