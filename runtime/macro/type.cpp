// TYPE(): the type of what a text evaluates to, found by evaluating it with
// errors caught and without calling functions that could have effects.
#include <unordered_set>

#include "internal.hpp"
#include "xrt/error.hpp"
#include "xrt/macro.hpp"
#include "xrt/memvar.hpp"
#include "xrt/object.hpp"
#include "xrt/vm.hpp"

namespace xrt::macro {
namespace {

// Functions TYPE() may call: they compute a value from their arguments.
const std::unordered_set<Symbol*>& safeFunctions() {
  static const std::unordered_set<Symbol*> set = [] {
    static const char* const names[] = {
        "AADD", "ABS", "ALLTRIM", "ARRAY", "ASC", "AT", "ATAIL", "BOF", "CDOW", "CHR", "CMONTH",
        "COL", "CTOD", "DATE", "DAY", "DELETED", "DOW", "DTOC", "DTOS", "EMPTY", "EOF", "EXP",
        "FCOUNT", "FIELDNAME", "FOUND", "INT", "ISALPHA", "ISDIGIT", "ISLOWER", "ISUPPER",
        "LASTREC", "LEFT", "LEN", "LOG", "LOWER", "LTRIM", "MAX", "MIN", "MOD", "MONTH", "PADC",
        "PADL", "PADR", "PCOL", "PCOUNT", "PROW", "QSELF", "RAT", "RECCOUNT", "RECNO",
        "REPLICATE", "RIGHT", "ROUND", "ROW", "RTRIM", "SECONDS", "SELECT", "SPACE", "SQRT",
        "STOD", "STR", "STRTRAN", "STRZERO", "STUFF", "SUBSTR", "TIME", "TRANSFORM", "TRIM",
        "TYPE", "UPPER", "VAL", "VALTYPE", "WORD", "YEAR"};
    std::unordered_set<Symbol*> s;
    for (const char* n : names) s.insert(intern(n));
    return s;
  }();
  return set;
}

struct TypeFailure {
  int genCode;
};

// Restores the error block and the TYPE() nesting on every exit.
struct TypeScope {
  Value saved;
  TypeScope() {
    ++state().typeMode;
    Value& catcher = state().typeCatcher;
    if (!catcher.isBlock())
      catcher = nativeBlock([](Args& a) -> Value {
        const Value& err = a[0];
        int gen = err.isObject() ? static_cast<int>(send(err, "GENCODE").toInt()) : 0;
        throw TypeFailure{gen};
      });
    saved = setErrorBlock(catcher);
  }
  ~TypeScope() {
    setErrorBlock(std::move(saved));
    --state().typeMode;
  }
};

}  // namespace

const char* typeCallVerdict(const Program& p) {
  const auto& safe = safeFunctions();
  for (Symbol* fn : p.calls) {
    if (!fn) return "UI";  // &name(): not known before it runs
    if (!fn->fn) {
      // A function of the script itself is not called either.
      const CallResolver& outer = callResolver();
      return outer.defines && outer.defines(fn) ? "UI" : "U";
    }
    if (!safe.count(fn)) return "UI";
  }
  return "";
}

std::string typeOf(std::string_view text) {
  Rc<Program> p = cachedProgram(text);
  if (!p) return "UE";
  const char* verdict = typeCallVerdict(*p);
  if (*verdict) return verdict;
  SequenceMark mark;
  const bool nested = state().typeMode > 0;
  try {
    TypeScope scope;
    Value v = evalProgram(p);
    if (v.isNil()) return "U";
    return std::string(1, v.typeLetter());
  } catch (TypeFailure& f) {
    // Runaway nesting fails the outermost TYPE(): answered at each level, a
    // text that calls TYPE() on itself twice would branch all the way down.
    if (f.genCode == EG_LIMIT && nested) throw;
    mark.restore();
    return (f.genCode == EG_NOVAR || f.genCode == EG_NOFUNC) ? "U" : "UE";
  } catch (TypeVerdict& t) {
    mark.restore();
    return t.verdict;
  } catch (Break&) {
    mark.restore();
    return "UE";
  }
}

}  // namespace xrt::macro
