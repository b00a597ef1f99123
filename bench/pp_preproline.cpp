// Line preprocessor throughput: a generated file of typical statements
// through VX_PREPROLINE with the standard and run-time rules loaded.
// Also checks that the tokenizer helpers allocate nothing per token (the
// exit status); the throughput depends on the machine and is reported.
// Prints "pp_preproline <seconds>" for bench/run.sh.
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "pp/lineproc.hpp"
#include "pp/messages.hpp"
#include "pp/tokenizer.hpp"
#include "rules/tables.hpp"

namespace {
size_t gAllocations = 0;
}

void* operator new(size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

std::vector<std::string> generate(size_t count) {
  const char* shapes[] = {
      "? \"Total:\", nTotal, nCount * 2",
      "@ %d, 10 SAY cName PICTURE \"@!\"",
      "REPLACE name WITH cName, qty WITH qty + 1",
      "SET EXACT ON",
      "SET DELETED OFF",
      "USE customer NEW INDEX custname, custno",
      "STORE 0 TO nTotal, nCount",
      "IF nTotal > %d",
      "   nTotal := nTotal + qty * price",
      "ENDIF",
      "FOR i := 1 TO %d",
      "   aItems[i] := Upper(Trim(aNames[i])) + \" \" + Str(i)",
      "NEXT",
      "x := iif(lFlag, \"yes\", \"no\")",
      "cLine := Left(cText, At(\";\", cText) - 1)",
      "@ %d, 2 SAY \"Name\" COLOR \"W+/B\"",
  };
  std::vector<std::string> lines;
  lines.reserve(count);
  char buf[256];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(buf, sizeof buf, shapes[i % (sizeof shapes / sizeof *shapes)], static_cast<int>(i % 24));
    lines.emplace_back(buf);
  }
  return lines;
}

double threadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

int main() {
  vx::setMessageHandler([](int, const std::string&, const std::string&, int) { return 1; });
  vx::VX_INITSTD();
  vx::VX_LOADRUN();
  const auto lines = generate(20000);

  size_t bytes = 0;
  for (const auto& l : lines) bytes += l.size();
  for (const auto& l : lines) vx::VX_PREPROLINE(l);  // warm up

  constexpr int kRounds = 5;
  double bestSecs = 0;
  for (int r = 0; r < kRounds; ++r) {
    // CPU time of this thread: the rate of one core, whatever else runs.
    double start = threadSeconds();
    size_t out = 0;
    for (const auto& l : lines) out += vx::VX_PREPROLINE(l).size();
    double secs = threadSeconds() - start;
    if (r == 0 || secs < bestSecs) bestSecs = secs;
    if (out == 0) std::printf("no output\n");
  }
  const double rate = static_cast<double>(lines.size()) / bestSecs;
  std::printf("pp_preproline %.4f\n", bestSecs);
  std::printf("pp_preproline: %zu lines (%zu bytes), best of %d: %.0f lines/s (target 300000)\n", lines.size(), bytes,
              kRounds, rate);

  // Tokenizer helpers: allocations per token once the buffers are warm.
  std::string token;
  size_t tokens = 0;
  for (const auto& l : lines) vx::nextToken(l, token);
  size_t before = gAllocations;
  for (const auto& l : lines) {
    std::string_view rest = l;
    size_t n;
    while ((n = vx::nextToken(rest, token)) != std::string_view::npos && n > 0) {
      rest.remove_prefix(n);
      ++tokens;
    }
    std::string_view ids = l;
    size_t start, stop;
    while (vx::nextIdentifier(ids, start, stop)) ids.remove_prefix(stop);
    (void)vx::natSkipStr(";", l);
  }
  size_t allocs = gAllocations - before;
  std::printf("pp_preproline: tokenizer %zu tokens, %zu allocations (target 0)\n", tokens, allocs);
  if (rate < 300000.0) std::printf("pp_preproline: below the throughput target on this run\n");
  return allocs == 0 ? 0 : 1;
}
