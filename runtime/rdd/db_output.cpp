/*
 * Writes the results of bulk commands beside their destination and moves them into place when
 * complete. A command calls TableOutput::create(), which opens the new table through openAside(),
 * then fills records taken from a RecordBatch on that area. It must flush the batch before
 * finish(), because finish() closes the area and RecordBatch has no destructor to write what is
 * left. Error paths save errno before cleaning up, since removing files can overwrite it.
 */
#include "db_output.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "db_support.hpp"
#include "dbf_fields.hpp"
#include "dbf_table.hpp"
#include "names.hpp"
#include "workarea.hpp"

namespace xrt::rdd {
namespace {

// "dir/name.dbf" -> "dir/name.dbf" with the base name marked as temporary.
std::string temporaryName(const std::string& path) {
  // With process id 42, "out/a.dbf" becomes "out/_vx42_a.dbf". Staying in the same directory keeps
  // the later rename within one file system.
  size_t slash = path.rfind('/');
  size_t at = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, at) + "_vx" + std::to_string(::getpid()) + "_" + path.substr(at);
}

void removeMemos(const std::string& table) {
  for (MemoKind kind : {MemoKind::Dbt, MemoKind::Fpt}) std::remove(memoPath(table, kind).c_str());
}

}  // namespace

uint16_t openAside(const std::string& path, bool readOnly) {
  uint16_t keep = areas().nCurrent;
  bool keepUsed = areaAt(keep) != nullptr;
  // An alias of its own: the table may be open under its name already.
  Value alias = Value::string("__XFER" + std::to_string(freeArea()));
  Value a[6] = {Value::logical(true), Value(), Value::string(path), alias, Value::logical(false),
                Value::logical(readOnly)};
  Args pass(a, 6);
  call(intern("DBUSEAREA"), pass);
  uint16_t opened = areas().nCurrent;
  areas().nCurrent = keep;
  // The selected area after the call counts as opened only if it differs from the old one, or if
  // the old number was empty before and the new table took it.
  if (areaAt(opened) && (opened != keep || !keepUsed)) return opened;
  // Open elsewhere in a mode that excludes this open: a sharing violation.
  if (areas().lNetErr) dbfError(EG_OPEN, EDBF_OPEN, path, 32);
  return 0;
}

TableOutput::~TableOutput() { discard(); }

bool TableOutput::create(const std::string& name, std::vector<FieldDesc> fields) {
  path_ = newDataPath(name, ".dbf");
  tempPath_ = temporaryName(path_);
  DbfHeader h;
  h.fields = std::move(fields);
  for (const FieldDesc& f : h.fields) hasMemo_ = hasMemo_ || f.type == 'M';
  // The table takes the memo format of the driver of the area the command
  // runs in (the default driver's when none is open): FPT under DBFCDX.
  const WorkArea* from = currentArea();
  if (from ? from->cdx() : std::string(areas().cDefaultRdd) == "DBFCDX") h.fptMemo = true;
  if (!checkFields(h.fields).empty() || !DbfTable::create(tempPath_, std::move(h))) {
    int err = errno;
    std::remove(tempPath_.c_str());
    removeMemos(tempPath_);
    tempPath_.clear();
    dbfError(EG_CREATE, EDBF_CREATE, path_, err);
    return false;
  }
  // If this open fails, tempPath_ stays set, so the destructor still removes the file just
  // created.
  area_ = openAside(tempPath_, false);
  return area_ != 0;
}

bool TableOutput::finish() {
  if (area_) closeArea(area_);
  area_ = 0;
  bool ok = std::rename(tempPath_.c_str(), path_.c_str()) == 0;
  for (MemoKind kind : {MemoKind::Dbt, MemoKind::Fpt}) {
    std::string memo = memoPath(tempPath_, kind);
    if (ok && hasMemo_ && ::access(memo.c_str(), F_OK) == 0)
      ok = std::rename(memo.c_str(), memoPath(path_, kind).c_str()) == 0;
  }
  // Taken before discard(), whose removals could replace the reason for the failure.
  int err = errno;
  if (ok) {
    tempPath_.clear();
    return true;
  }
  discard();
  dbfError(EG_CREATE, EDBF_CREATE, path_, err);
  return false;
}

// Can run repeatedly: an empty tempPath_, as left by a successful finish() or a failed create,
// means there is nothing to remove.
void TableOutput::discard() {
  if (area_) closeArea(area_);
  area_ = 0;
  if (tempPath_.empty()) return;
  std::remove(tempPath_.c_str());
  removeMemos(tempPath_);
  tempPath_.clear();
}

RecordBatch::RecordBatch(WorkArea* area, size_t capacity) : area_(area) {
  len_ = area->table().header().recordLen;
  // Records of 100 bytes give 1048576 / 100 + 1 = 10486; the added one keeps room for a record
  // longer than a megabyte.
  capacity_ = capacity ? capacity : (size_t{1} << 20) / len_ + 1;
}

char* RecordBatch::next() {
  if (failed_ || (count_ == capacity_ && !flush())) return nullptr;
  // Room grows from 16 records to 32, 64 and so on, up to capacity_. Growing may move the buffer,
  // so a pointer from an earlier next() must not be kept.
  if (buf_.size() < (count_ + 1) * len_) buf_.resize(std::min(capacity_, std::max<size_t>(count_ * 2, 16)) * len_);
  char* rec = buf_.data() + count_ * len_;
  std::memset(rec, ' ', len_);
  ++count_;
  return rec;
}

bool RecordBatch::flush() {
  if (failed_) return false;
  if (!count_) return true;
  WorkArea* a = area_;
  DbfTable& t = a->table();
  size_t n = count_;
  // Reset before writing, so last() gives nullptr afterwards and a failed batch is not written
  // twice.
  count_ = 0;
  if (t.readOnly()) {
    a->append();  // raises the read-only error
    failed_ = true;
    return false;
  }
  // One block write is possible only when nobody else can append and no index needs keys.
  if (!t.shared() && a->orders.empty()) {
    a->goCold();
    if (!t.appendBlock(buf_.data(), static_cast<uint32_t>(n))) {
      dbfError(EG_WRITE, EDBF_WRITE, t.path(), errno);
      failed_ = true;
      return false;
    }
    a->goTo(t.recNo());
    return true;
  }
  for (size_t i = 0; i < n; ++i) {
    a->append();
    if (areas().lNetErr) {
      failed_ = true;
      return false;
    }
    std::memcpy(t.edit(), buf_.data() + i * len_, len_);
  }
  return true;
}

bool writeFileWhole(const std::string& path, std::string_view text) {
  std::string temp = temporaryName(path);
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose() comes first in the condition so that the file is closed even after a short write;
  // buffered data may also fail only here.
  ok = std::fclose(f) == 0 && ok;
  if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
  int err = errno;
  std::remove(temp.c_str());
  errno = err;
  return false;
}

}  // namespace xrt::rdd
