// Every function of the data families resolves by name.
#include "support.hpp"

// A symbol alone is not enough, since memory variables have symbols too; each name must also carry
// a function.
TEST(Names, DataFamiliesAreRegistered) {
  // A name added to or removed from one of these families belongs here in upper case, under its
  // group.
  const char* names[] = {
      // dates and times
      "DATE", "TIME", "SECONDS", "CTOD", "DTOC", "DTOS", "STOD", "HB_STOD", "YEAR", "MONTH", "DAY", "DOW",
      "CMONTH", "CDOW", "AMPM", "DAYS", "ELAPTIME", "SECS", "TSTRING", "__SETCENTURY",
      // arrays
      "ARRAY", "AADD", "ASIZE", "AINS", "ADEL", "AFILL", "ASCAN", "AEVAL", "ACOPY", "ACLONE", "ATAIL", "ASORT",
      // settings
      "SET", "SETCANCEL", "__SETHELPK", "DEFPATH", "__DEFPATH",
      // memo text
      "MEMOLINE", "MLCOUNT", "MLPOS", "MLCTOPOS", "MPOSTOLC", "HARDCR", "MEMOTRAN",
      // console output
      "QOUT", "QQOUT", "OUTSTD", "OUTERR", "DEVPOS", "DEVOUT", "DEVOUTPICT", "SETPOS", "ROW", "COL", "MAXROW",
      "MAXCOL", "__EJECT", "PROW", "PCOL", "SETPRC", "SETCOLOR", "__TEXTSAVE", "__TEXTRESTORE",
  };
  for (const char* n : names) {
    xrt::Symbol* s = xrt::findSymbol(n);
    // The null test comes first so that an unknown name fails with its text instead of crashing.
    EXPECT_TRUE(s != nullptr && s->fn != nullptr) << n;
  }
}
