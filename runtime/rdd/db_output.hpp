// The files the bulk commands write (COPY TO, SORT, TOTAL, JOIN, text
// exports) appear only when complete: each is written under a temporary
// name beside its place and renamed into it at the end, so a command that
// fails part way leaves no half-written file that looks finished.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbf_format.hpp"

namespace xrt::rdd {

// Opens path in a new area under an alias of its own (the selected area
// stays selected); 0 after raising the open error.
uint16_t openAside(const std::string& path, bool readOnly);

// A new table written by a command, open in an area of its own.
class TableOutput {
 public:
  TableOutput() = default;
  TableOutput(const TableOutput&) = delete;
  TableOutput& operator=(const TableOutput&) = delete;
  // Closes and removes the temporary files unless finish() succeeded.
  ~TableOutput();
  // Creates the table for name (".dbf" added) under a temporary name and
  // opens it; false after raising the create error.
  bool create(const std::string& name, std::vector<FieldDesc> fields);
  uint16_t area() const { return area_; }
  // Closes the table and renames it (and its memo file) into place; false
  // after raising the create error.
  bool finish();

 private:
  void discard();
  std::string path_, tempPath_;
  bool hasMemo_ = false;
  uint16_t area_ = 0;
};

class WorkArea;

// Records appended to an area in batches: next() gives a blank record of
// the area's layout (deletion flag first) to fill, and flush() (also
// called by next() when the batch is full) appends the records: in one
// write to an exclusive table without orders, else one by one through the
// area (locks, index keys). The area ends on the last record appended.
class RecordBatch {
 public:
  // capacity: records held before they are written (0: about a megabyte).
  explicit RecordBatch(WorkArea* area, size_t capacity = 0);
  RecordBatch(const RecordBatch&) = delete;
  RecordBatch& operator=(const RecordBatch&) = delete;
  // nullptr when appending failed (the error raised, or NETERR() set).
  char* next();
  // The record next() gave last, while it is not yet written.
  char* last() { return count_ ? buf_.data() + (count_ - 1) * len_ : nullptr; }
  bool flush();
  bool failed() const { return failed_; }

 private:
  WorkArea* area_;
  size_t len_, capacity_, count_ = 0;
  std::vector<char> buf_;
  bool failed_ = false;
};

// Writes text to path through a temporary file; false (errno set) on failure.
bool writeFileWhole(const std::string& path, std::string_view text);

}  // namespace xrt::rdd
