// A table's memo file: DBT (dBASE III+ / Clipper) or FPT (FoxPro). The
// memo field of a record holds the number of the memo's first block as ten
// right-aligned digits (blanks for no memo).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace xrt::rdd {

enum class MemoKind { Dbt, Fpt };

class MemoFile {
 public:
  virtual ~MemoFile() = default;
  // The text starting at block (0: none). A block beyond the file reads as
  // an empty memo; a memo running into the end of the file reads what is there.
  virtual std::string read(uint32_t block) const = 0;
  // Stores text, in place when it fits the blocks of the old memo, else in
  // new blocks at the end; returns the block (0 for an empty text) or -1
  // on a write error.
  virtual int64_t write(uint32_t oldBlock, std::string_view text) = 0;
  // Empties the file (ZAP).
  virtual bool zap() = 0;
  virtual uint32_t blockSize() const = 0;
};

// The memo file of a table: the same name with the extension .dbt or .fpt
// (in the letter case of the table's extension).
std::string memoPath(const std::string& tablePath, MemoKind kind);
// Opens an existing memo file; nullptr (errno set) when it cannot be.
std::unique_ptr<MemoFile> openMemo(MemoKind kind, const std::string& path, bool readOnly, bool shared);
// A new, empty memo file (blockSize: FPT only, 0 for the default 64).
bool createMemo(MemoKind kind, const std::string& path, uint32_t blockSize);

}  // namespace xrt::rdd
