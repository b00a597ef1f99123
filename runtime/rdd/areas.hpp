// The work-area table: areas 1..65534, the selected one, aliases, NETERR(),
// and selecting an area for the length of an evaluation.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workarea.hpp"

namespace xrt::rdd {

constexpr uint16_t kMaxAreas = 65534;

struct AreaTable {
  std::vector<std::unique_ptr<WorkArea>> aAreas;  // by area number (0 unused)
  uint16_t nCurrent = 1;
  bool lNetErr = false;
  const char* cDefaultRdd = "DBFNTX";  // RDDSETDEFAULT(): "DBFNTX" or "DBFCDX"
};
// The module's state, constant-initialised: reaching it costs no guard.
inline constinit AreaTable areaTable{};
inline AreaTable& areas() { return areaTable; }

inline WorkArea* areaAt(size_t n) {
  auto& a = areas().aAreas;
  return n < a.size() ? a[n].get() : nullptr;
}
inline WorkArea* currentArea() { return areaAt(areas().nCurrent); }
// The area of an alias (or of a number written as text); 0 when none.
uint16_t areaOfAlias(std::string_view alias);
// The lowest unused area.
uint16_t freeArea();
// Selects n (0: the lowest unused area).
void selectArea(uint16_t n);
void installArea(std::unique_ptr<WorkArea> area);
void closeArea(uint16_t n);
void closeAll();

// Selects an area for its lifetime and the previous one again afterwards.
class AreaSwitch {
 public:
  explicit AreaSwitch(uint16_t n) : previous_(areas().nCurrent) { areas().nCurrent = n; }
  ~AreaSwitch() { areas().nCurrent = previous_; }
  AreaSwitch(const AreaSwitch&) = delete;
  AreaSwitch& operator=(const AreaSwitch&) = delete;

 private:
  uint16_t previous_;
};

// The registered name of a driver a program asks for ("DBF" is DBFNTX);
// nullptr for one there is not.
const char* driverNamed(const std::string& name);

// The area an argument names: a number, an alias, or NIL for the current one.
// 0 when it names none.
uint16_t areaOfArg(const Value& v);

}  // namespace xrt::rdd
