// xeval: evaluates expressions, one a line, and prints each value as ?
// shows it. An error prints "Error <subsystem>/<subcode> <description>"
// (": <operation>" when there is one) and the next line runs.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "xrt/error.hpp"
#include "xrt/format.hpp"
#include "xrt/heap.hpp"
#include "xrt/macro.hpp"
#include "xrt/object.hpp"
#include "xrt/vm.hpp"

namespace {

// Carries the error value out of the error block as a C++ exception, so a failing evaluation
// unwinds to the loop in run() instead of resuming.
struct Raised {
  xrt::Value error;
};

// Numbers go through an integer, so a subcode prints without padding; a value neither string nor
// number gives "", which makes describe() leave out the operation.
std::string field(const xrt::Value& err, const char* name) {
  xrt::Value v = xrt::send(err, name);
  if (v.isString()) return v.str();
  if (v.isNumber()) return std::to_string(v.toInt());
  return {};
}

std::string describe(const xrt::Value& err) {
  if (!err.isObject()) return "Error " + xrt::fmt::display(err);
  std::string s = "Error " + field(err, "SUBSYSTEM") + "/" + field(err, "SUBCODE") + " " + field(err, "DESCRIPTION");
  std::string op = field(err, "OPERATION");
  if (!op.empty()) s += ": " + op;
  return s;
}

// A line holding only a // comment counts as blank, but "5 // x" is still evaluated. With one
// character left, compare sees a shorter string and reports a difference.
bool blank(const std::string& line) {
  size_t i = line.find_first_not_of(" \t\r");
  return i == std::string::npos || line.compare(i, 2, "//") == 0;
}

int run(std::istream& in) {
  xrt::setErrorBlock(xrt::nativeBlock([](xrt::Args& a) -> xrt::Value { throw Raised{a[0]}; }));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (blank(line)) continue;
    // Taken anew for each line before evaluation, so the handlers can restore the state from
    // before the failing line.
    xrt::SequenceMark mark;
    try {
      xrt::Value v = xrt::macro::evaluate(line);
      std::printf("%s\n", xrt::fmt::display(v).c_str());
    } catch (Raised& r) {
      mark.restore();
      std::printf("%s\n", describe(r.error).c_str());
    } catch (xrt::Break& b) {
      mark.restore();
      std::printf("Break: %s\n", xrt::fmt::display(b.value).c_str());
    } catch (xrt::Unrecoverable& u) {
      mark.restore();
      std::printf("Error %d %s\n", u.code, u.message.c_str());
    } catch (xrt::Quit& q) {
      // Quit ends the whole run: later lines stay unread and its error level becomes the exit
      // status.
      std::fflush(stdout);
      return q.errorLevel;
    }
  }
  // Lines that failed do not change the status; their errors show only in the output.
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  xrt::useProgramHeap();
  if (argc > 2) {
    std::fprintf(stderr, "usage: xeval [file]\n");
    return 2;
  }
  if (argc == 2) {
    std::ifstream in(argv[1]);
    if (!in) {
      std::fprintf(stderr, "xeval: cannot open %s\n", argv[1]);
      return 2;
    }
    return run(in);
  }
  return run(std::cin);
}
