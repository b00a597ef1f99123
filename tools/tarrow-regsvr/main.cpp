// tarrow-regsvr: registers or unregisters a component library, calling its
// DllRegisterServer or DllUnregisterServer.
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tarrow/tarrow.h"

namespace {

// Exit codes, as the system's tool has them.
enum Exit { kOk = 0, kUsage = 1, kLoadFailed = 3, kNoEntryPoint = 4, kCallFailed = 5 };

void usage(std::FILE* out) {
  std::fputs(
      "usage: tarrow-regsvr [-u] [-s] LIBRARY\n"
      "\n"
      "Registers the component library LIBRARY for the current user (calls its\n"
      "DllRegisterServer), or with -u unregisters it (DllUnregisterServer).\n"
      "The registry is the directory $TARROW_REGISTRY, else\n"
      "~/.local/share/tarrow/registry.\n"
      "  -u          unregister\n"
      "  -s          silent: print nothing on success\n"
      "  -h, --help  this text\n",
      out);
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false, silent = false;
  const char* library = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help")) {
      usage(stdout);
      return kOk;
    }
    if (!std::strcmp(argv[i], "-u")) unregister = true;
    else if (!std::strcmp(argv[i], "-s")) silent = true;
    else if (argv[i][0] == '-' || library) {
      usage(stderr);
      return kUsage;
    } else library = argv[i];
  }
  if (!library) {
    usage(stderr);
    return kUsage;
  }
  // A file that exists is loaded by its full path (the path a library
  // registers is the one it was loaded from), anything else through the
  // loader's search.
  char full[PATH_MAX];
  std::string path = ::realpath(library, full) ? full : library;
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "tarrow-regsvr: cannot load %s: %s\n", library, ::dlerror());
    return kLoadFailed;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto fn = reinterpret_cast<HRESULT (*)()>(::dlsym(handle, entry));
  if (!fn) {
    std::fprintf(stderr, "tarrow-regsvr: %s was loaded, but it has no %s entry point\n", library, entry);
    ::dlclose(handle);
    return kNoEntryPoint;
  }
  HRESULT hr = fn();
  ::dlclose(handle);
  if (FAILED(hr)) {
    std::fprintf(stderr, "tarrow-regsvr: %s in %s failed with code 0x%08X\n", entry, library,
                 static_cast<unsigned>(hr));
    return kCallFailed;
  }
  if (!silent) {
    if (hr == S_FALSE)
      std::printf("%s in %s succeeded; some of its registry keys were not there\n", entry, library);
    else
      std::printf("%s in %s succeeded\n", entry, library);
  }
  return kOk;
}
