// Tables as text: COPY TO ... SDF / DELIMITED and APPEND FROM ... SDF /
// DELIMITED. SDF lines hold each field at its width; delimited lines hold
// the trimmed values separated by commas, character values in delimiters
// (WITH BLANK: separated by one blank, no delimiters). Lines end in CR LF;
// an export ends with Chr(26).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <unistd.h>

#include "db_output.hpp"
#include "db_support.hpp"
#include "db_transfer.hpp"
#include "dbf_fields.hpp"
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

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string ltrim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

// A field's text at its width (SDF).
std::string fixedText(const FieldDesc& f, const Value& v) {
  std::string s;
  switch (f.type) {
    case 'C': s = v.str(); break;
    case 'N': if (!numberText(v, f.len, f.dec, s)) s.assign(f.len, '*'); break;
    case 'D': s = fmt::dateToStamp(v.asDate()); break;
    default: s = v.asLogical() ? "T" : "F"; break;
  }
  s.resize(f.len, ' ');
  return s;
}

Value valueOf(const FieldDesc& f, const std::string& text) {
  switch (f.type) {
    case 'C': return Value::string(text);
    case 'N': {
      std::string t = ltrim(rtrim(text));
      double d = std::strtod(t.c_str(), nullptr);
      if (f.dec == 0 && t.find('.') == std::string::npos) return Value::integer(static_cast<int64_t>(d));
      return Value::number(d, 10, static_cast<int>(f.dec));
    }
    case 'D': return Value::date(fmt::dayFromStamp(ltrim(text)));
    default: {
      std::string t = ltrim(text);
      char c = t.empty() ? 'F' : t[0];
      return Value::logical(c == 'T' || c == 't' || c == 'Y' || c == 'y');
    }
  }
}

void putText(WorkArea* a, int i, const std::string& text) {
  const FieldDesc& f = a->fields()[static_cast<size_t>(i)];
  Value v = valueOf(f, text);
  std::string probe;
  if (f.type == 'N' && !numberText(v, f.len, f.dec, probe)) return;
  a->putField(i, v);
}

std::vector<std::string> lines(const std::string& data) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < data.size()) {
    size_t end = data.find_first_of("\r\n\x1a", at);
    if (end == std::string::npos) end = data.size();
    if (end == at && end < data.size() && data[end] == '\x1a') break;
    out.push_back(data.substr(at, end - at));
    if (end < data.size() && data[end] == '\x1a') break;
    at = end;
    if (at < data.size() && data[at] == '\r') ++at;
    if (at < data.size() && data[at] == '\n') ++at;
  }
  return out;
}

// The values of a delimited line: separated by commas (or blanks), a value
// in the delimiter character taken up to its closing one.
std::vector<std::string> splitDelimited(const std::string& line, char delim, bool blank) {
  std::vector<std::string> out;
  size_t i = 0;
  char sep = blank ? ' ' : ',';
  while (i <= line.size()) {
    std::string v;
    if (!blank && i < line.size() && line[i] == delim) {
      // The closing delimiter is one followed by the separator or the line
      // end: a value may hold the delimiter and commas.
      size_t close = line.find(delim, i + 1);
      while (close != std::string::npos && close + 1 < line.size() && line[close + 1] != sep) {
        size_t after = line.find(delim, close + 1);
        if (after == std::string::npos) break;
        close = after;
      }
      if (close == std::string::npos) close = line.size();
      v = line.substr(i + 1, close - i - 1);
      i = close + 1;
      size_t next = line.find(sep, i);
      i = next == std::string::npos ? line.size() + 1 : next + 1;
    } else {
      size_t next = line.find(sep, i);
      if (next == std::string::npos) next = line.size();
      v = line.substr(i, next - i);
      i = next + 1;
    }
    out.push_back(v);
    if (i > line.size()) break;
  }
  return out;
}

// Fills the table open in area to with the lines of data.
void readLines(WorkArea* to, const std::string& data, bool sdf, char delim, bool blank) {
  int count = static_cast<int>(to->fields().size());
  for (const std::string& line : lines(data)) {
    to->append();
    if (areas().lNetErr) break;
    if (sdf) {
      size_t at = 0;
      for (int i = 0; i < count; ++i) {
        const FieldDesc& f = to->fields()[static_cast<size_t>(i)];
        std::string_view part = at < line.size() ? std::string_view(line).substr(at, f.len) : std::string_view();
        at += f.len;
        if (f.type == 'C') {
          // Characters go in as they are, padded with blanks.
          char* field = to->table().edit() + f.offset;
          std::memcpy(field, part.data(), part.size());
          std::memset(field + part.size(), ' ', f.len - part.size());
        } else {
          putText(to, i, std::string(part));
        }
      }
    } else {
      std::vector<std::string> parts = splitDelimited(line, delim, blank);
      for (int i = 0; i < count && static_cast<size_t>(i) < parts.size(); ++i) putText(to, i, parts[static_cast<size_t>(i)]);
    }
  }
}

// A table of the given fields holding the lines of a text file, in a
// temporary file removed as soon as it is open (the area keeps it until it
// closes). Opened aside, or with an alias like USE; 0 after raising the error.
uint16_t openTextTable(const std::string& file, const std::vector<FieldDesc>& fields, bool sdf, char delim,
                       bool blank, const Value& alias, bool newArea) {
  std::string path = withExtension(file, ".txt");
  auto found = files::findFile(path);
  std::optional<std::string> data = found ? files::readWholeFile(*found) : std::nullopt;
  if (!data) {
    dbfError(EG_OPEN, EDBF_OPEN, path, found ? errno : 2);
    return 0;
  }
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
  readLines(areaAt(area), *data, sdf, delim, blank);
  AreaSwitch sw(area);
  areaAt(area)->goTop();
  return area;
}

struct TextScope {
  Value forBlock, whileBlock, next, record;
  bool rest;
};

Value transfer(Args& args, int first, bool sdf, char delim, bool blank) {
  WorkArea* a = needArea(sdf ? "__DBSDF" : "__DBDELIM");
  if (!a) return Value();
  bool exporting = isTrue(args[0]);
  std::string path = exporting ? newDataPath(textArg(args[1]), ".txt") : withExtension(textArg(args[1]), ".txt");
  std::vector<int> fields = fieldList(a, args[first]);
  TextScope sc{args[first + 1], args[first + 2], args[first + 3], args[first + 4], isTrue(args[first + 5])};
  if (exporting) {
    std::string out;
    eachInScope(a, sc.whileBlock, sc.next, sc.record, sc.rest, [&] {
      if (!passes(sc.forBlock)) return true;
      bool firstField = true;
      for (int i : fields) {
        const FieldDesc& f = a->fields()[static_cast<size_t>(i)];
        if (sdf) {
          // Characters, numbers and dates are stored as SDF holds them.
          const char* raw = a->table().record() + f.offset;
          if (f.type == 'C' || f.type == 'N' || f.type == 'D') out.append(raw, f.len);
          else out += fixedText(f, a->getField(i));
          continue;
        }
        Value v = a->getField(i);
        if (!firstField) out += blank ? ' ' : ',';
        firstField = false;
        switch (f.type) {
          case 'C': out += blank ? rtrim(v.str()) : std::string(1, delim) + rtrim(v.str()) + delim; break;
          case 'N': out += ltrim(fixedText(f, v)); break;
          default: out += rtrim(fixedText(f, v)); break;
        }
      }
      out += "\r\n";
      return true;
    });
    out += '\x1a';
    if (!writeFileWhole(path, out)) dbfError(EG_CREATE, EDBF_CREATE, path, errno);
    return Value();
  }
  std::vector<FieldDesc> shape;
  for (int i : fields) shape.push_back(a->fields()[static_cast<size_t>(i)]);
  uint16_t from = openTextTable(path, shape, sdf, delim, blank, Value(), false);
  if (!from) return Value();
  appendRecords(a, areaAt(from), shape, sc.forBlock, sc.whileBlock, sc.next, sc.record, sc.rest);
  closeArea(from);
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
