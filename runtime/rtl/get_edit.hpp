// The edit buffer of a GET: its text, the template that says which
// positions take a character and what kind, and the cursor and editing
// operations of the Get class. Pictures are parsed by parsePicture()
// (transform.cpp), the same parser TRANSFORM() uses.
#pragma once

#include <string>
#include <string_view>

#include "transform_picture.hpp"
#include "xrt/value.hpp"

namespace xrt::rtl {

struct GetBuffer {
  std::string text;   // what the GET shows and edits
  std::string tmpl;   // one template letter per position of text; a blank is a literal
  char type = 'U';    // ValType() of the edited value: C N D L (M and others are not edited)
  bool upper = false;  // @!
  bool alpha = false;  // @A
  bool british = false;  // @E: "," is the decimal point of numbers
  bool insertLiterals = false;  // @R: literals are not part of the value
  size_t pos = 0;     // cursor, 0-based
  bool changed = false;
  bool rejected = false;  // the last character was not taken
  bool typeOut = false;   // the cursor tried to leave the editable positions
  bool clear = false;     // the next character typed at the first position clears the field
  bool minus = false;     // a numeric GET was given a minus sign

  // Builds text and tmpl for value through picture.
  void load(const Value& value, std::string_view picture);
  // The value the text stands for (UNTRANSFORM); original supplies the
  // characters of a string that lie beyond the template.
  Value value(const Value& original) const;

  bool editable(size_t i) const;
  bool anyEditable() const;
  size_t firstEditable() const;
  size_t lastEditable() const;
  // 1-based position of the decimal point of a number (0: none).
  size_t decPos() const;
  // A date that does not read as one.
  bool badDate() const;

  // Cursor moves (typeOut when there is nowhere to go).
  void home();
  void end();
  void left();
  void right();
  void wordLeft();
  void wordRight();
  void toDecPos();

  // Editing.
  void overStrike(char c);
  void insert(char c);
  void backSpace();
  void deleteChar();
  void delEnd();
  void delLeft();
  void delRight();
  void delWordLeft();
  void delWordRight();
  // Blanks every editable position (the first key of a cleared field).
  void deleteAll();

 private:
  // c as template letter t takes it, or 0 when it refuses it.
  char accept(char c, char t) const;
  size_t runEnd(size_t i) const;  // one past the editable run that holds i
  bool prepare();  // before typing: skips to an editable position, clears
  void removeAt(size_t i);
  void advance();
};

}  // namespace xrt::rtl
