// The nation module in English: ISAFFIRM, ISNEGATIVE, NATIONMSG,
// _NATSORTVER, _NATMSGVER.
#include <string>

#include "str_util.hpp"

namespace xrt {
namespace {

// The position in this table is the message number NATIONMSG() takes, counted from 1, so an entry
// inserted in the middle renumbers those after it.
constexpr const char* kNationMessages[] = {
    "Database Files", "# Records", "Last Update", "Size",    "Subtotal",
    "Subsubtotal",    "Total",     "Ins",         "   ",     "Invalid date",
    "Range: ",        " - ",       "Y/N",
};

// upperLetter must be a capital, because the text's character is upper-cased before the
// comparison. Leading blanks are not skipped: " Y" is no match.
bool firstIs(const Value& v, char upperLetter) {
  return v.isString() && !v.str().empty() && rtl::upperChar(v.str()[0]) == upperLetter;
}

}  // namespace

XRT_FUNC(ISAFFIRM) { return Value::logical(firstIs(args[0], 'Y')); }
XRT_FUNC(ISNEGATIVE) { return Value::logical(firstIs(args[0], 'N')); }

XRT_FUNC(NATIONMSG) {
  if (!args[0].isNumber()) return Value::string(std::string());
  int64_t n = args[0].toInt();
  // Taken from the table itself, so the range check below follows when entries are added.
  constexpr int64_t count = sizeof kNationMessages / sizeof kNationMessages[0];
  if (n < 1 || n > count) return Value::string(std::string());
  return Value::string(kNationMessages[n - 1]);
}

XRT_FUNC(_NATSORTVER) { return Value::string("NATSORT v1.3i x19 06/Mar/95"); }
XRT_FUNC(_NATMSGVER) { return Value::string("NATMSGS v1.3i x19 06/Mar/95"); }

}  // namespace xrt
