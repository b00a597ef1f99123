// vx: preprocesses and runs xBase script files.
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "interp/handlers.hpp"
#include "pp/explain_cli.hpp"
#include "pp/file_preprocessor.hpp"
#include "pp/messages.hpp"
#include "pp/vx_main.hpp"
#include "xrt/error.hpp"
#include "xrt/console.hpp"
#include "xrt/gt.hpp"
#include "xrt/heap.hpp"
#include "xrt/process.hpp"
#include "xrt/symbol.hpp"
#include "xrt/vm.hpp"

namespace {

constexpr const char* kVersion = "vx 0.1.0";

void usage(std::FILE* out) {
  std::fputs(
      "usage: vx                        (the dot prompt)\n"
      "       vx <file>[.prg] [switches]\n"
      "       vx \"<file> <param> ...\" -R\n"
      "\n"
      "Preprocesses an xBase (Clipper) source file, or preprocesses and runs it.\n"
      "Switches may be given together (-P-R) or apart (-P -R), in any letter case:\n"
      "  -R          run the file after preprocessing it; words after the file name\n"
      "              (in the same argument) become the script's parameters\n"
      "  -P          write the preprocessed output to <file>.vx$\n"
      "  -I<dirs>    include directories, separated by ';' (also from $INCLUDE)\n"
      "  -U          do not load the standard rule set\n"
      "  -CCH        export the rule tables to <file>.cch (without -R)\n"
      "  -DM -DE -DP debug traces of the rule matcher, the expression scanner and\n"
      "              the result generator\n"
      "  --explain[=<line>[-<line>]|json]\n"
      "              preprocess only and tell, for each line, every rewrite: the\n"
      "              rule, where it was defined, its marker values, the text after\n"
      "  --why-not=<word> <line>\n"
      "              with --explain: why each rule with that key did not match\n"
      "  --gt=<name> the console: terminal, stream or capture (default for -R:\n"
      "              terminal when standard input and output are terminals, else\n"
      "              stream; also $VX_GT)\n"
      "  -h, --help  this text        --version  the version\n",
      out);
}

// Deep recursion of script functions runs on the machine stack: the
// driver runs on a thread with room for it.
constexpr size_t kStackSize = size_t{512} << 20;

struct Run {
  int argc;
  char** argv;
  int status = 0;
};

int runDriver(int argc, char** argv) {
  xrt::setProgramArgs(argc, argv);  // HB_ARGC(), HB_ARGV()
  std::vector<std::string> args;
  std::string console;  // --gt=
  for (int i = 1; i < argc; ++i) {
    if (!std::strncmp(argv[i], "--gt=", 5)) {
      console = argv[i] + 5;
      continue;
    }
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      usage(stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--version")) {
      std::puts(kVersion);
      return 0;
    }
    if (!std::strcmp(argv[i], "--interactive")) {
      vx::setInteractiveMessages(true);
      continue;
    }
    args.push_back(argv[i]);
  }
  vx::ExplainSwitches explain = vx::takeExplainSwitches(args);
  if (!explain.error.empty()) {
    std::fprintf(stderr, "vx: %s\n", explain.error.c_str());
    return 2;
  }
  if (explain.request && args.empty()) {
    usage(stderr);
    return 2;
  }
  // Unless chosen, the full screen is only for running a script (-R) or the
  // dot prompt: preprocessing stays a plain command on the stream.
  const char* chosen = std::getenv("VX_GT");
  if (console.empty() && (explain.request || (!(chosen && *chosen) && !args.empty() && !vx::runRequested(args))))
    console = "stream";
  if (!xrt::gt::startDriver(console)) {
    const char* env = std::getenv("VX_GT");
    std::fprintf(stderr, "vx: unknown console \"%s\" (terminal, stream or capture)\n",
                 console.empty() && env ? env : console.c_str());
    return 2;
  }
  // On the full screen, engine messages are boxes that wait for a key.
  if (std::strcmp(xrt::gt::screen().driver->name(), "terminal") == 0) {
    vx::setMessageHandler([](int, const std::string& text, const std::string& title, int) {
      return xrt::gt::messageBox(title, text);
    });
    vx::filePpState().progressToTerminal = false;  // the screen is the program's
  }
  int status = 0;
  try {
    if (explain.request) {
      status = vx::explainMain(args, *explain.request, stdout);
    } else {
      vx::DriverResult r = vx::VX_MAIN(args);
      if (r.ranPrompt) xrt::call("ZT_DOT", {});  // no file: the dot prompt, until QUIT or the end of input
      if (!r.fileOpened) status = 1;
      else status = xrt::programErrorLevel();  // ERRORLEVEL()
    }
  } catch (const xrt::Quit& q) {
    status = q.errorLevel;
  } catch (const vx::RunAborted&) {
    status = 1;
  } catch (const xrt::Unrecoverable& e) {
    // Through the console: on the full screen it stays on the final screen.
    xrt::console::outErr("Unrecoverable error " + std::to_string(e.code) + ": " + e.message + "\n");
    xrt::console::flush();
    status = 1;
  } catch (const xrt::Break&) {
    status = 1;
  }
  // A run that reported a compile or run-time error fails, so that shell
  // scripts and CI can tell.
  if (vx::errorsReported() > 0) status = 1;
  xrt::console::flush();
  std::fflush(stdout);
  return status;
}

void* driverThread(void* p) {
  auto* run = static_cast<Run*>(p);
  run->status = runDriver(run->argc, run->argv);
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // One heap for the driver thread and the start-up code before it: a heap
  // of the thread's own would cost every start a reservation and its trims.
  xrt::useProgramHeap();
  Run run{argc, argv};
  pthread_attr_t attr;
  pthread_t thread;
  if (pthread_attr_init(&attr) == 0 && pthread_attr_setstacksize(&attr, kStackSize) == 0 &&
      pthread_create(&thread, &attr, driverThread, &run) == 0) {
    pthread_join(thread, nullptr);
  } else {
    run.status = runDriver(argc, argv);  // the usual stack, then
  }
  pthread_attr_destroy(&attr);
  return run.status;
}

