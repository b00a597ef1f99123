// Tables as text: COPY TO ... SDF / DELIMITED and APPEND FROM ... SDF /
// DELIMITED. SDF lines hold each field at its width; delimited lines hold
// the trimmed values separated by commas, character values in delimiters
// (WITH BLANK: separated by one blank, no delimiters). Lines end in CR LF;
// an export ends with Chr(26).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "db_output.hpp"
#include "db_support.hpp"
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
      size_t close = line.find(delim, i + 1);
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
        Value v = a->getField(i);
        if (sdf) {
          out += fixedText(f, v);
          continue;
        }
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
  auto found = files::findFile(path);
  std::optional<std::string> data = found ? files::readWholeFile(*found) : std::nullopt;
  if (!data) {
    dbfError(EG_OPEN, EDBF_OPEN, path, 2);
    return Value();
  }
  for (const std::string& line : lines(*data)) {
    a->append();
    if (areas().lNetErr) break;
    if (sdf) {
      size_t at = 0;
      for (int i : fields) {
        const FieldDesc& f = a->fields()[static_cast<size_t>(i)];
        std::string part = at < line.size() ? line.substr(at, f.len) : std::string();
        at += f.len;
        putText(a, i, part);
      }
    } else {
      std::vector<std::string> parts = splitDelimited(line, delim, blank);
      for (size_t k = 0; k < fields.size() && k < parts.size(); ++k) putText(a, fields[k], parts[k]);
    }
    AreaSwitch sw(a->number());
    if (!passes(sc.forBlock)) a->setDeleted(true);
  }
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

// The text drivers' anchors.
XRT_FUNC(_SDF) { return Value(); }
XRT_FUNC(_SDFC) { return Value(); }
XRT_FUNC(SDF_GETFUNCTABLE) { return Value::integer(0); }
XRT_FUNC(_DELIM) { return Value(); }
XRT_FUNC(_DELIMC) { return Value(); }
XRT_FUNC(DELIM_GETFUNCTABLE) { return Value::integer(0); }

}  // namespace xrt::rdd
