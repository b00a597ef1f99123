// Reads the input as an FPT memo file: opening it and reading memos at
// block numbers taken from the input must stay within the file, whatever
// the header and block lengths say.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../runtime/rdd/fpt_memo.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_fpt_memo_" + std::to_string(::getpid()) + ".fpt";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  xrt::rdd::FptMemo memo;
  if (memo.open(path, true, false)) {
    if (memo.blockSize() == 0) std::abort();
    for (size_t i = 8; i + 4 <= size && i < 64; i += 4) {
      uint32_t block = uint32_t{data[i]} | uint32_t{data[i + 1]} << 8 | uint32_t{data[i + 2]} << 16 |
                       uint32_t{data[i + 3]} << 24;
      std::string text = memo.read(block % 4096);
      if (text.size() > size) std::abort();
    }
  }
  std::remove(path.c_str());
  return 0;
}
