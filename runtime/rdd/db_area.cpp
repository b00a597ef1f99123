// Work areas: DBUSEAREA, selecting, aliases, closing, NETERR.
#include <cerrno>

#include "db_support.hpp"
#include "names.hpp"
#include "xrt/settings.hpp"
#include "xrt/vm.hpp"

namespace xrt::rdd {
namespace {

bool validAlias(const std::string& a) {
  if (a.empty() || a.size() > 63) return false;
  if (!((a[0] >= 'A' && a[0] <= 'Z') || a[0] == '_')) return false;
  for (char c : a)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// The area a name selects: an alias, a number as text, or one of the
// letters A to K for areas 1 to 11 (M stays the memory-variable alias).
uint16_t selectable(const std::string& name) {
  // A table's alias wins over a letter: B selects area 5 if a table there has the alias B, and
  // otherwise area 2, from 'B' - 'A' + 1.
  if (uint16_t n = areaOfAlias(name)) return n;
  std::string up = upper(name);
  if (up.size() == 1 && up[0] >= 'A' && up[0] <= 'K') return static_cast<uint16_t>(up[0] - 'A' + 1);
  return 0;
}

struct FormatState {
  Value bFormat;  // the procedure of SET FORMAT, run by READ
};
FormatState& formatState() {
  static FormatState s;
  return s;
}

}  // namespace

// DBUSEAREA([lNew], [cDriver], cName, [xAlias], [lShared], [lReadOnly])
XRT_FUNC(DBUSEAREA) {
  AreaTable& t = areas();
  // Cleared first, so that NETERR afterwards speaks of this call.
  t.lNetErr = false;
  // Without lNew the current area is closed before the other arguments are checked, so it is left
  // closed even when the call then fails.
  if (isTrue(args[0])) selectArea(0);
  else if (currentArea()) closeArea(t.nCurrent);
  std::string name = textArg(args[2]);
  if (name.empty()) {
    argError(1005, "DBUSEAREA", args.toArray());
    return Value();
  }
  // Only a logical argument decides; otherwise the exclusive setting does, and exclusive off means
  // shared.
  bool shared = args[4].deref().isLogical() ? args[4].deref().asLogical() : !settings().exclusive;
  bool readOnly = isTrue(args[5]);
  std::string driver = upper(textArg(args[1]));
  const char* rdd = driver.empty() ? t.cDefaultRdd : driverNamed(driver);
  if (!rdd) {
    unknownDriver(driver);
    return Value();
  }
  bool cdx = std::string(rdd) == "DBFCDX";
  // One pass tries the whole opening. Where dbfError returns true the pass starts again from the
  // file search, so a file supplied in the meantime is found.
  for (;;) {
    auto path = findData(name, ".dbf");
    if (!path) {
      if (dbfError(EG_OPEN, EDBF_OPEN, withExtension(name, ".dbf"), 2, true)) continue;
      return Value();
    }
    std::string alias = upper(textArg(args[3]));
    if (alias.empty()) alias = baseName(*path);
    if (!validAlias(alias)) {
      ErrorInfo e;
      e.genCode = EG_BADALIAS;
      e.subCode = 1010;
      e.operation = alias;
      e.canDefault = true;
      raise(e);
      return Value();
    }
    // The alias checks come before the open, so a refused alias leaves no table to close.
    if (areaOfAlias(alias)) {
      ErrorInfo e;
      e.genCode = EG_DUPALIAS;
      e.subCode = 1011;
      e.operation = alias;
      e.canDefault = true;
      raise(e);
      return Value();
    }
    OpenFault fault;
    std::string memoFile;
    auto table = DbfTable::open(*path, shared, readOnly, fault, &memoFile);
    if (!table) {
      // A sharing conflict raises no error: it sets the flag for NETERR and returns. Damage is
      // reported without a retry, while a missing memo file or a table that cannot be opened may
      // be tried again. errno still belongs to the failed open here, so no other call should come
      // between.
      switch (fault) {
        case OpenFault::Shared:
          // Another program has it open in a mode that excludes this one.
          t.lNetErr = true;
          return Value();
        case OpenFault::Corrupt:
          dbfError(EG_CORRUPTION, EDBF_CORRUPT, *path);
          return Value();
        case OpenFault::MemoMissing:
          if (dbfError(EG_OPEN, 1002, memoFile, errno == ENOENT ? 2 : errno, true)) continue;
          return Value();
        default:
          if (dbfError(EG_OPEN, EDBF_OPEN, *path, errno == EACCES ? 5 : 2, true)) continue;
          return Value();
      }
    }
    if (t.nCurrent == 0 || t.nCurrent > kMaxAreas) {
      ErrorInfo e;
      e.genCode = EG_LIMIT;
      e.subCode = 1010;
      e.operation = "DBUSEAREA";
      raise(e);
      return Value();
    }
    installArea(std::make_unique<WorkArea>(t.nCurrent, alias, std::move(table), cdx));
    // The bag is opened through currentArea(), so the area has to be installed first.
    currentArea()->openProductionBag();
    return Value();
  }
}

// DBSELECTAREA(nArea | cAlias)
XRT_FUNC(DBSELECTAREA) {
  const Value& v = args[0];
  if (v.isNumber()) {
    int64_t n = v.toInt();
    // Numbers outside 0 to kMaxAreas, such as -1, are treated as 0.
    selectArea(n >= 0 && n <= kMaxAreas ? static_cast<uint16_t>(n) : 0);
    return Value();
  }
  if (v.isString()) {
    std::string name = textArg(v);
    for (;;) {
      // A true result from noAliasError means look again, so an alias opened in the meantime is
      // found; false ends the call without selecting.
      if (uint16_t n = selectable(name)) {
        selectArea(n);
        return Value();
      }
      if (!noAliasError(upper(name))) return Value();
    }
  }
  return Value();
}

XRT_FUNC(__DBSELECT) {
  Value a[1] = {args[0]};
  Args pass(a, 1);
  return call(intern("DBSELECTAREA"), pass);
}

// SELECT([cAlias | nArea]): the area's number, 0 for an alias not in use.
XRT_FUNC(SELECT) {
  if (args.count() == 0 || args[0].isNil()) return Value::integer(areas().nCurrent);
  if (args[0].isString()) {
    std::string name = textArg(args[0]);
    if (name.empty()) return Value::integer(areas().nCurrent);
    return Value::integer(selectable(name));
  }
  if (args[0].isNumber()) return Value::integer(areaOfArg(args[0]));
  return Value::integer(0);
}

XRT_FUNC(ALIAS) {
  uint16_t n = args.count() && !args[0].isNil() ? areaOfArg(args[0]) : areas().nCurrent;
  // An area with no table gives an empty string, not an error.
  WorkArea* a = areaAt(n);
  return Value::string(a ? a->alias() : std::string());
}

XRT_FUNC(USED) { return Value::logical(usedArea() != nullptr); }

XRT_FUNC(DBCLOSEAREA) {
  closeArea(areas().nCurrent);
  return Value();
}

XRT_FUNC(__DBCLOSEAREA) {
  closeArea(areas().nCurrent);
  return Value();
}

XRT_FUNC(DBCLOSEALL) {
  closeAll();
  return Value();
}

XRT_FUNC(__DBCLOSE) {
  closeAll();
  return Value();
}

// NETERR([lNew]): whether the last USE or APPEND BLANK failed for sharing.
XRT_FUNC(NETERR) {
  // Read before the change, so NETERR(.F.) returns the old flag while clearing it.
  bool old = areas().lNetErr;
  if (args[0].isLogical()) areas().lNetErr = args[0].asLogical();
  return Value::logical(old);
}

// __SETFORMAT([bFormat]): the SET FORMAT procedure (CLOSE FORMAT clears it).
XRT_FUNC(__SETFORMAT) {
  // Anything but a code block clears the stored procedure.
  formatState().bFormat = args[0].isBlock() ? args[0] : Value();
  return Value();
}

XRT_FUNC(__DBUSE) {
  // Hands its six arguments to DBUSEAREA by name, so both entry points share one set of checks.
  Value a[6] = {args[0], args[1], args[2], args[3], args[4], args[5]};
  Args pass(a, 6);
  return call(intern("DBUSEAREA"), pass);
}

}  // namespace xrt::rdd
