// The class-syntax rule set: CLASS ... ENDCLASS declarations and the method
// implementations after them, rewritten into a class function that builds
// its class through TClass once and returns a new instance on every call.
//
// The rules keep no state of their own: a declaration emits directives
// (_CLASS_NAME_, _CLASS_MODE_, the CLSMETH / DECLCLASS / Super translates and
// one METHOD command per separately implemented member) that the line
// preprocessor compiles into the rule tables, where they stay until the
// tables are reset.
#include <array>

#include "rules/ruleset.hpp"
#include "rulesets/builtin_compile.hpp"
#include "rulesets/class_set.hpp"

namespace vx {
namespace rulesets {
namespace {

constexpr std::string_view kSetName = "class-syntax";

constexpr std::array<const char*, 47> kClassDefines = {
    // 1..8: markers of the header, defined without a value.
    "HB_CLASS_CH_", "HB_SETUP_CH_", "HB_EXTENSION", "HB_C52_UNDOC", "HB_COMPAT_C53", "HB_COMPAT_XPP",
    "HB_CLS_MASKHIDDEN", "HB_OO_CH_",
    // 9..11: message list kinds.
    "HB_MSGLISTALL 0", "HB_MSGLISTCLASS 1", "HB_MSGLISTPURE 2",
    // 12..19: scope and kind bits.
    "HB_OO_CLSTP_EXPORTED 1", "HB_OO_CLSTP_PROTECTED 2", "HB_OO_CLSTP_HIDDEN 4", "HB_OO_CLSTP_CTOR 8",
    "HB_OO_CLSTP_READONLY 16", "HB_OO_CLSTP_SHARED 32", "HB_OO_CLSTP_CLASS 64", "HB_OO_CLSTP_SUPER 128",
    // 20..27: message kinds.
    "HB_OO_MSG_METHOD 0", "HB_OO_MSG_DATA 1", "HB_OO_MSG_CLASSDATA 2", "HB_OO_MSG_INLINE 3",
    "HB_OO_MSG_VIRTUAL 4", "HB_OO_MSG_SUPER 5", "HB_OO_MSG_ONERROR 6", "HB_OO_MSG_CLSMTHD 7",
    // 28..41: positions in the member descriptions.
    "HB_OO_DATA_SYMBOL 1", "HB_OO_DATA_VALUE 2", "HB_OO_DATA_TYPE 3", "HB_OO_DATA_SCOPE 4",
    "HB_OO_CLSD_SYMBOL 1", "HB_OO_CLSD_VALUE 2", "HB_OO_CLSD_TYPE 3", "HB_OO_CLSD_SCOPE 4",
    "HB_OO_MTHD_SYMBOL 1", "HB_OO_MTHD_PFUNCTION 2", "HB_OO_MTHD_SCOPE 3",
    "HB_OO_CLSM_SYMBOL 1", "HB_OO_CLSM_PFUNCTION 2", "HB_OO_CLSM_SCOPE 3",
    // 42, 43: the names the generated class functions use.
    "__HB_CLS_PAR __CLS_PARAM", "__HB_CLS_NOINI .F.",
    // 44..47: more header markers.
    "HB_CLS_FWO", "HB_CLS_CSY", "HB_CLS_VO", "HB_CLS_TOP",
};

constexpr std::array<const char*, 21> kClassTranslates = {
#include "rulesets/class_translates.inc"
};

constexpr std::array<const char*, 67> kClassCommands = {
#include "rulesets/class_commands.inc"
};

// A rule that removes what it matched is held as { NIL, NIL, NIL }; one that
// writes text keeps the compiler's value vector.
Rule compileClassRule(size_t position, const char* text) {
  Rule r = compileBuiltinRule(kSetName, static_cast<int>(position), text, true);
  if (r.result.itemsNil || r.result.items.empty()) r.result = removingResult();
  return r;
}

Rule classDefine(size_t position) { return compileDefine(kClassDefines[position - 1]); }
Rule classTranslate(size_t position) { return compileClassRule(position, kClassTranslates[position - 1]); }
Rule classCommand(size_t position) { return compileClassRule(position, kClassCommands[position - 1]); }

BuiltinSet layOutClassSet() {
  BuiltinSet set;
  set.defines = layOutTable(kClassDefines, classDefine, true);
  set.translates = layOutTable(kClassTranslates, classTranslate, false);
  set.commands = layOutTable(kClassCommands, classCommand, false);
  settleArrayPrefix(set.commands.back());  // the last directive of the set
  return set;
}

}  // namespace

std::span<const char* const> classDefineTexts() { return kClassDefines; }
std::span<const char* const> classTranslateTexts() { return kClassTranslates; }
std::span<const char* const> classCommandTexts() { return kClassCommands; }

}  // namespace rulesets

const BuiltinSet& classBuiltins() {
  static const BuiltinSet set = rulesets::layOutClassSet();
  return set;
}

const RuleSet& classRuleSet() {
  static const RuleSet set = compileBuiltinSet(classBuiltins());
  return set;
}

}  // namespace vx
