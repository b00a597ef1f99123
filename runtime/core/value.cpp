/*
 * Converts and classifies values, following references into their cells, and holds the
 * process-wide settings.
 */
#include "xrt/value.hpp"

#include <cmath>
#include <limits>

#include "xrt/object.hpp"
#include "xrt/settings.hpp"

namespace xrt {

Value Value::number(double d) { return number(d, defaultDblWidth(d), settings().decimals); }

int64_t Value::toInt() const {
  if (tag() == Type::Integer) return u_.i;
  if (tag() == Type::Double) {
    double d = u_.d;
    if (std::isnan(d)) return 0;
    // Casting a double beyond the int64_t range is undefined, so large values clamp first; 9.2e18
    // sits just under 2^63, about 9.223e18.
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
  }
  if (tag() == Type::Ref) return cell().v.toInt();
  return 0;
}

// When the bytes are shared, this value trades its reference for one on a private copy, so edits
// stay invisible to other holders.
std::string& Value::mutableStr() {
  auto* s = static_cast<StringData*>(u_.h);
  if (s->refs > 1) {
    auto* copy = new StringData(s->bytes);
    retain(copy);
    release(s);
    u_.h = copy;
    s = copy;
  }
  return s->bytes;
}

char Value::typeLetter() const {
  switch (tag()) {
    case Type::Nil: return 'U';
    case Type::Logical: return 'L';
    case Type::Integer:
    case Type::Double: return 'N';
    case Type::String: return (flags() & kMemo) ? 'M' : 'C';
    case Type::Date: return 'D';
    case Type::Array: return 'A';
    case Type::Block: return 'B';
    case Type::Object: return 'O';
    case Type::Symbol: return 'S';
    case Type::Ref: return cell().v.typeLetter();
  }
  return 'U';
}

namespace {
// Priority 101 constructs the settings before ordinary static objects, whose constructors can then
// use them.
[[gnu::init_priority(101)]] Settings processSettings;
}  // namespace

constinit Settings* const Settings::current = &processSettings;

}  // namespace xrt
