// Bulk commands through the interpreter on a table of 100,000 records
// (ID N 8, NAME C 20, CITY C 12, AMOUNT N 10,2), built first (not timed):
//   bulk_copy_sdf:   COPY TO ... SDF
//   bulk_append_sdf: APPEND FROM ... SDF into an empty table
//   bulk_sort:       SORT TO ... ON city, amount /D
// Each step runs kRepeats times and its best time counts (the first runs
// of a fresh process pay for pages the system hands it, which says more
// about the host than about the step). Prints "<name> <seconds>" per step.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "interp/driver.hpp"
#include "timed_script.hpp"
#include "pp/messages.hpp"
#include "xrt/xrt.hpp"

namespace {

const char* const kBuild =
    "PROCEDURE Main()\n"
    "   LOCAL i\n"
    "   DBCREATE('bulk', {{'ID','N',8,0},{'NAME','C',20,0},{'CITY','C',12,0},{'AMOUNT','N',10,2}})\n"
    "   USE bulk EXCLUSIVE\n"
    "   FOR i := 1 TO 100000\n"
    "      APPEND BLANK\n"
    "      REPLACE id WITH i, name WITH 'Customer ' + LTRIM(STR((i * 7919) % 100003)),;\n"
    "              city WITH 'City' + LTRIM(STR(i % 97)), amount WITH ((i * 31) % 10007) / 4\n"
    "   NEXT\n"
    "   COPY STRUCTURE TO bulkin\n"
    "RETURN RECCOUNT()\n";

const char* const kCopy =
    "PROCEDURE Main()\n"
    "   COPY TO bulk SDF\n"
    "RETURN 1\n";

const char* const kEmptyIn =
    "PROCEDURE Main()\n"
    "   IF SELECT('bulkin') > 0\n"
    "      SELECT bulkin\n"
    "   ELSE\n"
    "      USE bulkin EXCLUSIVE NEW\n"
    "   ENDIF\n"
    "   ZAP\n"
    "   SELECT bulk\n"
    "RETURN 0\n";

const char* const kAppend =
    "PROCEDURE Main()\n"
    "   SELECT bulkin\n"
    "   APPEND FROM bulk SDF\n"
    "RETURN RECCOUNT()\n";

const char* const kSort =
    "PROCEDURE Main()\n"
    "   LOCAL nCount\n"
    "   SELECT bulk\n"
    "   SORT TO bulksort ON city, amount /D\n"
    "   USE bulksort NEW\n"
    "   nCount := RECCOUNT()\n"
    "   USE\n"
    "   SELECT bulk\n"
    "RETURN nCount\n";

constexpr int kRepeats = 5;

using bench::timedScript;

}  // namespace

int main() {
  vx::setMessageHandler([](int, const std::string& text, const std::string&, int) {
    std::fprintf(stderr, "message: %s\n", text.c_str());
    return 1;
  });
  char dir[] = "/tmp/vx_bench_bulk_XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) return 1;
  timedScript(kBuild, 100000);
  double copy = 1e9, append = 1e9, sort = 1e9;
  for (int i = 0; i < kRepeats; ++i) {
    copy = std::min(copy, timedScript(kCopy, 1));
    timedScript(kEmptyIn, 0);
    append = std::min(append, timedScript(kAppend, 100000));
    sort = std::min(sort, timedScript(kSort, 100000));
  }
  std::printf("bulk_copy_sdf %.6f\n", copy);
  std::printf("bulk_append_sdf %.6f\n", append);
  std::printf("bulk_sort %.6f\n", sort);
  vx::runText(xrt::Value::string("PROCEDURE Main()\n CLOSE ALL\nRETURN 0\n"), true, xrt::Value());
  for (const char* f : {"bulk.dbf", "bulkin.dbf", "bulksort.dbf", "bulk.txt", "Trace.Log"}) std::remove(f);
  rmdir(dir);
  return 0;
}
