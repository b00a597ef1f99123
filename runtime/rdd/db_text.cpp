// Tables as text: COPY TO ... SDF / DELIMITED and APPEND FROM ... SDF /
// DELIMITED. SDF lines hold each field at its width; delimited lines hold
// the trimmed values separated by commas, character values in delimiters
// (WITH BLANK: separated by one blank, no delimiters). Lines end in CR LF;
// an export ends with Chr(26).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "db_output.hpp"
#include "db_support.hpp"
#include "db_transfer.hpp"
#include "dbf_fields.hpp"
#include "field_text.hpp"
#include "names.hpp"
#include "../rtl/file_support.hpp"
#include "xrt/format.hpp"

namespace xrt::rdd {
namespace {

std::vector<int> fieldList(WorkArea* a, const Value& names) {
  std::vector<int> out;
  if (names.isArray() && !names.items().empty()) {
    for (const Value& n : names.items()) {
      int i = n.isString() ? a->fieldIndex(textArg(n)) : -1;
      if (i >= 0 && a->fields()[static_cast<size_t>(i)].type != 'M') out.push_back(i);
    }
  } else {
    for (size_t i = 0; i < a->fields().size(); ++i)
      if (a->fields()[i].type != 'M') out.push_back(static_cast<int>(i));
  }
  return out;
}

// A text file read in pieces, line by line: lines end in CR LF, LF or CR;
// Chr(26) ends the text.
class TextLines {
 public:
  static constexpr size_t kPiece = size_t{1} << 20;
  ~TextLines() {
    if (file_) std::fclose(file_);
  }
  // False after raising the open error.
  bool open(const std::string& path) {
    path_ = path;
    auto found = files::findFile(path);
    file_ = found ? std::fopen(found->c_str(), "rb") : nullptr;
    if (!file_) dbfError(EG_OPEN, EDBF_OPEN, path, found ? errno : 2);
    return file_ != nullptr;
  }
  // f gets each line until it returns false; false after raising the read error.
  template <class F>
  bool each(F f) {
    std::vector<char> buf(kPiece);
    size_t have = 0;
    bool atEnd = false;
    for (;;) {
      if (!atEnd) {
        if (have == buf.size()) buf.resize(buf.size() * 2);  // a line longer than the piece
        size_t got = std::fread(buf.data() + have, 1, buf.size() - have, file_);
        if (got == 0 && std::ferror(file_)) {
          dbfError(EG_READ, EDBF_READ, path_, errno);
          return false;
        }
        atEnd = got == 0;
        have += got;
      }
      std::string_view data(buf.data(), have);
      // The next CR, LF and Chr(26), each searched again once passed.
      constexpr size_t kUnknown = ~size_t{0};
      size_t nextCr = kUnknown, nextLf = kUnknown, nextEnd = kUnknown;
      auto after = [&](char c, size_t& next, size_t from) {
        if (next == kUnknown || next < from) {
          const void* hit = std::memchr(data.data() + from, c, data.size() - from);
          next = hit ? static_cast<size_t>(static_cast<const char*>(hit) - data.data()) : data.size();
        }
        return next;
      };
      size_t at = 0;
      while (at < data.size()) {
        size_t end = std::min({after('\r', nextCr, at), after('\n', nextLf, at), after('\x1a', nextEnd, at)});
        // A line (or a CR whose LF may follow) that the next piece completes.
        if (!atEnd && (end == data.size() || (data[end] == '\r' && end + 1 == data.size()))) break;
        if (end < data.size() && data[end] == '\x1a') {
          if (end > at) f(data.substr(at, end - at));
          return true;
        }
        if (!f(data.substr(at, end - at))) return true;
        at = end;
        if (at < data.size() && data[at] == '\r') ++at;
        if (at < data.size() && data[at] == '\n') ++at;
      }
      if (atEnd) return true;
      std::memmove(buf.data(), buf.data() + at, have - at);
      have -= at;
    }
  }

 private:
  FILE* file_ = nullptr;
  std::string path_;
};

// The values of a delimited line: separated by commas (or blanks), a value
// in the delimiter character taken up to its closing one.
void splitDelimited(std::string_view line, char delim, bool blank, std::vector<std::string_view>& out) {
  out.clear();
  size_t i = 0;
  char sep = blank ? ' ' : ',';
  while (i <= line.size()) {
    if (!blank && i < line.size() && line[i] == delim) {
      // The closing delimiter is one followed by the separator or the line
      // end: a value may hold the delimiter and commas.
      size_t close = line.find(delim, i + 1);
      while (close != std::string_view::npos && close + 1 < line.size() && line[close + 1] != sep) {
        size_t after = line.find(delim, close + 1);
        if (after == std::string_view::npos) break;
        close = after;
      }
      if (close == std::string_view::npos) close = line.size();
      out.push_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
      size_t next = line.find(sep, i);
      i = next == std::string_view::npos ? line.size() + 1 : next + 1;
    } else {
      size_t next = line.find(sep, i);
      if (next == std::string_view::npos) next = line.size();
      out.push_back(line.substr(i, next - i));
      i = next + 1;
    }
    if (i > line.size()) break;
  }
}

// How the lines of a text file fill records: SDF lines hold the fields at
// their widths (a short line leaves the rest empty), delimited ones the
// values in field order (missing ones stay blank).
struct TextLayout {
  std::vector<FieldDesc> fields;  // in the text's order, at their places in the record
  bool sdf;
  char delim;
  bool blank;
  std::vector<std::string_view> parts;

  void fill(std::string_view line, char* rec) {
    if (sdf) {
      size_t at = 0;
      for (const FieldDesc& f : fields) {
        std::string_view part = at < line.size() ? line.substr(at, f.len) : std::string_view();
        at += f.len;
        putFieldText(f, rec, part);
      }
      return;
    }
    splitDelimited(line, delim, blank, parts);
    size_t n = parts.size() < fields.size() ? parts.size() : fields.size();
    for (size_t i = 0; i < n; ++i) putFieldText(fields[i], rec, parts[i]);
  }
};

// Appends a record to area for each line of the text, from line `first`
// (1 is the first) on, at most `limit` of them (0: all).
void readLines(WorkArea* area, TextLines& text, TextLayout& layout, size_t first, size_t limit) {
  RecordBatch batch(area);
  size_t lineNo = 0, taken = 0;
  text.each([&](std::string_view line) {
    if (++lineNo < first) return true;
    char* rec = batch.next();
    if (!rec) return false;
    layout.fill(line, rec);
    return !limit || ++taken < limit;
  });
  batch.flush();
}

// The layout of the text's fields as area holds them (a field of that name).
TextLayout layoutIn(WorkArea* area, const std::vector<FieldDesc>& shape, bool sdf, char delim, bool blank) {
  TextLayout t{{}, sdf, delim, blank, {}};
  for (const FieldDesc& f : shape) {
    int i = area->fieldIndex(f.name);
    t.fields.push_back(i >= 0 ? area->fields()[static_cast<size_t>(i)] : FieldDesc{f.name, 'M', f.len, 0, 0});
  }
  return t;
}

// A table of the given fields holding the lines of a text file, in a
// temporary file removed as soon as it is open (the area keeps it until it
// closes). Opened aside, or with an alias like USE; 0 after raising the error.
uint16_t openTextTable(const std::string& file, const std::vector<FieldDesc>& fields, bool sdf, char delim,
                       bool blank, const Value& alias, bool newArea) {
  TextLines text;
  if (!text.open(withExtension(file, ".txt"))) return 0;
  // In a directory of its own (mode 0700): nobody else can put a file or a
  // link in its place.
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/vxtextXXXXXX";
  bool haveDir = ::mkdtemp(dir.data()) != nullptr;
  std::string temp = dir + "/text.dbf";
  DbfHeader h;
  h.fields = fields;
  for (FieldDesc& f : h.fields)
    if (f.type == 'M') f = FieldDesc{f.name, 'C', 10, 0};
  if (!haveDir || !checkFields(h.fields).empty() || !DbfTable::create(temp, std::move(h))) {
    int err = errno;
    if (haveDir) {
      std::remove(temp.c_str());
      ::rmdir(dir.c_str());
    }
    dbfError(EG_CREATE, EDBF_CREATE, temp, err);
    return 0;
  }
  uint16_t area = 0;
  if (alias.isNil()) {
    area = openAside(temp, false);
  } else {
    Value a[6] = {Value::logical(newArea), Value(), Value::string(temp), alias, Value::logical(false),
                  Value::logical(false)};
    Args pass(a, 6);
    call(intern("DBUSEAREA"), pass);
    area = areaAt(areas().nCurrent) && areaAt(areas().nCurrent)->table().path() == temp ? areas().nCurrent : 0;
  }
  std::remove(temp.c_str());
  ::rmdir(dir.c_str());
  if (!area) return 0;
  TextLayout layout = layoutIn(areaAt(area), fields, sdf, delim, blank);
  readLines(areaAt(area), text, layout, 1, 0);
  AreaSwitch sw(area);
  areaAt(area)->goTop();
  return area;
}

struct TextScope {
  Value forBlock, whileBlock, next, record;
  bool rest;
};

void exportText(WorkArea* a, const std::string& path, const std::vector<int>& fields, const TextScope& sc, bool sdf,
                char delim, bool blank) {
  std::string out;
  size_t lineLen = 2;
  for (int i : fields) lineLen += a->fields()[static_cast<size_t>(i)].len + 3;
  out.reserve(size_t{a->recCount()} * lineLen + 1);
  std::vector<FieldDesc> shape;
  for (int i : fields) shape.push_back(a->fields()[static_cast<size_t>(i)]);
  // SDF lines hold characters, numbers and dates as stored: fields that lie
  // side by side in the record go out as one run of bytes.
  struct Span {
    uint32_t offset, len;
    const FieldDesc* field;  // nullptr: the bytes as they are
  };
  std::vector<Span> spans;
  for (const FieldDesc& f : shape) {
    bool asStored = f.type == 'C' || f.type == 'N' || f.type == 'D';
    if (asStored && !spans.empty() && !spans.back().field && spans.back().offset + spans.back().len == f.offset)
      spans.back().len += f.len;
    else
      spans.push_back({f.offset, f.len, asStored ? nullptr : &f});
  }
  eachRecordInScope(a, sc.forBlock, sc.whileBlock, sc.next, sc.record, sc.rest, [&](const char* rec) {
    if (sdf) {
      for (const Span& sp : spans) {
        if (sp.field) appendFixedText(*sp.field, rec, out);
        else out.append(rec + sp.offset, sp.len);
      }
      out.append("\r\n", 2);
      return true;
    }
    bool firstField = true;
    for (const FieldDesc& f : shape) {
      if (!firstField) out += blank ? ' ' : ',';
      firstField = false;
      bool quoted = f.type == 'C' && !blank;
      if (quoted) out += delim;
      appendTrimmedText(f, rec, out);
      if (quoted) out += delim;
    }
    out.append("\r\n", 2);
    return true;
  });
  out += '\x1a';
  if (!writeFileWhole(path, out)) dbfError(EG_CREATE, EDBF_CREATE, path, errno);
}

// APPEND FROM a text file. FOR and WHILE see the text's records as a table
// of their own; without them the lines go straight into this table.
void importText(WorkArea* a, const std::string& path, const std::vector<int>& fields, const TextScope& sc, bool sdf,
                char delim, bool blank) {
  std::vector<FieldDesc> shape;
  for (int i : fields) shape.push_back(a->fields()[static_cast<size_t>(i)]);
  if (sc.forBlock.isBlock() || sc.whileBlock.isBlock()) {
    uint16_t from = openTextTable(path, shape, sdf, delim, blank, Value(), false);
    if (!from) return;
    appendRecords(a, areaAt(from), shape, sc.forBlock, sc.whileBlock, sc.next, sc.record, sc.rest);
    closeArea(from);
    return;
  }
  TextLines text;
  if (!text.open(path)) return;
  // RECORD n takes line n; NEXT n the first n lines.
  size_t first = 1, limit = 0;
  if (sc.record.isNumber()) {
    if (sc.record.toInt() < 1) return;
    first = static_cast<size_t>(sc.record.toInt());
    limit = 1;
  } else if (sc.next.isNumber()) {
    if (sc.next.toInt() < 1) return;
    limit = static_cast<size_t>(sc.next.toInt());
  }
  TextLayout layout = layoutIn(a, shape, sdf, delim, blank);
  readLines(a, text, layout, first, limit);
}

Value transfer(Args& args, int first, bool sdf, char delim, bool blank) {
  WorkArea* a = needArea(sdf ? "__DBSDF" : "__DBDELIM");
  if (!a) return Value();
  bool exporting = isTrue(args[0]);
  std::string path = exporting ? newDataPath(textArg(args[1]), ".txt") : withExtension(textArg(args[1]), ".txt");
  std::vector<int> fields = fieldList(a, args[first]);
  TextScope sc{args[first + 1], args[first + 2], args[first + 3], args[first + 4], isTrue(args[first + 5])};
  if (exporting) exportText(a, path, fields, sc, sdf, delim, blank);
  else importText(a, path, fields, sc, sdf, delim, blank);
  return Value();
}

}  // namespace

// __DBSDF(lExport, cFile, aFields, bFor, bWhile, nNext, nRecord, lRest)
XRT_FUNC(__DBSDF) { return transfer(args, 2, true, '"', false); }

// __DBDELIM(lExport, cFile, cDelimiter, aFields, bFor, bWhile, nNext, nRecord, lRest)
XRT_FUNC(__DBDELIM) {
  std::string d = textArg(args[2]);
  bool blank = upper(d) == "BLANK";
  char delim = d.empty() || blank ? '"' : d[0];
  return transfer(args, 3, false, delim, blank);
}

// __DBOPENSDF(cFile, aStruct, [cDriver], [lNew], [cAlias], [cDelimiter]):
// opens a text file as a table of the structure given (SDF, or delimited
// when a delimiter is given), under cAlias or the file's name.
XRT_FUNC(__DBOPENSDF) {
  std::vector<FieldDesc> fields;
  if (args[1].isArray())
    for (const Value& row : args[1].items()) {
      if (!row.isArray() || row.items().size() < 4) continue;
      const std::vector<Value>& r = row.items();
      std::string type = upper(textArg(r[1]));
      fields.push_back(FieldDesc{upper(textArg(r[0])), type.empty() ? 'C' : type[0],
                                 static_cast<uint32_t>(r[2].toInt()), static_cast<uint32_t>(r[3].toInt())});
    }
  std::string file = textArg(args[0]);
  std::string alias = textArg(args[4]);
  if (alias.empty()) alias = baseName(file);
  std::string d = textArg(args[5]);
  bool blank = upper(d) == "BLANK";
  uint16_t area = openTextTable(file, fields, d.empty(), d.empty() || blank ? '"' : d[0], blank,
                                Value::string(alias), isTrue(args[3]));
  return Value::logical(area != 0);
}

// The text drivers' anchors.
XRT_FUNC(_SDF) { return Value(); }
XRT_FUNC(_SDFC) { return Value(); }
XRT_FUNC(SDF_GETFUNCTABLE) { return Value::integer(0); }
XRT_FUNC(_DELIM) { return Value(); }
XRT_FUNC(_DELIMC) { return Value(); }
XRT_FUNC(DELIM_GETFUNCTABLE) { return Value::integer(0); }

}  // namespace xrt::rdd
