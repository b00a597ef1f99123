/*
 * Keeps a table open and moves records between its file and a buffer that holds the current one.
 * load() fills the buffer, edit() marks it changed, and write() has to run before the next load(),
 * which drops pending changes. An exclusive open goes through window_ and keeps its new count in
 * memory until commit(). A shared open reads and writes records directly, takes the count from the
 * file again, and serialises appends with the lock at kAppend. pack() and zap() rebuild the file
 * in place and return to record 1.
 */
#include "dbf_table.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "xrt/settings.hpp"

namespace xrt::rdd {
// Case and the leading dot do not matter: ".FPT" and "fpt" both select FPT, and other settings
// give DBT.
MemoKind newMemoKind() {
  std::string ext = settings().memoFileExt;
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".fpt" || ext == "fpt" ? MemoKind::Fpt : MemoKind::Dbt;
}

std::unique_ptr<DbfTable> DbfTable::open(const std::string& path, bool shared, bool readOnly, OpenFault& fault,
                                         std::string* memoFile) {
  std::unique_ptr<DbfTable> t(new DbfTable);
  t->path_ = path;
  t->shared_ = shared;
  fault = OpenFault::None;
  if (!t->file_.open(path, readOnly)) {
    fault = errno == ENOENT ? OpenFault::NotFound : OpenFault::Denied;
    return nullptr;
  }
  // Taken before the header is read, so a table held in a conflicting mode is refused first. errno
  // is then set by hand so that the caller finds a definite OS code.
  if (!t->file_.lock(lockpos::kOpenMode, 1, !shared)) {
    fault = OpenFault::Shared;
    errno = EACCES;
    return nullptr;
  }
  char first[kHeaderSize];
  uint64_t size = t->file_.size();
  if (!t->file_.readAt(0, first, kHeaderSize)) {
    fault = OpenFault::Corrupt;
    return nullptr;
  }
  // The header is read in two steps: its first 32 bytes give the length of the block, and then the
  // block is read again as a whole for parseHeader().
  uint32_t hlen = headerLength(std::string_view(first, kHeaderSize));
  if (hlen < kHeaderSize + 1 || hlen > size) {
    fault = OpenFault::Corrupt;
    return nullptr;
  }
  std::string head(hlen, '\0');
  if (!t->file_.readAt(0, head.data(), hlen) || parseHeader(head, size, t->header_) != HeaderFault::None) {
    fault = OpenFault::Corrupt;
    return nullptr;
  }
  if (t->header_.hasMemo()) {
    // memoKind() looks at header_.fptMemo, so this works only once the header has been parsed.
    std::string memo = memoPath(path, t->memoKind());
    t->memo_ = openMemo(t->memoKind(), memo, readOnly, shared);
    if (!t->memo_) {
      if (memoFile) *memoFile = memo;
      fault = OpenFault::MemoMissing;
      return nullptr;
    }
  }
  // The buffer and the window take their sizes from the header and must be set up before the first
  // load(). On an empty table load(1) leaves the phantom record current.
  t->buf_.assign(t->header_.recordLen, ' ');
  t->window_.reset(t->header_.headerLen, t->header_.recordLen);
  t->load(1);
  return t;
}

bool DbfTable::create(const std::string& path, DbfHeader h) {
  // Must come before layout(), which chooses the version byte from fptMemo.
  if (h.hasMemo() && newMemoKind() == MemoKind::Fpt) h.fptMemo = true;
  layout(h);
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  h.year = tm.tm_year + 1900;
  h.month = tm.tm_mon + 1;
  h.day = tm.tm_mday;
  h.recCount = 0;
  DataFile f;
  if (!f.create(path)) return false;
  std::string bytes = headerBytes(h);
  bytes.push_back(static_cast<char>(kEofByte));
  if (!f.writeAt(0, bytes.data(), bytes.size())) return false;
  MemoKind kind = h.fptMemo ? MemoKind::Fpt : MemoKind::Dbt;
  // A negative setting is raised to 0 before the cast, which would otherwise turn it into a huge
  // block size.
  if (h.hasMemo() && !createMemo(kind, memoPath(path, kind), static_cast<uint32_t>(std::max(0, settings().memoBlockSize)))) return false;
  return true;
}

// Pending data goes out before the locks are released, so another process that gets a lock next
// finds the changes in the file. The results are dropped here; a caller that needs to know of a
// failure calls commit() itself.
DbfTable::~DbfTable() {
  if (!file_.isOpen()) return;
  if (dirty_) write();
  commit(false);
  unlockAll();
}

// When the header cannot be read, the last known count is returned. For an exclusive open the
// count in memory is the valid one, since it may be ahead of the file.
uint32_t DbfTable::recCount() {
  if (shared_) {
    unsigned char c[4];
    if (file_.readAt(4, c, 4)) {
      uint32_t n = c[0] | c[1] << 8 | c[2] << 16 | uint32_t{c[3]} << 24;
      uint64_t size = file_.size();
      uint64_t room = size > header_.headerLen ? (size - header_.headerLen) / header_.recordLen : 0;
      // A stored count beyond the file is cut to the whole records present, as parseHeader() does.
      if (n > room) n = static_cast<uint32_t>(room);
      // A record this process appended and has not yet written counts too.
      if (n > header_.recCount || !appended_) header_.recCount = n;
    }
  }
  return header_.recCount;
}

// Clears the change flags first, so unwritten edits are lost. A failed read also ends on the
// phantom record, but returns false; asking for 0 or for count + 1 returns true, and numbers
// further out return false.
bool DbfTable::load(uint32_t n) {
  dirty_ = false;
  appended_ = false;
  if (n >= 1 && n <= header_.recCount) {
    // Widened to 64 bits before multiplying, as the product can pass 4 GB. With a header of 97 and
    // records of 16, record 3 starts at 97 + 2 * 16 = 129.
    uint64_t at = header_.headerLen + uint64_t{n - 1} * header_.recordLen;
    bool ok = shared_ ? file_.readAt(at, buf_.data(), buf_.size())
                      : window_.read(file_, n, header_.recCount, buf_.data());
    if (ok) {
      recNo_ = n;
      phantom_ = false;
      return true;
    }
  }
  std::memset(buf_.data(), ' ', buf_.size());
  recNo_ = header_.recCount + 1;
  phantom_ = true;
  return n == recNo_ || n == 0;
}

// The phantom record is not written; its edits are discarded. After a failed write dirty_ stays
// set, so the call can be repeated.
bool DbfTable::write() {
  if (!dirty_ || phantom_) {
    dirty_ = false;
    return true;
  }
  if (!shared_) {
    if (!window_.write(file_, recNo_, header_.recCount, buf_.data())) return false;
    dirty_ = false;
    appended_ = false;
    headerDirty_ = true;
    return true;
  }
  // A shared table's appends write the end-of-file byte themselves: the
  // count known here may be old, and the byte could land on a record.
  uint64_t at = header_.headerLen + uint64_t{recNo_ - 1} * header_.recordLen;
  bool ok = file_.writeAt(at, buf_.data(), buf_.size());
  if (!ok) return false;
  dirty_ = false;
  appended_ = false;
  // A shared table's count changes under the append lock only, where it is
  // written at once; rewriting it here could undo another process's append.
  if (!shared_) headerDirty_ = true;
  return true;
}

void DbfTable::stampDate() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  header_.year = tm.tm_year + 1900;
  header_.month = tm.tm_mon + 1;
  header_.day = tm.tm_mday;
}

// In a shared table the append lock is held from reading the count until the new count is in the
// header, so two processes cannot claim the same record number. The blank record is in the file on
// return, and the buffer starts out unchanged.
bool DbfTable::append(bool releaseLocks) {
  if (shared_) {
    if (!file_.lockWait(lockpos::kAppend, 1, true)) return false;
    recCount();
    uint32_t n = header_.recCount + 1;
    // Under a file lock the new record is covered already.
    if (!fileLocked_) {
      // Runs before the new record is locked, so if that lock is refused the earlier ones are
      // already gone. The append lock is not in locks_ and stays held.
      if (releaseLocks) unlockAll();
      if (!file_.lock(lockpos::record(n), 1, true)) {
        file_.unlock(lockpos::kAppend, 1);
        return false;
      }
      locks_.insert(n);
    }
    // One write stores the blank record and the end-of-file byte behind it. It starts where the
    // old end-of-file byte stood and so replaces it.
    std::vector<char> blank(header_.recordLen + 1, ' ');
    blank.back() = static_cast<char>(kEofByte);
    uint64_t at = header_.headerLen + uint64_t{n - 1} * header_.recordLen;
    bool ok = file_.writeAt(at, blank.data(), blank.size());
    if (ok) {
      header_.recCount = n;
      stampDate();
      uint8_t fixed[kHeaderSize];
      fixedHeader(header_, fixed);
      // The first 12 bytes hold the version, date, count and lengths. Stopping there leaves the
      // production-index flag at byte 28 as the file has it.
      ok = file_.writeAt(0, fixed, 12);
    }
    file_.unlock(lockpos::kAppend, 1);
    if (!ok) return false;
    std::memset(buf_.data(), ' ', buf_.size());
    recNo_ = n;
    phantom_ = false;
    dirty_ = false;
    appended_ = false;
    return true;
  }
  // An exclusive append touches memory only: write() later stores the record, and commit() stores
  // the new count.
  header_.recCount += 1;
  std::memset(buf_.data(), ' ', buf_.size());
  recNo_ = header_.recCount;
  phantom_ = false;
  dirty_ = true;
  appended_ = true;
  headerDirty_ = true;
  return true;
}

// Reads past the buffer and the window, so both are written out first. A count of 0 succeeds
// whatever first is; otherwise a first of 0 fails.
bool DbfTable::readRun(uint32_t first, uint32_t count, char* out) {
  if (dirty_ && !write()) return false;
  if (!shared_ && !window_.flush(file_, header_.recCount)) return false;
  if (first < 1 || count == 0) return count == 0;
  uint64_t at = header_.headerLen + uint64_t{first - 1} * header_.recordLen;
  return file_.readAt(at, out, size_t{count} * header_.recordLen);
}

bool DbfTable::appendBlock(const char* records, uint32_t count) {
  if (shared_ || file_.readOnly()) return false;
  if (!count) return true;
  if (dirty_ && !write()) return false;
  // The window is dropped before the file is changed directly, so it cannot work on with records
  // from before the write.
  if (!window_.drop(file_, header_.recCount)) return false;
  size_t bytes = size_t{count} * header_.recordLen;
  uint64_t at = header_.headerLen + uint64_t{header_.recCount} * header_.recordLen;
  bool ok = file_.writeAt(at, records, bytes);
  char eof = static_cast<char>(kEofByte);
  ok = ok && file_.writeAt(at + bytes, &eof, 1);
  // The count grows only after both writes have succeeded, so a block that failed half way stays
  // outside the table's known records.
  if (!ok) return false;
  header_.recCount += count;
  headerDirty_ = true;
  return load(header_.recCount);
}

bool DbfTable::setProductionIndex(bool on) {
  if (header_.productionIndex == on) return true;
  if (file_.readOnly()) return false;
  header_.productionIndex = on;
  unsigned char flag = on ? 0x01 : 0x00;
  // Written here at once because append() and commit() rewrite only bytes 0 to 11 and would not
  // carry the flag to the file.
  return file_.writeAt(28, &flag, 1);
}

// Records go out before the header, so a stored count does not run ahead of records still held in
// memory.
bool DbfTable::commit(bool sync) {
  if (dirty_ && !write()) return false;
  if (!shared_ && !window_.flush(file_, header_.recCount)) return false;
  if (headerDirty_ && !file_.readOnly()) {
    stampDate();
    // A shared table rewrites its header under the append lock, with the
    // count as the file has it (another process may have appended).
    if (shared_ && !file_.lockWait(lockpos::kAppend, 1, true)) return false;
    // Repeated under the lock, so the header written next includes records that others have
    // appended meanwhile.
    if (shared_) recCount();
    uint8_t fixed[kHeaderSize];
    fixedHeader(header_, fixed);
    bool ok = file_.writeAt(0, fixed, 12);
    if (shared_) file_.unlock(lockpos::kAppend, 1);
    if (!ok) return false;
    headerDirty_ = false;
  }
  return !sync || file_.readOnly() || file_.sync();
}

// Moves the kept records down within the same file. As out never exceeds n, a write cannot hit a
// record still to be read. With records 1 to 4 and record 2 deleted, 3 moves to slot 2 and 4 to
// slot 3, and kept receives the old numbers 1, 3, 4.
bool DbfTable::pack(std::vector<uint32_t>* kept) {
  if (dirty_ && !write()) return false;
  if (!window_.drop(file_, header_.recCount)) return false;
  uint32_t count = recCount();
  std::vector<char> rec(header_.recordLen);
  uint32_t out = 0;
  for (uint32_t n = 1; n <= count; ++n) {
    uint64_t at = header_.headerLen + uint64_t{n - 1} * header_.recordLen;
    if (!file_.readAt(at, rec.data(), rec.size())) return false;
    if (rec[0] == '*') continue;
    ++out;
    if (out != n) {
      uint64_t to = header_.headerLen + uint64_t{out - 1} * header_.recordLen;
      if (!file_.writeAt(to, rec.data(), rec.size())) return false;
    }
    if (kept) kept->push_back(n);
  }
  header_.recCount = out;
  uint64_t end = header_.headerLen + uint64_t{out} * header_.recordLen;
  char eof = static_cast<char>(kEofByte);
  // The file is cut right after the new end-of-file byte, which removes the leftover copies of
  // moved records.
  if (!file_.writeAt(end, &eof, 1) || !file_.truncate(end + 1)) return false;
  headerDirty_ = true;
  commit(false);
  load(1);
  return true;
}

bool DbfTable::zap() {
  window_.drop(file_, header_.recCount);
  header_.recCount = 0;
  char eof = static_cast<char>(kEofByte);
  // Cutting at headerLen keeps the field descriptors, so the structure survives and only the
  // records go.
  if (!file_.truncate(header_.headerLen) || !file_.writeAt(header_.headerLen, &eof, 1)) return false;
  if (memo_ && !memo_->zap()) return false;
  headerDirty_ = true;
  commit(false);
  load(1);
  return true;
}

// Locks are not counted: locking a held record again succeeds without another request, and a
// single unlockRecord() releases it.
bool DbfTable::lockRecord(uint32_t n) {
  if (!shared_ || fileLocked_ || locks_.count(n)) return true;
  if (!file_.lock(lockpos::record(n), 1, true)) return false;
  locks_.insert(n);
  return true;
}

void DbfTable::unlockRecord(uint32_t n) {
  if (!shared_ || !locks_.erase(n)) return;
  file_.unlock(lockpos::record(n), 1);
}

bool DbfTable::lockFile() {
  if (!shared_ || fileLocked_) return true;
  // The record locks are given up first and are not taken again if the file lock is refused.
  unlockAll();
  if (!file_.lock(lockpos::kFileStart, lockpos::kFileLen, true)) return false;
  fileLocked_ = true;
  return true;
}

// Releases record and file locks only; the open-mode lock taken in open() stays.
void DbfTable::unlockAll() {
  if (!shared_) return;
  for (uint32_t n : locks_) file_.unlock(lockpos::record(n), 1);
  locks_.clear();
  if (fileLocked_) file_.unlock(lockpos::kFileStart, lockpos::kFileLen);
  fileLocked_ = false;
}

}  // namespace xrt::rdd
