// Opens the input as an NTX index file and walks it: forwards, backwards,
// seeks, inserts and removals. A damaged header, page pointer or page must
// be refused or reported as corruption: no crash, no endless walk.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "../runtime/rdd/ntx_index.hpp"

namespace {

std::string scratchPath() {
  static std::string path = [] {
    char name[] = "/tmp/fuzz_ntx_XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = scratchPath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  xrt::rdd::NtxIndex::Fault fault;
  auto ntx = xrt::rdd::NtxIndex::open(path, false, false, fault);
  if (!ntx) return 0;
  try {
    // A tree holds at most a page's worth of keys per page of the file.
    uint64_t bound = (size / xrt::rdd::kNtxPage + 1) * xrt::rdd::kNtxPage;
    uint64_t n = 0;
    for (bool ok = ntx->first(); ok && n <= bound; ok = ntx->next()) ++n;
    for (bool ok = ntx->last(); ok && n <= 2 * bound; ok = ntx->prev()) ++n;
    std::string key(ntx->keySize(), 'M');
    ntx->seek(reinterpret_cast<const unsigned char*>(key.data()), 1, false);
    ntx->seek(reinterpret_cast<const unsigned char*>(key.data()), key.size(), true);
    for (uint32_t r = 1; r <= 40; ++r) {
      key[0] = static_cast<char>('A' + r % 26);
      ntx->insert(reinterpret_cast<const unsigned char*>(key.data()), r);
    }
    for (uint32_t r = 1; r <= 40; r += 2) {
      key[0] = static_cast<char>('A' + r % 26);
      ntx->remove(reinterpret_cast<const unsigned char*>(key.data()), r);
    }
    for (bool ok = ntx->first(); ok && n <= 3 * bound + 100; ok = ntx->next()) ++n;
  } catch (const xrt::rdd::NtxCorrupt&) {
  }
  return 0;
}
