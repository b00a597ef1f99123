// A table program through the interpreter, in three timed steps on one
// table with an NTX index open:
//   db_append: 100,000 APPEND BLANK + REPLACE of 4 fields
//   db_seek:   20,000 SEEKs of keys spread over the table
//   db_scan:   a full scan summing a field
// Prints "<name> <seconds>" per step, then the run's peak memory.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "interp/driver.hpp"
#include "timed_script.hpp"
#include "pp/messages.hpp"
#include "xrt/xrt.hpp"

namespace {

const char* const kAppend =
    "PROCEDURE Main()\n"
    "   LOCAL i\n"
    "   DBCREATE('benchdb', {{'ID','N',8,0},{'NAME','C',20,0},{'CITY','C',12,0},{'AMOUNT','N',10,2}})\n"
    "   USE benchdb EXCLUSIVE\n"
    "   INDEX ON id TO benchid\n"
    "   FOR i := 1 TO 100000\n"
    "      APPEND BLANK\n"
    "      REPLACE id WITH (i * 7919) % 100003\n"
    "      REPLACE name WITH 'Customer ' + LTRIM(STR(i))\n"
    "      REPLACE city WITH 'City'\n"
    "      REPLACE amount WITH i / 4\n"
    "   NEXT\n"
    "RETURN RECCOUNT()\n";

const char* const kSeek =
    "PROCEDURE Main()\n"
    "   LOCAL i, nFound := 0\n"
    "   FOR i := 1 TO 20000\n"
    "      SEEK (i * 5 * 7919) % 100003\n"
    "      IF FOUND()\n"
    "         nFound++\n"
    "      ENDIF\n"
    "   NEXT\n"
    "RETURN nFound\n";

const char* const kScan =
    "PROCEDURE Main()\n"
    "   LOCAL nSum := 0\n"
    "   SET ORDER TO 0\n"
    "   GO TOP\n"
    "   DO WHILE !EOF()\n"
    "      nSum += amount\n"
    "      SKIP\n"
    "   ENDDO\n"
    "   CLOSE ALL\n"
    "RETURN nSum\n";

using bench::timedScript;

double peakMegabytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

}  // namespace

int main() {
  vx::setMessageHandler([](int, const std::string& text, const std::string&, int) {
    std::fprintf(stderr, "message: %s\n", text.c_str());
    return 1;
  });
  char dir[] = "/tmp/vx_bench_db_XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) return 1;
  double append = timedScript(kAppend, 100000);
  double seek = timedScript(kSeek, 20000);
  double scan = timedScript(kScan, 1250012500.0);
  std::printf("db_append %.6f\n", append);
  std::printf("db_seek %.6f\n", seek);
  std::printf("db_scan %.6f\n", scan);
  std::printf("db_total %.6f\n", append + seek + scan);
  std::printf("peak memory %.1f MB\n", peakMegabytes());
  std::remove("benchdb.dbf");
  std::remove("benchid.ntx");
  std::remove("Trace.Log");
  rmdir(dir);
  return 0;
}
