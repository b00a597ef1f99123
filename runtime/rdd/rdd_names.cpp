// The driver registry: DBFNTX (DBF tables, DBT memos, NTX indexes) and
// DBFCDX (DBF tables, FPT memos, CDX bags of tags), with the names Clipper
// programs ask for.
#include "db_support.hpp"

namespace xrt::rdd {
namespace {

Value setDefault(Args& args) {
  std::string old = areas().cDefaultRdd;
  if (args[0].isString()) {
    std::string want = upper(textArg(args[0]));
    if (const char* name = driverNamed(want)) areas().cDefaultRdd = name;
    else
      unknownDriver(want);
  }
  return Value::string(old);
}

}  // namespace

const char* driverNamed(const std::string& name) {
  if (name == "DBFNTX" || name == "DBF") return "DBFNTX";
  if (name == "DBFCDX") return "DBFCDX";
  return nullptr;
}

// RDDLIST([nType]): the drivers' names.
XRT_FUNC(RDDLIST) {
  return Value::array({Value::string("DBF"), Value::string("DBFNTX"), Value::string("DBFCDX")});
}

XRT_FUNC(RDDNAME) {
  return Value::string(usedArea() ? usedArea()->driverName() : areas().cDefaultRdd);
}

XRT_FUNC(RDDSETDEFAULT) { return setDefault(args); }
XRT_FUNC(__RDDSETDEFAULT) { return setDefault(args); }
XRT_FUNC(DBSETDRIVER) { return setDefault(args); }

// RDDREGISTER(cName, nType): the built-in drivers are always registered.
XRT_FUNC(RDDREGISTER) {
  std::string name = upper(textArg(args[0]));
  return Value::integer(driverNamed(name) ? 1 : 3);
}

// Link-time anchors of the drivers (REQUEST DBFNTX and friends).
XRT_FUNC(RDDSYS) { return Value(); }
XRT_FUNC(_DBF) { return Value(); }
XRT_FUNC(_DBFC) { return Value(); }
XRT_FUNC(DBFNTX) { return Value(); }
XRT_FUNC(_DBFNTX) { return Value(); }
XRT_FUNC(DBF_GETFUNCTABLE) { return Value::integer(0); }
XRT_FUNC(DBFNTX_GETFUNCTABLE) { return Value::integer(0); }
XRT_FUNC(DBFCDX) { return Value(); }
XRT_FUNC(_DBFCDX) { return Value(); }
XRT_FUNC(DBFCDX_GETFUNCTABLE) { return Value::integer(0); }

XRT_FUNC(DBTABLEEXT) { return Value::string(".dbf"); }

}  // namespace xrt::rdd
