// Opens the input as a CDX bag and walks every tag: forwards, backwards,
// seeks, inserts and removals, then drops a tag and builds one again. A
// damaged header, directory, page pointer or leaf layout must be refused or
// reported as corruption: no crash, no endless walk.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "../runtime/rdd/cdx_tag.hpp"

namespace {

std::string scratchPath() {
  static std::string path = [] {
    char name[] = "/tmp/fuzz_cdx_XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  return path;
}

void exercise(xrt::rdd::CdxTag& tag, uint64_t bound) {
  uint64_t n = 0;
  for (bool ok = tag.first(); ok && n <= bound; ok = tag.next()) ++n;
  for (bool ok = tag.last(); ok && n <= 2 * bound; ok = tag.prev()) ++n;
  std::string key(tag.desc().keySize, 'M');
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  tag.seek(k, 1, false);
  tag.seek(k, key.size(), true);
  for (uint32_t r = 1; r <= 30; ++r) {
    key[0] = static_cast<char>('A' + r % 26);
    tag.insert(k, r);
  }
  for (uint32_t r = 1; r <= 30; r += 2) {
    key[0] = static_cast<char>('A' + r % 26);
    tag.remove(k, r);
  }
  for (bool ok = tag.first(); ok && n <= 3 * bound + 100; ok = tag.next()) ++n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace xrt::rdd;
  const std::string path = scratchPath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  CdxBag::Fault fault;
  auto bag = CdxBag::open(path, false, false, fault);
  if (!bag) return 0;
  try {
    // A tree holds at most a page's worth of keys per page of the file.
    uint64_t bound = (size / kCdxPage + 1) * kCdxPage;
    std::string last;
    for (const CdxBag::TagEntry& t : bag->tags()) {
      CdxTag tag(bag, t.name, t.header);
      exercise(tag, bound);
      last = t.name;
    }
    // Every other input also drops its last tag and builds it again.
    if (!last.empty() && size % 2) {
      bag->dropTag(last);
      OrderDesc d;
      d.keySize = 8;
      d.keyExpr = "NAME";
      d.tagName = last;
      std::vector<NtxKeyRec> keys;
      for (uint32_t r = 1; r <= 40; ++r) keys.push_back({std::string(8, static_cast<char>('a' + r % 20)), r});
      auto tag = CdxTag::create(bag, d, keys);
      if (tag) exercise(*tag, bound + 100);
    }
  } catch (const IndexCorrupt&) {
  }
  return 0;
}
