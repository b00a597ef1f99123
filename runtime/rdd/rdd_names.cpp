// The driver registry: one driver, DBFNTX (DBF tables, DBT memos, NTX
// indexes), with the names Clipper programs ask for.
#include "db_support.hpp"

namespace xrt::rdd {
namespace {

bool knownDriver(const std::string& name) { return name == "DBFNTX" || name == "DBF"; }

Value setDefault(Args& args) {
  std::string old = areas().cDefaultRdd;
  if (args[0].isString()) {
    std::string want = upper(textArg(args[0]));
    if (knownDriver(want)) areas().cDefaultRdd = "DBFNTX";
    else {
      ErrorInfo e;
      e.subSystem = "DBCMD";
      e.genCode = EG_ARG;
      e.subCode = 1015;
      e.description = "Argument error";
      e.operation = want;
      e.canDefault = true;
      raise(e);
    }
  }
  return Value::string(old);
}

}  // namespace

// RDDLIST([nType]): the drivers' names.
XRT_FUNC(RDDLIST) { return Value::array({Value::string("DBF"), Value::string("DBFNTX")}); }

XRT_FUNC(RDDNAME) {
  return Value::string(usedArea() ? std::string("DBFNTX") : areas().cDefaultRdd);
}

XRT_FUNC(RDDSETDEFAULT) { return setDefault(args); }
XRT_FUNC(__RDDSETDEFAULT) { return setDefault(args); }
XRT_FUNC(DBSETDRIVER) { return setDefault(args); }

// RDDREGISTER(cName, nType): the built-in drivers are always registered.
XRT_FUNC(RDDREGISTER) {
  std::string name = upper(textArg(args[0]));
  return Value::integer(knownDriver(name) ? 1 : 3);
}

// Link-time anchors of the drivers (REQUEST DBFNTX and friends).
XRT_FUNC(RDDSYS) { return Value(); }
XRT_FUNC(_DBF) { return Value(); }
XRT_FUNC(_DBFC) { return Value(); }
XRT_FUNC(DBFNTX) { return Value(); }
XRT_FUNC(_DBFNTX) { return Value(); }
XRT_FUNC(DBF_GETFUNCTABLE) { return Value::integer(0); }
XRT_FUNC(DBFNTX_GETFUNCTABLE) { return Value::integer(0); }

XRT_FUNC(DBTABLEEXT) { return Value::string(".dbf"); }

}  // namespace xrt::rdd
