/*
 * Wraps one POSIX descriptor with positioned transfers and byte-range locks. open() or create()
 * sets the descriptor and the read-only flag, and that flag later decides whether writeAt()
 * refuses and which lock type is asked for. Transfers loop until the count is met, and the lock
 * calls all go through setLock().
 */
#include "file_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xrt::rdd {

bool DataFile::open(const std::string& path, bool readOnly) {
  close();
  fd_ = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat st;
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = errno ? errno : EINVAL;
    close();
    errno = S_ISDIR(st.st_mode) ? EISDIR : err;
    return false;
  }
  readOnly_ = readOnly;
  return true;
}

bool DataFile::create(const std::string& path) {
  close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  readOnly_ = false;
  return fd_ >= 0;
}

void DataFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool DataFile::readAt(uint64_t offset, void* buf, size_t n) const {
  return readSome(offset, buf, n) == static_cast<long>(n);
}

// pread may deliver less than asked, so the loop goes on until n bytes or the end of the file.
// With 3 bytes left and n = 8 it returns 3, which readAt() turns into false. An error after a
// partial read still gives -1.
long DataFile::readSome(uint64_t offset, void* buf, size_t n) const {
  size_t done = 0;
  auto* p = static_cast<char*>(buf);
  while (done < n) {
    ssize_t r = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<long>(done);
}

bool DataFile::writeAt(uint64_t offset, const void* buf, size_t n) {
  if (readOnly_) {
    errno = EBADF;
    return false;
  }
  size_t done = 0;
  auto* p = static_cast<const char*>(buf);
  while (done < n) {
    ssize_t r = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(r);
  }
  return true;
}

// A failed fstat also gives 0, so callers cannot tell it from an empty file.
uint64_t DataFile::size() const {
  struct stat st;
  return fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

bool DataFile::truncate(uint64_t size) { return ::ftruncate(fd_, static_cast<off_t>(size)) == 0; }

bool DataFile::sync() { return ::fdatasync(fd_) == 0; }

bool DataFile::setLock(uint64_t offset, uint64_t len, short type, bool wait) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(len);
  // Open-file-description locks require a zero l_pid; fcntl fails with EINVAL otherwise.
  fl.l_pid = 0;
  for (;;) {
    if (fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
    // A signal can interrupt the waiting form, so it is retried; a conflict in the non-waiting
    // form ends here.
    if (errno != EINTR) return false;
  }
}

bool DataFile::lock(uint64_t offset, uint64_t len, bool exclusive) {
  // A read-only descriptor can hold read locks only.
  return setLock(offset, len, exclusive && !readOnly_ ? F_WRLCK : F_RDLCK, false);
}

bool DataFile::lockWait(uint64_t offset, uint64_t len, bool exclusive) {
  return setLock(offset, len, exclusive && !readOnly_ ? F_WRLCK : F_RDLCK, true);
}

void DataFile::unlock(uint64_t offset, uint64_t len) { setLock(offset, len, F_UNLCK, false); }

}  // namespace xrt::rdd
