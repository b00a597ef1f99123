// Text forms of values shared by the console, STR(), the error handlers and
// the tools (implemented in the function library).
#pragma once

#include <string>
#include <string_view>

#include "xrt/value.hpp"

namespace xrt::fmt {

// STR(n [, width [, decimals]]); width/decimals < 0 mean "not given".
std::string str(const Value& n, int width = -1, int decimals = -1);
// A value as ? and QOUT() show it (numbers padded to their display width,
// SET FIXED honoured, dates in SET DATE form, .T./.F., NIL).
std::string display(const Value& v);
// DTOC() of a day number under the current SET DATE / SET CENTURY.
std::string dateToText(int32_t day);
// An eight-byte "YYYYMMDD" stamp laid out by a SET DATE style format.
std::string formatDateStamp(std::string_view stamp, std::string_view format);
// The day-month-year form of SET DATE with its separator and year digits.
std::string britishDateFormat();
// DTOS(): "YYYYMMDD", or eight blanks for the empty date.
std::string dateToStamp(int32_t day);

}  // namespace xrt::fmt

namespace xrt::fmt {

// d rounded half away from zero at `decimals` places, after reducing it to
// 16 significant digits (so 1.005 rounds to 1.01, 4.994999999999998 to 4.99).
double roundHalfUp(double d, int decimals);
// d with exactly `decimals` places (16 significant digits, then zeros).
std::string fixed(double d, int decimals);

// TRANSFORM(): v through a picture ("@functions template"). False when v
// is of a type pictures do not apply to (array, block, object, NIL).
bool transform(const Value& v, std::string_view picture, std::string& out);

// Calendar conversions of day numbers (Julian day numbers; 0 = empty).
int32_t dayFromYmd(int year, int month, int day);  // 0 when invalid
void ymdFromDay(int32_t day, int& year, int& month, int& dd);
// CTOD(): text read in the order of the SET DATE fields, two-digit years
// placed by SET EPOCH; 0 when it is no valid date.
int32_t dayFromText(std::string_view text);
// STOD(): "YYYYMMDD" (anything after the eighth byte ignored); 0 when invalid.
int32_t dayFromStamp(std::string_view stamp);
// DOW(): 1 for Sunday .. 7 for Saturday, 0 for the empty date.
int dayOfWeek(int32_t day);

}  // namespace xrt::fmt
