/*
 * Translates what ncurses delivers into INKEY() codes along two paths. Key codes go through a map
 * that init() fills and functionKey() reads, so init() has to run first. Typed characters need no
 * such state and are converted by static methods, with alt() handing what it has no code for to
 * character(). On both paths 0 means there is no code.
 */
#include "terminal_keys.hpp"


#include <cctype>
#include <string>

#include "cp437.hpp"

// After the runtime headers: curses defines macros with common names.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace xrt::gt {
namespace {

// F1..F12 plain, with Shift, Ctrl and Alt.
constexpr int kF[12] = {28, -1, -2, -3, -4, -5, -6, -7, -8, -9, -40, -41};
// F11 and F12 break the run of the first ten (-19, then -42), so a table is used rather than
// arithmetic.
constexpr int kShiftF[12] = {-10, -11, -12, -13, -14, -15, -16, -17, -18, -19, -42, -43};
constexpr int kCtrlF[12] = {-20, -21, -22, -23, -24, -25, -26, -27, -28, -29, -44, -45};
constexpr int kAltF[12] = {-30, -31, -32, -33, -34, -35, -36, -37, -38, -39, -46, -47};

// Modified cursor keys by their terminfo names (xterm's kUP5 = Ctrl+Up):
// the plain code, then with Ctrl, then with Alt.
struct Modified {
  const char* name;
  int plain, ctrl, alt;
};
constexpr Modified kModified[] = {
    {"kUP", 5, 397, 408},  {"kDN", 24, 401, 416}, {"kLFT", 19, 26, 411}, {"kRIT", 4, 2, 413},
    {"kHOM", 1, 29, 407},  {"kEND", 6, 23, 415},  {"kPRV", 18, 31, 409}, {"kNXT", 3, 30, 417},
    {"kIC", 22, 402, 418}, {"kDC", 7, 403, 419},
};

// Alt + letter, by letter (the PC scan-code order).
constexpr int kAltLetter[26] = {286, 304, 302, 288, 274, 289, 290, 291, 279, 292, 293, 294, 306,
                                305, 280, 281, 272, 275, 287, 276, 278, 303, 273, 301, 277, 300};

}  // namespace

void TerminalKeys::init() {
  const struct { int code, key; } plain[] = {
      {KEY_UP, 5},     {KEY_DOWN, 24},  {KEY_LEFT, 19},   {KEY_RIGHT, 4},  {KEY_HOME, 1},   {KEY_END, 6},
      {KEY_PPAGE, 18}, {KEY_NPAGE, 3},  {KEY_IC, 22},     {KEY_DC, 7},     {KEY_BACKSPACE, 8},
      {KEY_ENTER, 13}, {KEY_BTAB, 271}, {KEY_A1, 1},      {KEY_A3, 18},    {KEY_C1, 6},     {KEY_C3, 3},
      {KEY_SLEFT, 19}, {KEY_SRIGHT, 4}, {KEY_SR, 5},      {KEY_SF, 24},    {KEY_SHOME, 1},  {KEY_SEND, 6},
      {KEY_SDC, 7},    {KEY_SIC, 22},   {KEY_SPREVIOUS, 18}, {KEY_SNEXT, 3},
  };
  for (auto& p : plain) codes_[p.code] = p.key;
  for (int i = 0; i < 12; ++i) {
    codes_[KEY_F(1 + i)] = kF[i];
    codes_[KEY_F(13 + i)] = kShiftF[i];
    codes_[KEY_F(25 + i)] = kCtrlF[i];
    // Ctrl+Shift shares the Ctrl codes: with i = 4, KEY_F(29) and KEY_F(41) both give -24.
    codes_[KEY_F(37 + i)] = kCtrlF[i];  // Ctrl+Shift
    codes_[KEY_F(49 + i)] = kAltF[i];
  }
  // Modifier suffixes: 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Ctrl+Shift, 7 Ctrl+Alt.
  for (const Modified& m : kModified) {
    // Indexed by the suffix digit; 0 and 1 are fillers. Alt wins over Shift and Ctrl, and Ctrl
    // over Shift: kLFT5 and kLFT6 give 26, while kLFT3, kLFT4 and kLFT7 give 411.
    const int bySuffix[8] = {0, 0, m.plain, m.alt, m.alt, m.ctrl, m.ctrl, m.alt};
    for (int suffix = 2; suffix <= 7; ++suffix) {
      std::string name = std::string(m.name) + static_cast<char>('0' + suffix);
      char* seq = tigetstr(name.c_str());
      // tigetstr returns null for an absent capability and -1 for a name that is not a string
      // capability.
      if (!seq || seq == reinterpret_cast<char*>(-1)) continue;
      // ncurses numbers these extended keys at run time, so the code is found through the key's
      // sequence; zero or less means no single key is bound to it.
      int code = key_defined(seq);
      if (code > 0) codes_[code] = bySuffix[suffix];
    }
  }
}

int TerminalKeys::functionKey(int code) const {
  // find() leaves the map unchanged for an unknown code, where operator[] would insert an entry.
  auto it = codes_.find(code);
  return it == codes_.end() ? 0 : it->second;
}

int TerminalKeys::character(unsigned ch) {
  if (ch == 127) return 8;  // the Backspace key
  if (ch < 128) return static_cast<int>(ch);
  int b = byteOfGlyph(static_cast<char32_t>(ch));
  return b < 0 ? 0 : b;
}

int TerminalKeys::alt(unsigned ch) {
  // The range test comes first because isalpha is undefined for large values. Case is ignored: 'a'
  // and 'A' both give 286.
  if (ch < 128 && std::isalpha(static_cast<int>(ch))) return kAltLetter[std::tolower(static_cast<int>(ch)) - 'a'];
  // '1' gives 376 and '9' gives 384; '0' follows as 385.
  if (ch >= '1' && ch <= '9') return 376 + static_cast<int>(ch - '1');
  switch (ch) {
    case '0': return 385;
    case '-': return 386;
    case '=': return 387;
    case '\r': case '\n': return 284;
    case 27: return 257;
    case 127: case 8: return 270;
    case '\t': return 421;
    // Here Alt is dropped: Alt+; gives 59, like a plain semicolon.
    default: return character(ch);
  }
}

}  // namespace xrt::gt
