// Errors of the database layer: the DBFNTX subsystem's codes and texts, and
// the BASE errors of work areas and aliases.
#pragma once

#include <string>

#include "xrt/error.hpp"

namespace xrt::rdd {

enum DbfError : int {
  EDBF_OPEN = 1001, EDBF_CREATE = 1004, EDBF_OPEN_INDEX = 1003, EDBF_CREATE_INDEX = 1006,
  EDBF_READ = 1010, EDBF_WRITE = 1011, EDBF_CORRUPT = 1012, EDBF_DATATYPE = 1020,
  EDBF_DATAWIDTH = 1021, EDBF_UNLOCKED = 1022, EDBF_SHARED = 1023, EDBF_APPENDLOCK = 1024,
  EDBF_READONLY = 1025, EDBF_LIMIT = 1027, EDBF_INVALIDKEY = 1026, EDBF_NOORDER = 1201,
};

// A database driver error (subsystem DBFNTX or DBFCDX); returns the error block's answer (true: retry, for the
// errors that allow it). The file name goes into the error object.
bool dbfError(int genCode, int subCode, const std::string& file, int osCode = 0, bool canRetry = false,
              bool canDefault = true, const std::string& operation = {});
// BASE/1002 "Alias does not exist" (retry allowed: true means try again).
bool noAliasError(const std::string& alias);
// BASE/1003 "Variable does not exist" for a field name.
[[noreturn]] void noFieldError(const std::string& name);
// BASE/2001 "Work area not in use" for an operation that needs a table.
void notInUse(const std::string& operation);
// DBCMD/1015 "Argument error" for a driver name no driver answers to.
void unknownDriver(const std::string& name);

}  // namespace xrt::rdd
