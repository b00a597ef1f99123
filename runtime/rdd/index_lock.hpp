// The lock bracket of an index file that other processes share: the reads
// and writes of one operation nest in one lock of the file's index byte.
// The outermost begin takes the lock and lets the owner see whether another
// process changed the file; the outermost end of a write lets the owner
// mark its own change before the lock goes.
#pragma once

#include "file_io.hpp"
#include "order_index.hpp"

namespace xrt::rdd {

class IndexLock {
 public:
  template <class Check>
  void beginRead(DataFile& file, bool shared, Check&& check) {
    if (!shared || depth_++) return;
    file.lockWait(lockpos::kIndex, 1, false);
    writing_ = false;
    check();
  }
  template <class Check>
  void beginWrite(DataFile& file, bool shared, Check&& check) {
    if (!shared) return;
    if (depth_++) {
      if (!writing_) throw IndexCorrupt();  // a write inside a read bracket is a caller fault
      return;
    }
    file.lockWait(lockpos::kIndex, 1, true);
    writing_ = true;
    check();
  }
  template <class Changed>
  void end(DataFile& file, bool shared, Changed&& changed) {
    if (!shared || --depth_) return;
    if (writing_) changed();
    file.unlock(lockpos::kIndex, 1);
    writing_ = false;
  }

 private:
  int depth_ = 0;
  bool writing_ = false;
};

}  // namespace xrt::rdd
