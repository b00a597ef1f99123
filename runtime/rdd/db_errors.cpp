/*
 * Builds an ErrorInfo for each kind of database failure and hands it to the error system. dbfError
 * and noAliasError turn the recovery into a bool, true only for Retry, so a caller can loop and
 * try again. notInUse and unknownDriver drop the answer and return, which leaves the caller to
 * give up by itself. noFieldError goes through raiseNoRecovery and does not come back, so code
 * after it may rely on the field being there.
 */
#include "db_errors.hpp"

#include "areas.hpp"

namespace xrt::rdd {

bool dbfError(int genCode, int subCode, const std::string& file, int osCode, bool canRetry, bool canDefault,
              const std::string& operation) {
  ErrorInfo e;
  // The driver of the selected area (none: the default driver).
  WorkArea* a = currentArea();
  e.subSystem = a ? a->driverName() : areas().cDefaultRdd;
  e.genCode = genCode;
  e.subCode = subCode;
  e.filename = file;
  e.osCode = osCode;
  e.canRetry = canRetry;
  e.canDefault = canDefault;
  e.operation = operation;
  Recovered r = raise(e);
  return r.how == Recovery::Retry;
}

bool noAliasError(const std::string& alias) {
  ErrorInfo e;
  e.genCode = EG_NOALIAS;
  e.subCode = 1002;
  e.operation = alias;
  e.canRetry = true;
  Recovered r = raise(e);
  return r.how == Recovery::Retry;
}

void noFieldError(const std::string& name) {
  ErrorInfo e;
  e.genCode = EG_NOVAR;
  e.subCode = 1003;
  e.operation = name;
  raiseNoRecovery(std::move(e));
}

void notInUse(const std::string& operation) {
  ErrorInfo e;
  e.genCode = EG_NOTABLE;
  e.subCode = 2001;
  e.description = "Workarea not in use";
  e.operation = operation;
  e.canDefault = true;
  raise(e);
}

void unknownDriver(const std::string& name) {
  ErrorInfo e;
  e.subSystem = "DBCMD";
  e.genCode = EG_ARG;
  e.subCode = 1015;
  e.description = "Argument error";
  e.operation = name;
  e.canDefault = true;
  raise(e);
}

}  // namespace xrt::rdd
