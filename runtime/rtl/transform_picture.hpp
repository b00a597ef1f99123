// A TRANSFORM() picture split into its functions and its template.
#pragma once

#include <string>
#include <string_view>

#include "xrt/value.hpp"

namespace xrt::rtl {

struct Picture {
  bool upper = false;        // @!  upper case
  bool leftJustify = false;  // @B
  bool credit = false;       // @C  " CR" after positive numbers
  bool debit = false;        // @X  " DB" after negative numbers
  bool parens = false;       // @(  negative numbers in parentheses
  bool parensInner = false;  // @)  the "(" next to the first digit
  bool british = false;      // @E  dd/mm/yy dates, "," as decimal point
  bool date = false;         // @D
  bool insert = false;       // @R  template literals are inserted
  bool zeroBlank = false;    // @Z  zero (any value for other types) shows as blanks
  bool zeroPad = false;      // @0 @L  leading zeros
  bool alpha = false;        // @A  letters only (GET editing)
  bool clearFirst = false;   // @K  the first key typed clears the field (GET editing)
  int scroll = 0;            // @S<n> width of the result
  std::string_view tmpl;     // the template after the functions
};

// The functions end at a blank or a tab; the template follows it.
Picture parsePicture(std::string_view picture);

// The template that @D (and @E for strings) puts in place of the user's:
// the SET DATE format with every date position as `slot`.
std::string dateTemplate(bool british, char slot);

// Numbers through a picture (transform_num.cpp).
std::string transformNumber(const Value& n, const Picture& pic);

// @B: leading blanks moved to the end.
void leftJustify(std::string& out);

}  // namespace xrt::rtl
