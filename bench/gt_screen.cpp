// Repaints of a whole 25x80 screen on the capture driver, each inside
// DISPBEGIN/DISPEND: 10,000 repaints of 25 rows (one DISPOUTAT a row), and
// 1,000 repaints cell by cell (one DISPOUTAT a cell). The functions are
// called by symbol with their arguments on a stack window, as compiled code
// calls them. The python3 peer (gt_screen.py) updates a 25x80 list of lists
// the same way. Prints one line per figure: "<name> <seconds>".
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "xrt/gt.hpp"
#include "xrt/xrt.hpp"

using namespace xrt;

namespace {

constexpr int kRows = 25, kCols = 80;

template <class F>
double best(F&& f) {
  double bestSeconds = 1e9;
  for (int round = 0; round < 3; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s < bestSeconds) bestSeconds = s;
  }
  return bestSeconds;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  auto wanted = [&only](const char* name) { return only.empty() || only == name; };
  console::setDriver(gt::makeCaptureDriver(kRows, kCols));
  Symbol* begin = intern("DISPBEGIN");
  Symbol* end = intern("DISPEND");
  Symbol* outAt = intern("DISPOUTAT");
  // Frame f shows row r as the letters from 'A' + (r + f) % 26 on.
  std::vector<Value> lines, cells;
  for (int k = 0; k < 26; ++k) {
    std::string s;
    for (int c = 0; c < kCols; ++c) s += static_cast<char>('A' + (k + c) % 26);
    lines.push_back(Value::string(s));
    cells.push_back(Value::string(std::string(1, static_cast<char>('A' + k))));
  }
  const Value colors[2] = {Value::string("W+/B"), Value::string("GR+/R")};
  Value none[1];
  Args noArgs(none, 0);
  Value stack[4];

  if (wanted("dispoutat_rows")) {
    double t = best([&] {
      for (int frame = 0; frame < 10000; ++frame) {
        call(begin, noArgs);
        for (int r = 0; r < kRows; ++r) {
          stack[0] = Value::integer(r);
          stack[1] = Value::integer(0);
          stack[2] = lines[static_cast<size_t>((r + frame) % 26)];
          stack[3] = colors[frame & 1];
          Args a(stack, 4);
          call(outAt, a);
        }
        call(end, noArgs);
      }
    });
    std::printf("dispoutat_rows %.6f\n", t);
  }

  if (wanted("dispoutat_cells")) {
    double t = best([&] {
      for (int frame = 0; frame < 1000; ++frame) {
        call(begin, noArgs);
        for (int r = 0; r < kRows; ++r)
          for (int c = 0; c < kCols; ++c) {
            stack[0] = Value::integer(r);
            stack[1] = Value::integer(c);
            stack[2] = cells[static_cast<size_t>((r + c + frame) % 26)];
            stack[3] = colors[frame & 1];
            Args a(stack, 4);
            call(outAt, a);
          }
        call(end, noArgs);
      }
    });
    std::printf("dispoutat_cells %.6f\n", t);
  }
  std::fprintf(stderr, "checksum %d\n", gt::screen().at(24, 79).ch + gt::screen().at(0, 0).attr);
  return 0;
}
