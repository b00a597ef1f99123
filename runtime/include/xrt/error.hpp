// Run-time errors, the error block, BREAK and protected sections.
//
// Raising an error builds an error object (class "ERROR") and calls the
// error block. What happens next depends on the flags of the error and on the
// value the block returns:
//   canSubstitute: the returned value replaces the failed operation's value.
//   canRetry:      .T. asks the failing operation to try again.
//   canDefault:    .F. asks the operation to take its default action.
// Returning in any other case is an unrecoverable failure (9001). A block
// that does not want to return calls BREAK(), which unwinds as Break.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "xrt/value.hpp"

namespace xrt {
class Args;
struct Symbol;
}

namespace xrt {

// Generic error codes (the genCode field).
enum GenCode : int {
  EG_ARG = 1, EG_BOUND = 2, EG_STROVERFLOW = 3, EG_NUMOVERFLOW = 4, EG_ZERODIV = 5,
  EG_NUMERR = 6, EG_SYNTAX = 7, EG_COMPLEXITY = 8, EG_MEM = 11, EG_NOFUNC = 12,
  EG_NOMETHOD = 13, EG_NOVAR = 14, EG_NOALIAS = 15, EG_NOVARMETHOD = 16,
  EG_BADALIAS = 17, EG_DUPALIAS = 18, EG_CREATE = 20, EG_OPEN = 21, EG_CLOSE = 22,
  EG_READ = 23, EG_WRITE = 24, EG_PRINT = 25, EG_UNSUPPORTED = 30, EG_LIMIT = 31,
  EG_CORRUPTION = 32, EG_DATATYPE = 33, EG_DATAWIDTH = 34, EG_NOTABLE = 35,
  EG_NOORDER = 36, EG_SHARED = 37, EG_UNLOCKED = 38, EG_READONLY = 39,
  EG_APPENDLOCK = 40, EG_LOCK = 41,
};

enum Severity : int { ES_WHOCARES = 0, ES_WARNING = 1, ES_ERROR = 2, ES_CATASTROPHIC = 3 };

struct ErrorInfo {
  std::string subSystem = "BASE";
  int genCode = 0;
  int subCode = 0;
  std::string description;  // empty: the standard text of genCode
  std::string operation;
  Value operationValue;     // when a string: used instead of `operation`
  Value args;               // array of the operation's arguments, or NIL
  bool canSubstitute = false;
  bool canRetry = false;
  bool canDefault = false;
  int severity = ES_ERROR;
  std::string filename;
  int osCode = 0;
  int tries = 0;
};

// The standard description of a generic code ("Argument error", ...).
const char* genCodeText(int genCode);

// Builds an error object from info.
Value makeErrorObject(const ErrorInfo& info);

enum class Recovery { Substitute, Retry, Default };
struct Recovered {
  Recovery how;
  Value value;  // the substitute value
};

// Calls the error block with the error object and interprets its answer by
// the object's flags. Throws Unrecoverable when the answer is not allowed.
Recovered raise(const Value& errorObject);
Recovered raise(const ErrorInfo& info);

// Shorthands for the common shapes:
// an error that may only be substituted: returns the substitute value.
Value raiseSubstitute(ErrorInfo info);
// an argument error (BASE, EG_ARG, substitutable) for a function or operator.
Value argError(int subCode, std::string_view operation, const Value& args);
// an error whose only recovery is a break (any return is unrecoverable).
[[noreturn]] void raiseNoRecovery(ErrorInfo info);
// BASE/1301 "Stack overflow" for runaway nesting (no recovery but a break).
[[noreturn]] void raiseStackOverflow(std::string_view operation);

// Functions a layer above the runtime defines by name (a script's own
// procedures). Before raising BASE/1001 for a name without a function,
// call() offers the call to `call`, which answers it (true, with the result)
// when it knows the name; any other answer raises the error as usual.
// `defines` tells TYPE() such names from undefined ones.
struct CallResolver {
  bool (*call)(Symbol* sym, Args& args, Value& result) = nullptr;
  bool (*defines)(Symbol* sym) = nullptr;
};
void setCallResolver(CallResolver resolver);
const CallResolver& callResolver();

// ERRORBLOCK(): the current block, and replacing it.
const Value& errorBlock();
Value setErrorBlock(Value block);  // returns the previous block

// BREAK(value): unwinds to the nearest protected section.
struct Break {
  Value value;
};

// An error whose error block returned where no return was allowed, or a
// nesting so deep that the program cannot go on. Ends the run.
struct Unrecoverable : std::exception {
  int code;
  std::string message;
  Unrecoverable(int c, std::string m) : code(c), message(std::move(m)) {}
  const char* what() const noexcept override { return message.c_str(); }
};

// QUIT / __QUIT(): ends the program with an errorlevel.
struct Quit {
  int errorLevel;
};

// Runs f inside a protected section (BEGIN SEQUENCE ... RECOVER USING v).
// Returns true when f completed, false when it broke; *breakValue receives
// the value given to BREAK (NIL for none).
template <class F>
bool protect(F&& f, Value* breakValue = nullptr);

// Restores the call stack and private variables on unwinding; used by protect.
struct SequenceMark {
  size_t depth;
  size_t privates;
  SequenceMark();
  void restore() const;
};

template <class F>
bool protect(F&& f, Value* breakValue) {
  SequenceMark mark;
  try {
    f();
    return true;
  } catch (Break& b) {
    mark.restore();
    if (breakValue) *breakValue = std::move(b.value);
    return false;
  }
}

}  // namespace xrt
