// The GET edit buffer: templates for each type, the characters each
// template letter takes, cursor moves and editing, and UNTRANSFORM.
#include "get_edit.hpp"

#include <cctype>
#include <cstdlib>

#include "str_util.hpp"
#include "xrt/format.hpp"
#include "xrt/settings.hpp"

namespace xrt::rtl {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlphaChar(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// The picture of functions with another template.
std::string withTemplate(std::string_view picture, std::string_view tmpl) {
  // A picture that does not start with @ is all template, so tmpl replaces it whole. Otherwise the
  // functions up to the first blank stay: "@R 999" with "99" gives "@R 99".
  if (picture.empty() || picture[0] != '@') return std::string(tmpl);
  std::string out(picture.substr(0, picture.find_first_of(" \t")));
  return out + " " + std::string(tmpl);
}

// The template of a number without one: the digits of its STR() form.
std::string numberTemplate(const Value& v) {
  std::string s = fmt::str(v);
  // Leading blanks and a sign become slots too, so "   12.50" gives "99999.99" and leaves room for
  // a longer number.
  for (char& c : s) c = c == '.' ? '.' : '9';
  return s;
}

bool numberSlot(char t) { return t == '9' || t == '#' || t == '$' || t == '*'; }

// Parses a date under a SET DATE format other than the current one.
int32_t dayFromTextIn(std::string_view text, const std::string& format) {
  // The parser takes no format argument, so the setting is swapped for the length of the call and
  // then put back.
  Settings& s = settings();
  if (format == s.dateFormat) return fmt::dayFromText(text);
  std::string saved = s.dateFormat;
  s.dateFormat = format;
  int32_t day = fmt::dayFromText(text);
  s.dateFormat = saved;
  return day;
}

}  // namespace

// Sets type, text, tmpl, the picture flags, minus, pos and typeOut. It leaves changed, rejected
// and clear as they were, so those belong to the caller.
void GetBuffer::load(const Value& in, std::string_view picture) {
  const Value& v = in.deref();
  Picture pic = parsePicture(picture);
  upper = pic.upper;
  alpha = pic.alpha;
  british = pic.british;
  insertLiterals = pic.insert;
  text.clear();
  tmpl.clear();
  minus = false;
  switch (v.type()) {
    case Type::String: {
      type = v.isMemo() ? 'M' : 'C';
      if (type == 'M') {  // memos are not edited in a GET
        // The first line alone is shown, under a template of blanks, so no position is editable
        // and typeOut ends up set.
        text = v.str().substr(0, v.str().find_first_of("\r\n"));
        tmpl.assign(text.size(), ' ');
        break;
      }
      std::string value = v.str();
      std::string t(pic.tmpl);
      if (pic.date || (pic.british && t.empty())) t = dateTemplate(pic.british, '9');
      if (t.empty()) {
        // Without a template the value's own length sets the field width, one slot for each
        // character.
        text = value;
        if (upper) upperInPlace(text.data(), text.size());
        tmpl.assign(text.size(), upper ? '!' : 'X');
        break;
      }
      size_t slots = 0;
      for (char c : t) {
        char u = upperChar(c);
        if (u == '9' || u == '#' || u == 'A' || u == 'N' || u == 'X' || u == 'L' || u == 'Y' || u == '!') ++slots;
      }
      // With @R literals use up no character of the value, so it is padded or cut to the slots;
      // otherwise each template position covers one character. For "999-99" that is 5 characters
      // with @R and 6 without. What is cut off here, value() takes back from the original.
      value.resize(insertLiterals ? slots : t.size(), ' ');
      fmt::transform(Value::string(value), withTemplate(picture, t), text);
      tmpl.reserve(text.size());
      for (size_t i = 0; i < text.size(); ++i) {
        // Text that runs past the template counts as literal, which keeps tmpl exactly as long as
        // text.
        char u = i < t.size() ? upperChar(t[i]) : ' ';
        bool slot = u == '9' || u == '#' || u == 'A' || u == 'N' || u == 'X' || u == 'L' || u == 'Y' || u == '!';
        tmpl += slot ? u : ' ';
      }
      break;
    }
    case Type::Integer:
    case Type::Double: {
      type = 'N';
      // A date template has no meaning for a number, so it is passed over like an empty one.
      std::string t = pic.tmpl.empty() || pic.date ? numberTemplate(v) : std::string(pic.tmpl);
      fmt::transform(v, withTemplate(picture, t), text);
      // The template lies under the number's text; functions that add text
      // (@C @X @( ) leave literal positions around it.
      size_t lead = text.size() > t.size() && pic.parens ? 1 : 0;
      tmpl.assign(text.size(), ' ');
      size_t dot = t.find('.');
      // All digit letters become '9' and the first point stays '.'; commas and other characters
      // remain blanks and so literals. "9,999.99" becomes "9 999.99".
      for (size_t i = 0; i < t.size() && i + lead < text.size(); ++i)
        if (numberSlot(t[i])) tmpl[i + lead] = '9';
        else if (i == dot) tmpl[i + lead] = '.';
      // The sign is also kept apart from the text, because value() negates when either of them
      // shows a minus.
      minus = v.asDouble() < 0;
      break;
    }
    case Type::Date: {
      type = 'D';
      fmt::transform(v, picture, text);
      std::string t = dateTemplate(pic.british, '9');
      tmpl.assign(text.size(), ' ');
      // Separators of the date stay blank in tmpl, so the cursor steps over them and accept() sees
      // digit slots alone.
      for (size_t i = 0; i < t.size() && i < text.size(); ++i)
        if (t[i] == '9') tmpl[i] = '9';
      break;
    }
    case Type::Logical: {
      type = 'L';
      char t = pic.tmpl.empty() ? 'L' : upperChar(pic.tmpl[0]);
      if (t != 'Y') t = 'L';
      bool b = v.asLogical();
      text.assign(1, t == 'Y' ? (b ? 'Y' : 'N') : (b ? 'T' : 'F'));
      tmpl.assign(1, t);
      break;
    }
    default:
      type = v.isNil() ? 'U' : v.isArray() ? 'A' : v.isBlock() ? 'B' : v.isObject() ? 'O' : 'U';
      break;
  }
  // firstEditable() gives 0 both for position 0 and for no position at all, so typeOut has to tell
  // the two apart.
  pos = firstEditable();
  typeOut = !anyEditable();
}

// Types without a case here, memos among them, give back original unchanged.
Value GetBuffer::value(const Value& original) const {
  switch (type) {
    case 'C': {
      // Without @R a literal stands in the value's place.
      std::string out;
      if (insertLiterals) {
        for (size_t i = 0; i < text.size(); ++i)
          if (editable(i)) out += text[i];
      } else {
        out = text;
      }
      const Value& o = original.deref();
      // A template shorter than the string must not shorten the variable. With original "ABCDEFGH"
      // and text "xyz" the result is "xyzDEFGH".
      if (o.isString() && o.str().size() > out.size()) out += o.str().substr(out.size());
      return Value::string(std::move(out));
    }
    case 'N': {
      std::string digits;
      const char point = british ? ',' : '.';
      int decimals = 0;
      bool afterPoint = false;
      bool negative = false;
      for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '-' || c == '(') negative = true;
        // The template marks the point first. The character test is for a point on a literal
        // position, and a point in a '9' slot does not count.
        if (tmpl[i] == '.' || (c == point && !afterPoint && tmpl[i] != '9')) {
          if (!afterPoint) digits += '.';
          afterPoint = true;
          continue;
        }
        if (tmpl[i] != '9') continue;
        if (isDigit(c)) {
          digits += c;
          if (afterPoint) ++decimals;
        } else if (c == '-') {
          negative = true;
        } else if (afterPoint) {
          // A blank before the point is dropped, but after it the blank holds a decimal place and
          // must count as 0: "12. 5" reads as 12.05, not 12.5.
          digits += '0';
          ++decimals;
        }
      }
      if (text.find("DB") != std::string::npos) negative = true;
      if (minus) negative = true;
      double d = digits.empty() ? 0.0 : std::strtod(digits.c_str(), nullptr);
      if (negative) d = -d;
      // The width covers the whole text, with separators and sign, so the number keeps the width
      // of its field.
      int width = static_cast<int>(text.size());
      if (decimals == 0 && !afterPoint) return Value::integer(static_cast<int64_t>(d), width);
      return Value::number(d, width, decimals);
    }
    case 'D': {
      bool blank = true;
      for (size_t i = 0; i < text.size(); ++i)
        if (editable(i) && text[i] != ' ') blank = false;
      // An empty date is a valid answer and gives day 0. badDate() makes the same blank test
      // first, because a text that fails to parse also shows up there as day 0.
      if (blank) return Value::date(0);
      return Value::date(dayFromTextIn(text, british ? fmt::britishDateFormat() : settings().dateFormat));
    }
    case 'L': {
      for (size_t i = 0; i < text.size(); ++i)
        if (editable(i)) return Value::logical(text[i] == 'T' || text[i] == 'Y' || text[i] == 't' || text[i] == 'y');
      return Value::logical(false);
    }
    default: return original;
  }
}

// A position past the end is not editable, so callers may pass a pos equal to text.size(), where
// advance() leaves the cursor after the last slot.
bool GetBuffer::editable(size_t i) const { return i < tmpl.size() && tmpl[i] != ' ' && tmpl[i] != '.'; }

bool GetBuffer::anyEditable() const {
  for (size_t i = 0; i < tmpl.size(); ++i)
    if (editable(i)) return true;
  return false;
}

size_t GetBuffer::firstEditable() const {
  for (size_t i = 0; i < tmpl.size(); ++i)
    if (editable(i)) return i;
  return 0;
}

size_t GetBuffer::lastEditable() const {
  // The test comes before the decrement, so the unsigned index stops at 0 instead of wrapping
  // round.
  for (size_t i = tmpl.size(); i-- > 0;)
    if (editable(i)) return i;
  return 0;
}

size_t GetBuffer::decPos() const {
  if (type != 'N') return 0;
  size_t p = tmpl.find('.');
  return p == std::string::npos ? 0 : p + 1;
}

bool GetBuffer::badDate() const {
  if (type != 'D') return false;
  bool blank = true;
  for (size_t i = 0; i < text.size(); ++i)
    if (editable(i) && text[i] != ' ') blank = false;
  if (blank) return false;
  // An empty original will do, as the date case of value() does not read it.
  return value(Value()).asDate() == 0;
}

void GetBuffer::home() {
  pos = firstEditable();
  typeOut = !anyEditable();
}

void GetBuffer::end() {
  if (!anyEditable()) {
    typeOut = true;
    return;
  }
  // After the last character typed, on the last editable position at most.
  size_t last = lastEditable();
  // p ends up one past the last character that is not blank, then skips literals. "AB   " puts the
  // cursor at 2, while a full "ABCDE" holds it on 4.
  size_t p = firstEditable();
  for (size_t i = firstEditable(); i <= last; ++i)
    if (editable(i) && text[i] != ' ') p = i + 1;
  while (p <= last && !editable(p)) ++p;
  pos = p > last ? last : p;
  typeOut = false;
}

void GetBuffer::left() {
  // When no slot lies to the left, pos stays put and typeOut is set. backSpace() and delLeft()
  // compare pos before and after to see whether there is something to delete.
  for (size_t i = pos; i-- > 0;)
    if (editable(i)) {
      pos = i;
      typeOut = false;
      return;
    }
  typeOut = true;
}

void GetBuffer::right() {
  for (size_t i = pos + 1; i < text.size(); ++i)
    if (editable(i)) {
      pos = i;
      typeOut = false;
      return;
    }
  typeOut = true;
}

void GetBuffer::wordLeft() {
  if (pos == 0) {
    typeOut = true;
    return;
  }
  // Steps over blanks, then to the start of the word before them: in "AB CD" the cursor goes from
  // 4 to 3, and from 3 to 0.
  size_t i = pos - 1;
  while (i > 0 && text[i] == ' ') --i;
  while (i > 0 && text[i - 1] != ' ') --i;
  pos = i;
  if (!editable(pos)) home();
  typeOut = false;
}

void GetBuffer::wordRight() {
  size_t i = pos;
  while (i < text.size() && text[i] != ' ') ++i;
  while (i < text.size() && text[i] == ' ') ++i;
  // With no further word the cursor stays where it was and only typeOut reports it.
  if (i >= text.size()) {
    typeOut = true;
    return;
  }
  pos = i;
  while (pos < text.size() && !editable(pos)) ++pos;
  if (pos >= text.size()) pos = lastEditable();
  typeOut = false;
}

// The digits typed before the point are set right-aligned against it.
void GetBuffer::toDecPos() {
  // In the template "99999.99", typing 12 and then the point turns "12   .  " into "   12.  " and
  // puts the cursor on the first decimal. Without a point in the template the text is left alone.
  size_t dp = decPos();
  if (dp == 0) {
    clear = false;
    return;
  }
  size_t point = dp - 1;
  std::string digits;
  bool negative = minus;
  for (size_t i = 0; i < point; ++i) {
    if (tmpl[i] != '9') continue;
    if (isDigit(text[i])) digits += text[i];
    else if (text[i] == '-') negative = true;
  }
  std::string sign = negative ? "-" : "";
  std::string lay = sign + digits;
  size_t k = lay.size();
  // Filling runs from the point to the left and skips separators, so the digits keep their order
  // and spare slots become blanks.
  for (size_t i = point; i-- > 0;) {
    if (tmpl[i] != '9') continue;
    text[i] = k > 0 ? lay[--k] : ' ';
  }
  minus = false;
  if (negative && lay.size() > 0 && k == 0 && lay[0] != '-') minus = true;
  clear = false;
  changed = true;
  pos = point + 1 < text.size() ? point + 1 : point;
  while (pos < text.size() && !editable(pos)) ++pos;
  if (pos >= text.size()) pos = point;
  typeOut = false;
}

// The edited type is checked before the template letter, which decides for strings. Callers store
// the character returned, which may differ from the one typed.
char GetBuffer::accept(char c, char t) const {
  const bool letter = isAlphaChar(c);
  char u = upper ? upperChar(c) : c;
  if (type == 'N') {
    if (isDigit(c) || (c == '-' || c == '+') || (c == ' ' && t == '#')) return c;
    return 0;
  }
  if (type == 'D') return isDigit(c) ? c : 0;
  if (type == 'L') {
    char v = upperChar(c);
    // The answer is turned into the pair the field shows: T typed in a Y field is stored as Y, and
    // Y typed in an L field as T.
    if (t == 'Y') return v == 'Y' || v == 'N' ? v : v == 'T' ? 'Y' : v == 'F' ? 'N' : 0;
    return v == 'T' || v == 'F' ? v : v == 'Y' ? 'T' : v == 'N' ? 'F' : 0;
  }
  // @A comes before any template letter, so digits and blanks are refused even in an X slot.
  if (alpha && !letter) return 0;
  switch (t) {
    case 'A': return letter ? u : 0;
    case 'N': return letter || isDigit(c) ? u : 0;
    case '9': return isDigit(c) ? c : 0;
    case '#': return isDigit(c) || c == ' ' || c == '+' || c == '-' || c == '.' ? c : 0;
    case 'L': {
      char v = upperChar(c);
      return v == 'T' || v == 'F' || v == 'Y' || v == 'N' ? v : 0;
    }
    case 'Y': {
      char v = upperChar(c);
      return v == 'Y' || v == 'N' ? v : 0;
    }
    case '!': return upperChar(c);
    default: return u;
  }
}

// Gives i itself when i is not editable. insert() and removeAt() make sure it is, so their stop -
// 1 is never below the start.
size_t GetBuffer::runEnd(size_t i) const {
  while (i < text.size() && editable(i)) ++i;
  return i;
}

void GetBuffer::deleteAll() {
  for (size_t i = 0; i < text.size(); ++i)
    if (editable(i)) text[i] = ' ';
  if (type == 'N') {
    // A cleared number keeps its point, and the sign goes with the digits.
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '-' || text[i] == '(' || text[i] == ')') text[i] = ' ';
    // If minus stayed set, the digits typed next would read as a negative number.
    minus = false;
  }
  changed = true;
}

bool GetBuffer::prepare() {
  rejected = false;
  if (!anyEditable()) {
    typeOut = true;
    return false;
  }
  // An untouched number is replaced from its first slot wherever the cursor stood, so that
  // overStrike() and insert() find the cursor where clearing applies.
  if (type == 'N' && clear && !changed) pos = firstEditable();
  while (pos < text.size() && !editable(pos)) ++pos;
  // The field is full or the cursor lies behind its last slot. typeOut is set but rejected is not,
  // since the character itself was not at fault.
  if (pos >= text.size()) {
    typeOut = true;
    return false;
  }
  return true;
}

void GetBuffer::overStrike(char c) {
  if (!prepare()) return;
  char t = tmpl[pos];
  char ch = accept(c, t);
  if (ch == 0) {
    rejected = true;
    return;
  }
  // Clearing waits until accept() has taken the character, so a refused key leaves the old value
  // in place.
  if (clear && pos == firstEditable()) deleteAll();
  clear = false;
  text[pos] = ch;
  changed = true;
  advance();
}

void GetBuffer::insert(char c) {
  if (!prepare()) return;
  char ch = accept(c, tmpl[pos]);
  if (ch == 0) {
    rejected = true;
    return;
  }
  if (clear && pos == firstEditable()) deleteAll();
  clear = false;
  size_t stop = runEnd(pos);
  // Moves characters within the run alone, and the run's last one drops out. X inserted at 1 in
  // "ABC-DEF" gives "AXB-DEF" when the dash is a literal.
  for (size_t i = stop - 1; i > pos; --i) text[i] = text[i - 1];
  text[pos] = ch;
  changed = true;
  advance();
}

// After a character: the next editable position, or past the end of the
// field, where more characters are refused.
void GetBuffer::advance() {
  right();
  // right() leaves pos on the last slot, where the next key would overwrite it. Moving past the
  // end makes prepare() refuse that key.
  if (typeOut) pos = text.size();
}

void GetBuffer::removeAt(size_t i) {
  if (!editable(i)) return;
  size_t stop = runEnd(i);
  // Closes the gap inside the run and blanks its last slot, so text after a literal does not move:
  // "ABC-DEF" without its first character is "BC -DEF".
  for (size_t k = i; k + 1 < stop; ++k) text[k] = text[k + 1];
  text[stop - 1] = ' ';
  changed = true;
}

void GetBuffer::backSpace() {
  size_t before = pos;
  left();
  if (pos != before) {
    typeOut = false;
    deleteChar();
  }
}

void GetBuffer::deleteChar() {
  clear = false;
  // This has to look at the character before removeAt() overwrites it; with minus left set,
  // value() would stay negative after its sign was deleted.
  if (type == 'N' && pos < text.size() && text[pos] == '-') minus = false;
  removeAt(pos);
}

void GetBuffer::delEnd() {
  clear = false;
  // Goes on across literals to the end of the text, not just to the end of the current run.
  for (size_t i = pos; i < text.size(); ++i)
    if (editable(i)) text[i] = ' ';
  changed = true;
}

void GetBuffer::delLeft() {
  size_t before = pos;
  left();
  if (pos != before) {
    removeAt(pos);
    // left() served to find the slot before the cursor; unlike backSpace(), the cursor returns to
    // where it was.
    pos = before;
  }
  typeOut = false;
}

void GetBuffer::delRight() {
  clear = false;
  if (pos + 1 < text.size()) removeAt(pos + 1);
}

void GetBuffer::delWordRight() {
  clear = false;
  if (!editable(pos)) return;
  // The word under the cursor and the blanks after it.
  size_t n = 0;
  size_t stop = runEnd(pos);
  size_t i = pos;
  while (i < stop && text[i] != ' ') ++i, ++n;
  while (i < stop && text[i] == ' ') ++i, ++n;
  if (n == 0) n = 1;
  // Each removal pulls the rest of the run up to pos, so the index stays the same. From 0 in "AB
  // CD", n is 3 and "CD   " remains.
  for (size_t k = 0; k < n; ++k) removeAt(pos);
}

void GetBuffer::delWordLeft() {
  clear = false;
  size_t end = pos;
  wordLeft();
  // Nothing lies to the left, or wordLeft() went home to a slot not before the old cursor. The
  // unsigned difference below would wrap if pos were beyond end.
  if (pos >= end) return;
  size_t n = end - pos;
  for (size_t k = 0; k < n; ++k) removeAt(pos);
  typeOut = false;
}

}  // namespace xrt::rtl
