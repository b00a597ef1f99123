// Date functions: conversions between dates and text, the parts of a date
// and today's date.
#include <ctime>

#include "xrt/error.hpp"
#include "xrt/format.hpp"
#include "xrt/symbol.hpp"

namespace xrt {
namespace {

// The functions that take an argument test its type, pass the day number or text to the fmt
// routines and wrap the answer. A wrong type goes to argError with a code of its own, except in
// STOD and HB_STOD, which give the empty date. Day number 0 is that empty date, and its parts come
// out as zero or blank.
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

struct Ymd {
  int y = 0, m = 0, d = 0;
};

// The zeros of Ymd stay for an empty date, so a caller must test a part before using it as an
// index.
Ymd parts(const Value& date) {
  Ymd r;
  if (date.asDate() > 0) fmt::ymdFromDay(date.asDate(), r.y, r.m, r.d);
  return r;
}

}  // namespace

XRT_FUNC(DATE) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 1 are February 2024.
  return Value::date(fmt::dayFromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
}

XRT_FUNC(CTOD) {
  if (!args[0].isString()) return argError(1119, "CTOD", args.toArray());
  // Text that names no real day gives the empty date: under dd/mm/yyyy, 31/02/2024 exceeds that
  // month's limit of 29.
  return Value::date(fmt::dayFromText(args[0].str()));
}

XRT_FUNC(DTOC) {
  if (!args[0].isDate()) return argError(1118, "DTOC", args.toArray());
  return Value::string(fmt::dateToText(args[0].asDate()));
}

XRT_FUNC(DTOS) {
  if (!args[0].isDate()) return argError(1120, "DTOS", args.toArray());
  return Value::string(fmt::dateToStamp(args[0].asDate()));
}

XRT_FUNC(STOD) {
  return Value::date(args[0].isString() ? fmt::dayFromStamp(args[0].str()) : 0);
}

XRT_FUNC(HB_STOD) {
  return Value::date(args[0].isString() ? fmt::dayFromStamp(args[0].str()) : 0);
}

XRT_FUNC(YEAR) {
  if (!args[0].isDate()) return argError(1112, "YEAR", args.toArray());
  return Value::integer(parts(args[0]).y, 5);
}

XRT_FUNC(MONTH) {
  if (!args[0].isDate()) return argError(1113, "MONTH", args.toArray());
  return Value::integer(parts(args[0]).m, 3);
}

XRT_FUNC(DAY) {
  if (!args[0].isDate()) return argError(1114, "DAY", args.toArray());
  return Value::integer(parts(args[0]).d, 3);
}

XRT_FUNC(DOW) {
  if (!args[0].isDate()) return argError(1115, "DOW", args.toArray());
  return Value::integer(fmt::dayOfWeek(args[0].asDate()), 3);
}

XRT_FUNC(CMONTH) {
  if (!args[0].isDate()) return argError(1116, "CMONTH", args.toArray());
  int m = parts(args[0]).m;
  return Value::string(m >= 1 ? kMonths[m - 1] : "");
}

XRT_FUNC(CDOW) {
  if (!args[0].isDate()) return argError(1117, "CDOW", args.toArray());
  // Day 2451545 gives (2451545 + 1) % 7 + 1 = 7, hence kDays[6], Saturday; 0 means an empty date.
  int w = fmt::dayOfWeek(args[0].asDate());
  return Value::string(w >= 1 ? kDays[w - 1] : "");
}

}  // namespace xrt
