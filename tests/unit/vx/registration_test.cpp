// The engine's module: its public functions are callable by name in any
// letter case, its static ones are not reachable from scripts.
#include <gtest/gtest.h>

#include "xrt/xrt.hpp"

namespace {

const char* const kPublic[] = {
    "VX_MAIN", "MESSAGEBOX", "XTOSTR", "VX_RUN", "VX_PREPROFILE", "VX_EXECMETHOD", "VX_EXECPROCEDURE",
    "VX_PREPROLINE", "EXTRACTLEADINGWS", "DROPTRAILINGWS", "NATSKIPSTR", "VX_COMPILELINE", "VX_PROCNAME",
    "VX_PROCLINE", "VX_LOCALPARAMS", "VX_PARAMS", "VX_PRIVATES", "VX_LOCALS", "VX_PUBLICS", "VX_STATICS",
    "VX_EXEC", "VX_SETRETURN", "ZT_COMP_ERR", "TRACELOG", "ZT_RUN_ERR", "NEXTTOKEN", "NEXTIDENTIFIER",
    "SETARRAYPREFIX", "DROPEXTRATRAILINGWS", "VX_QSELF", "VX_RUNINIT", "VX_PREPROTEXT", "VX_RUNTEXT",
    "VX_RUNARRAY", "VX_RESETRULES", "VX_INITSTD", "VX_LOADRUN", "VX_LOADCLASS", "VX_LOADFW", "VX_COMPILETEXT",
    "TINTERPRETER",
};

const char* const kStatic[] = {
    "INITRULES", "INITRESULTS", "COMPILEDEFINE", "EXECUTELINE", "INITRUNRULES", "INITRUNRESULTS",
    "COMPILETOCCH", "REMOVEDEFINE", "SETIFDEF", "INITCLSRULES", "INITCLSRESULTS", "INITFWRULES",
    "INITFWRESULTS", "COMPILERULE", "MATCHRULE", "VXOUT", "NEXTEXP", "HB_INLINE_0", "HB_INLINE_1",
    "TINTERPRETER_COMPILE", "TINTERPRETER_RUN",
};

bool registered(const char* name) {
  xrt::Symbol* s = xrt::findSymbol(name);
  return s && s->fn;
}

TEST(ModuleRegistration, PublicFunctionsAreCallableByName) {
  // ZT_DOT, ZT_DOT_ERR and the dot prompt's __SET* names come with the dot prompt.
  for (const char* name : kPublic) EXPECT_TRUE(registered(name)) << name;
}

TEST(ModuleRegistration, StaticFunctionsAreNotReachableFromScripts) {
  for (const char* name : kStatic) EXPECT_FALSE(registered(name)) << name;
}

TEST(ModuleRegistration, NamesResolveInAnyLetterCase) {
  EXPECT_EQ(xrt::macro::evaluate("xToStr( 5 )").str(), "         5");
  EXPECT_EQ(xrt::macro::evaluate("XTOSTR( {} )").str(), "{ Array of 0 Items }");
  EXPECT_EQ(xrt::macro::evaluate("vx_procname()").str(), "");
}

}  // namespace
