// Day numbers and their text forms under SET DATE.
#include <cstdio>

#include "xrt/format.hpp"
#include "xrt/settings.hpp"

namespace xrt::fmt {

int32_t dayFromYmd(int year, int month, int day) {
  if (year < 0 || year > 9999 || month < 1 || month > 12 || day < 1) return 0;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int limit = days[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day > limit) return 0;
  // Julian day number of a Gregorian date.
  int a = (14 - month) / 12;
  int y = year + 4800 - a;
  int m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

void ymdFromDay(int32_t jdn, int& year, int& month, int& day) {
  if (jdn <= 0) { year = month = day = 0; return; }
  int64_t a = static_cast<int64_t>(jdn) + 32044;
  int64_t b = (4 * a + 3) / 146097;
  int64_t c = a - 146097 * b / 4;
  int64_t d = (4 * c + 3) / 1461;
  int64_t e = c - 1461 * d / 4;
  int64_t m = (5 * e + 2) / 153;
  day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
  month = static_cast<int>(m + 3 - 12 * (m / 10));
  year = static_cast<int>(100 * b + d - 4800 + m / 10);
}

std::string dateToStamp(int32_t day) {
  if (day <= 0) return "        ";
  int y, m, d;
  ymdFromDay(day, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y % 10000, m, d);
  return buf;
}

// Each run of D, M or Y letters in the format stands for that part of the
// date, the first run of each letter only: DD/MM two digits (D/M the last
// one; DDD/DDDD padded with zeros), Y..YYYY the last one to four digits of
// the year. Other letters and later runs stand for themselves in upper
// case; the text has the length of the format.
std::string formatDateStamp(std::string_view stamp, std::string_view format) {
  std::string out;
  out.reserve(format.size());
  bool usedD = false, usedM = false, usedY = false;
  auto upperOf = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  for (size_t i = 0; i < format.size();) {
    char letter = upperOf(format[i]);
    size_t count = 1;
    for (++i; i < format.size() && upperOf(format[i]) == letter; ++i) ++count;
    auto dayOrMonth = [&](bool& used, char tens, char units) {
      if (!used) {
        while (count > 2) {
          out += '0';
          --count;
        }
        if (count == 2) {
          out += tens;
          --count;
        }
        out += units;
        --count;
      }
      out.append(count, letter);
      used = true;
    };
    switch (letter) {
      case 'D': dayOrMonth(usedD, stamp[6], stamp[7]); break;
      case 'M': dayOrMonth(usedM, stamp[4], stamp[5]); break;
      case 'Y':
        if (!usedY) {
          size_t digits = count < 4 ? count : 4;
          out.append(stamp.substr(4 - digits, digits));
          count -= digits;
        }
        out.append(count, letter);
        usedY = true;
        break;
      default: out.append(count, letter); break;
    }
  }
  return out;
}

std::string dateToText(int32_t day) { return formatDateStamp(dateToStamp(day), settings().dateFormat); }

std::string britishDateFormat() {
  const std::string& f = settings().dateFormat;
  char sep = '/';
  for (char c : f) {
    char l = static_cast<char>(c | 0x20);
    if (l != 'd' && l != 'm' && l != 'y') { sep = c; break; }
  }
  bool century = f.find("yyyy") != std::string::npos || f.find("YYYY") != std::string::npos;
  return std::string("dd") + sep + "mm" + sep + (century ? "yyyy" : "yy");
}

}  // namespace xrt::fmt

namespace xrt::fmt {

int32_t dayFromText(std::string_view text) {
  const std::string& format = settings().dateFormat;
  // Order of day, month and year fields in the format (1, 2, 3; 0 = absent).
  int dPos = 0, mPos = 0, yPos = 0, used = 0;
  for (char c : format) {
    char lc = static_cast<char>(c | 0x20);
    if (lc == 'd' && dPos == 0) dPos = ++used;
    else if (lc == 'm' && mPos == 0) mPos = ++used;
    else if (lc == 'y' && yPos == 0) yPos = ++used;
    if (used == 3) break;
  }
  int64_t value[4] = {0, 0, 0, 0};  // by field order
  int field = 1;
  bool afterSeparator = true;  // leading separators do not move on
  for (char c : text) {
    if (field > 3) break;
    if (c >= '0' && c <= '9') {
      if (value[field] < 100000) value[field] = value[field] * 10 + (c - '0');
      afterSeparator = false;
    } else if (!afterSeparator) {
      afterSeparator = true;
      ++field;
    }
  }
  auto get = [&](int pos) { return pos > 0 ? value[pos] : 0; };
  int64_t d = get(dPos), m = get(mPos), y = get(yPos);
  if (d == 0 && m == 0 && y == 0) return 0;
  if (y < 100) {
    int epoch = settings().epoch;
    y += epoch / 100 * 100;
    if (y < epoch) y += 100;
  }
  if (y > 9999 || m > 12 || d > 31) return 0;
  return dayFromYmd(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
}

int32_t dayFromStamp(std::string_view s) {
  if (s.size() < 8) return 0;
  auto digits = [&](size_t from, size_t n) {
    int64_t v = 0;
    for (size_t i = from; i < from + n; ++i) v = v * 10 + (static_cast<unsigned char>(s[i]) - '0');
    return v;
  };
  int64_t y = digits(0, 4), m = digits(4, 2), d = digits(6, 2);
  if (y < 0 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return 0;
  return dayFromYmd(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
}

int dayOfWeek(int32_t day) { return day <= 0 ? 0 : (day + 1) % 7 + 1; }

}  // namespace xrt::fmt
