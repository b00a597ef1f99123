// An open DBF table: its file, header and fields, the buffer of the current
// record (read and written in place), the memo file, and the record and file
// locks of a shared open.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dbf_format.hpp"
#include "memo_file.hpp"
#include "file_io.hpp"
#include "record_window.hpp"

namespace xrt::rdd {

// The kind of memo file a new table gets: FPT when _SET_MFILEEXT is ".fpt".
MemoKind newMemoKind();

enum class OpenFault { None, NotFound, Denied, Shared, Corrupt, MemoMissing };

class DbfTable {
 public:
  // Opens path; `fault` tells why it failed (errno is kept for the OS code;
  // memoFile gets the memo file that is missing).
  static std::unique_ptr<DbfTable> open(const std::string& path, bool shared, bool readOnly, OpenFault& fault,
                                        std::string* memoFile = nullptr);
  // Writes a new empty table (and its memo file when a field is a memo).
  static bool create(const std::string& path, DbfHeader header);
  ~DbfTable();

  const DbfHeader& header() const { return header_; }
  const std::vector<FieldDesc>& fields() const { return header_.fields; }
  const std::string& path() const { return path_; }
  bool shared() const { return shared_; }
  bool readOnly() const { return file_.readOnly(); }
  MemoFile* memo() { return memo_.get(); }
  const MemoFile* memo() const { return memo_.get(); }
  MemoKind memoKind() const { return header_.fptMemo ? MemoKind::Fpt : MemoKind::Dbt; }

  // The record count; a shared table reads it again from the header.
  uint32_t recCount();
  uint32_t recNo() const { return recNo_; }
  // Loads record n (1-based) into the buffer; outside 1..count the buffer is
  // the blank phantom record at count + 1. The caller has written the old
  // record first (see dirty()).
  bool load(uint32_t n);
  // Reads the current record from the file again (after a lock).
  bool reload() { return load(recNo_); }
  bool isPhantom() const { return phantom_; }

  const char* record() const { return buf_.data(); }
  // The buffer for changing the current record; marks it changed.
  char* edit() {
    dirty_ = true;
    return buf_.data();
  }
  bool dirty() const { return dirty_; }
  bool appended() const { return appended_; }
  // Writes the changed buffer to the file.
  bool write();
  bool deleted() const { return buf_[0] == '*'; }

  // A blank record at the end. Shared: the count is taken and written under
  // the append lock, and the new record is locked (false when it cannot be);
  // releaseLocks drops the other record locks first, as Clipper does.
  bool append(bool releaseLocks = true);
  // Copies records first .. first + count - 1 (deletion flag first) into
  // out, from the file after writing what is pending; false when they
  // cannot all be read.
  bool readRun(uint32_t first, uint32_t count, char* out);
  // Whole records (deletion flag first) after the last one, in one write;
  // an exclusive open only. The current record becomes the last of them.
  bool appendBlock(const char* records, uint32_t count);
  // Sets or clears the header's production-index flag (written at once).
  bool setProductionIndex(bool on);
  // Writes the header's count and date when they changed.
  bool commit(bool sync);
  // Removes the deleted records (PACK) or all of them (ZAP); exclusive use.
  bool pack(std::vector<uint32_t>* kept = nullptr);
  bool zap();

  // Record and file locks (shared opens; an exclusive open always holds them).
  bool lockRecord(uint32_t n);
  void unlockRecord(uint32_t n);
  bool lockFile();
  void unlockAll();
  bool fileLocked() const { return fileLocked_; }
  bool recordLocked(uint32_t n) const { return !shared_ || fileLocked_ || locks_.count(n); }
  const std::set<uint32_t>& lockedRecords() const { return locks_; }

 private:
  DbfTable() = default;
  void stampDate();
  DataFile file_;
  RecordWindow window_;  // exclusive opens only
  std::unique_ptr<MemoFile> memo_;
  DbfHeader header_;
  std::string path_;
  bool shared_ = false;
  std::vector<char> buf_;
  uint32_t recNo_ = 0;
  bool phantom_ = true;
  bool dirty_ = false;
  bool appended_ = false;
  bool headerDirty_ = false;
  std::set<uint32_t> locks_;
  bool fileLocked_ = false;
};

}  // namespace xrt::rdd
