/*
 * Picks between the DBT and FPT memo formats by MemoKind: it derives the memo's path from the
 * table's and opens or creates the file through the matching class, so callers hold only a
 * MemoFile.
 */
#include "memo_file.hpp"

#include "dbt_memo.hpp"
#include "fpt_memo.hpp"

namespace xrt::rdd {

std::string memoPath(const std::string& path, MemoKind kind) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  // A dot counts only after the last slash, so "data.v1/cust" keeps its whole path as the base.
  std::string base = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? path.substr(0, dot) : path;
  // Keep the letter case of the table's extension for the memo's.
  bool lower = dot != std::string::npos && dot + 1 < path.size() && path[dot + 1] >= 'a' && path[dot + 1] <= 'z';
  if (kind == MemoKind::Fpt) return base + (lower ? ".fpt" : ".FPT");
  return base + (lower ? ".dbt" : ".DBT");
}

std::unique_ptr<MemoFile> openMemo(MemoKind kind, const std::string& path, bool readOnly, bool shared) {
  if (kind == MemoKind::Fpt) {
    auto m = std::make_unique<FptMemo>();
    if (!m->open(path, readOnly, shared)) return nullptr;
    return m;
  }
  auto m = std::make_unique<DbtMemo>();
  if (!m->open(path, readOnly, shared)) return nullptr;
  return m;
}

// blockSize reaches only the FPT format; a DBT memo is created without it.
bool createMemo(MemoKind kind, const std::string& path, uint32_t blockSize) {
  return kind == MemoKind::Fpt ? FptMemo::create(path, blockSize) : DbtMemo::create(path);
}

}  // namespace xrt::rdd
