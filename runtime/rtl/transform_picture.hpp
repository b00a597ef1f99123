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
  bool zeroBlank = false;    // @Z  zero shows as blanks
  int scroll = 0;            // @S<n> width of a string
  std::string_view tmpl;     // the template after the functions
};

Picture parsePicture(std::string_view picture);

// Numbers through a picture (transform_num.cpp).
std::string transformNumber(const Value& n, const Picture& pic);

}  // namespace xrt::rtl
