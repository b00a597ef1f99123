// Time of day: TIME, SECONDS and the time-string helpers AMPM, DAYS,
// ELAPTIME, SECS, TSTRING.
#include <sys/time.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "xrt/symbol.hpp"

namespace xrt {
namespace {

// Leading number of a text, as VAL reads it (blanks first, digits only).
int64_t leadingNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    if (v < 1000000000000LL) v = v * 10 + (s[i] - '0');
  return neg ? -v : v;
}

// "hh:mm:ss" to seconds; missing parts count as zero.
int64_t secondsOf(std::string_view t) {
  int64_t h = t.size() >= 1 ? leadingNumber(t.substr(0, 2)) : 0;
  int64_t m = t.size() >= 4 ? leadingNumber(t.substr(3, 2)) : 0;
  int64_t s = t.size() >= 7 ? leadingNumber(t.substr(6, 2)) : 0;
  return h * 3600 + m * 60 + s;
}

// Seconds to "hh:mm:ss", the hours taken modulo 24.
std::string timeOf(int64_t secs) {
  if (secs < 0) secs = 0;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(secs / 3600 % 24),
                static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
  return buf;
}

std::tm localNow(long* micros = nullptr) {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::time_t now = tv.tv_sec;
  std::tm local{};
  localtime_r(&now, &local);
  if (micros) *micros = tv.tv_usec;
  return local;
}

}  // namespace

XRT_FUNC(TIME) {
  std::tm t = localNow();
  return Value::string(timeOf(t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec));
}

XRT_FUNC(SECONDS) {
  long micros = 0;
  std::tm t = localNow(&micros);
  double s = t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec + static_cast<double>(micros / 10000) / 100.0;
  return Value::number(s);
}

// AMPM("hh:mm:ss"): the time on a twelve-hour clock with " am" or " pm".
XRT_FUNC(AMPM) {
  std::string t = args[0].isString() ? args[0].str() : std::string();
  int64_t hour = t.empty() ? 0 : leadingNumber(t);
  bool am;
  if (t.size() < 2) t.resize(2, ' ');
  if (hour == 0 || hour == 24) {
    t[0] = '1';
    t[1] = '2';
    am = true;
  } else if (hour > 12 && hour < 100) {
    hour -= 12;
    t[0] = hour / 10 ? static_cast<char>('0' + hour / 10) : ' ';
    t[1] = static_cast<char>('0' + hour % 10);
    am = false;
  } else {
    am = hour != 12 && hour < 12;
  }
  return Value::string(t + (am ? " am" : " pm"));
}

XRT_FUNC(DAYS) { return Value::integer(args[0].isNumber() ? args[0].toInt() / 86400 : 0); }

XRT_FUNC(SECS) {
  return Value::integer(args[0].isString() ? secondsOf(args[0].str()) : 0);
}

XRT_FUNC(TSTRING) { return Value::string(timeOf(args[0].isNumber() ? args[0].toInt() : 0)); }

// ELAPTIME(start, end): the time from start to end, across midnight.
XRT_FUNC(ELAPTIME) {
  int64_t start = args[0].isString() ? secondsOf(args[0].str()) : 0;
  int64_t end = args[1].isString() ? secondsOf(args[1].str()) : 0;
  return Value::string(timeOf((end < start ? 86400 : 0) + end - start));
}

}  // namespace xrt
