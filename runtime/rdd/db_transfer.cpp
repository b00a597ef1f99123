// Structures and records between tables: COPY STRUCTURE [EXTENDED],
// CREATE [FROM], COPY TO, APPEND FROM, LIST/DISPLAY, and the helpers they
// share (__FLEDIT, __DBTRANS, __DBTRANSREC).
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "db_output.hpp"
#include "db_support.hpp"
#include "db_transfer.hpp"
#include "dbf_fields.hpp"
#include "form_support.hpp"
#include "names.hpp"
#include "xrt/console.hpp"
#include "xrt/format.hpp"

namespace xrt::rdd {
namespace {

// The fields of a structure array that a list keeps (all of them for an
// empty list), in the list's order. The list holds names, or structure
// rows whose first element is the name.
std::vector<FieldDesc> pickFields(const std::vector<FieldDesc>& all, const Value& names) {
  if (!names.isArray() || names.items().empty()) return all;
  std::vector<FieldDesc> out;
  for (const Value& item : names.items()) {
    const Value& n = item.isArray() && !item.items().empty() ? item.items()[0] : item;
    if (!n.isString()) continue;
    std::string want = upper(textArg(n));
    // "alias->name" keeps the name.
    size_t arrow = want.find("->");
    if (arrow != std::string::npos) want = want.substr(arrow + 2);
    for (const FieldDesc& f : all)
      if (f.name == want) {
        out.push_back(f);
        break;
      }
  }
  return out;
}

// The values LIST shows: those of the blocks, or every field (a memo as
// "Memo") when there are none.
std::string recordLine(WorkArea& a, const Value& blocks) {
  std::string line;
  bool first = true;
  if (!blocks.isArray() || blocks.items().empty()) {
    for (size_t i = 0; i < a.fields().size(); ++i) {
      if (!first) line += ' ';
      first = false;
      line += a.fields()[i].type == 'M' ? std::string("Memo") : fmt::display(a.getField(static_cast<int>(i)));
    }
    return line;
  }
  for (const Value& b : blocks.items()) {
    if (!first) line += ' ';
    first = false;
    line += fmt::display(b.isBlock() ? evalBlock(b) : b);
  }
  return line;
}

}  // namespace

bool sameLayout(WorkArea& a, WorkArea& b) {
  const DbfHeader& x = a.table().header();
  const DbfHeader& y = b.table().header();
  if (x.recordLen != y.recordLen || x.fields.size() != y.fields.size()) return false;
  for (size_t i = 0; i < x.fields.size(); ++i) {
    const FieldDesc& f = x.fields[i];
    const FieldDesc& g = y.fields[i];
    if (f.type == 'M' || f.type != g.type || f.len != g.len || f.dec != g.dec || f.offset != g.offset ||
        f.name != g.name)
      return false;
  }
  return true;
}

FieldPlan::FieldPlan(WorkArea& dst, const std::vector<FieldDesc>& fields, std::initializer_list<WorkArea*> sources) {
  for (const FieldDesc& want : fields) {
    int at = dst.fieldIndex(want.name);
    if (at < 0) continue;
    const FieldDesc& t = dst.fields()[static_cast<size_t>(at)];
    size_t source = 0;
    for (WorkArea* s : sources) {
      ++source;
      int from = s->fieldIndex(t.name);
      if (from < 0) continue;
      const FieldDesc& g = s->fields()[static_cast<size_t>(from)];
      if (g.type != t.type) continue;
      How how = t.type == 'M'                       ? How::Memo
                : g.len == t.len && g.dec == t.dec ? How::Bytes
                : t.type == 'N'                     ? How::Number
                                                    : How::Cut;
      steps_.push_back({t, s, source - 1, from, how});
      break;
    }
  }
}

void FieldPlan::fill(char* rec, MemoFile* memo, std::initializer_list<const char*> from) const {
  for (const Step& s : steps_) {
    const FieldDesc& g = s.from->fields()[static_cast<size_t>(s.field)];
    const char* src = from.begin()[s.source];
    char* to = rec + s.to.offset;
    switch (s.how) {
      case How::Bytes: std::memcpy(to, src + g.offset, s.to.len); break;
      case How::Cut: {
        uint32_t n = g.len < s.to.len ? g.len : s.to.len;
        std::memcpy(to, src + g.offset, n);
        std::memset(to + n, ' ', s.to.len - n);
        break;
      }
      case How::Number: {
        std::string text;
        if (numberText(decodeField(g, src, nullptr), s.to.len, s.to.dec, text)) std::memcpy(to, text.data(), s.to.len);
        break;
      }
      case How::Memo: encodeField(s.to, rec, decodeField(g, src, s.from->table().memo()), memo); break;
    }
  }
}

void appendRecords(WorkArea* a, WorkArea* s, const std::vector<FieldDesc>& keep, const Value& forBlock,
                   const Value& whileBlock, const Value& next, const Value& record, bool rest) {
  FieldPlan plan(*a, keep, {s});
  RecordBatch batch(a);
  MemoFile* memo = a->table().memo();
  eachRecordInScope(s, forBlock, whileBlock, next, record, rest, [&](const char* from) {
    char* rec = batch.next();
    if (rec) plan.fill(rec, memo, {from});
    return rec != nullptr;
  });
  batch.flush();
}

// __FLEDIT(aStruct, aNames) / __DBSTRUCTFILTER: the rows of a structure
// array whose names are listed.
XRT_FUNC(__FLEDIT) {
  if (!args[0].isArray()) return Value::newArray();
  if (!args[1].isArray() || args[1].items().empty()) return args[0];
  std::vector<Value> out;
  for (const Value& n : args[1].items()) {
    if (!n.isString()) continue;
    std::string want = upper(textArg(n));
    for (const Value& row : args[0].items())
      if (row.isArray() && !row.items().empty() && row.items()[0].isString() &&
          upper(textArg(row.items()[0])) == want) {
        out.push_back(row);
        break;
      }
  }
  return Value::array(std::move(out));
}

XRT_FUNC(__DBSTRUCTFILTER) {
  Value a[2] = {args[0], args[1]};
  Args pass(a, 2);
  return call(intern("__FLEDIT"), pass);
}

// __DBCOPYSTRUCT(cFile, [aFields])
XRT_FUNC(__DBCOPYSTRUCT) {
  WorkArea* a = needArea("__DBCOPYSTRUCT");
  if (!a) return Value();
  TableOutput out;
  if (out.create(textArg(args[0]), pickFields(a->fields(), args[1]))) out.finish();
  return Value();
}

// __DBCOPYXSTRUCT(cFile): a table with one record per field of this one.
XRT_FUNC(__DBCOPYXSTRUCT) {
  WorkArea* a = needArea("__DBCOPYXSTRUCT");
  if (!a) return Value::logical(false);
  std::vector<FieldDesc> ext = {{"FIELD_NAME", 'C', 10, 0}, {"FIELD_TYPE", 'C', 1, 0}, {"FIELD_LEN", 'N', 3, 0},
                                {"FIELD_DEC", 'N', 3, 0}};
  std::vector<FieldDesc> fields = a->fields();
  TableOutput out;
  if (!out.create(textArg(args[0]), ext)) return Value::logical(false);
  WorkArea* d = areaAt(out.area());
  for (const FieldDesc& f : fields) {
    d->append();
    d->putField(0, Value::string(f.name));
    d->putField(1, Value::string(std::string(1, f.type)));
    // Long character fields keep their length in the decimals, as Clipper does.
    bool wide = f.type == 'C' && f.len > 999;
    d->putField(2, Value::integer(wide ? f.len % 256 : f.len));
    d->putField(3, Value::integer(wide ? f.len / 256 : f.dec));
  }
  return Value::logical(out.finish());
}

// __DBCREATE(cFile, [cFrom], [cDriver], [lNew], [cAlias]): CREATE makes an
// empty structure-extended table; CREATE FROM makes the table a
// structure-extended table describes. Either is opened.
XRT_FUNC(__DBCREATE) {
  std::string file = textArg(args[0]);
  std::string from = textArg(args[1]);
  std::vector<FieldDesc> fields;
  if (from.empty()) {
    fields = {{"FIELD_NAME", 'C', 10, 0}, {"FIELD_TYPE", 'C', 1, 0}, {"FIELD_LEN", 'N', 3, 0}, {"FIELD_DEC", 'N', 3, 0}};
  } else {
    auto fromPath = findData(from, ".dbf");
    if (!fromPath) {
      dbfError(EG_OPEN, EDBF_OPEN, withExtension(from, ".dbf"), 2);
      return Value();
    }
    uint16_t src = openAside(*fromPath, true);
    if (!src) return Value();
    WorkArea* s = areaAt(src);
    AreaSwitch sw(src);
    for (s->goTop(); !s->eof; s->skip(1)) {
      FieldDesc f;
      int n = s->fieldIndex("FIELD_NAME"), t = s->fieldIndex("FIELD_TYPE"), l = s->fieldIndex("FIELD_LEN"),
          d = s->fieldIndex("FIELD_DEC");
      if (n < 0 || t < 0 || l < 0 || d < 0) break;
      f.name = textArg(s->getField(n));
      std::string type = textArg(s->getField(t));
      f.type = type.empty() ? 'C' : static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
      f.len = static_cast<uint32_t>(s->getField(l).toInt());
      f.dec = static_cast<uint32_t>(s->getField(d).toInt());
      if (f.type == 'C' && f.dec) {
        f.len += f.dec * 256;
        f.dec = 0;
      }
      fields.push_back(std::move(f));
    }
    closeArea(src);
  }
  TableOutput out;
  if (!out.create(file, fields) || !out.finish()) return Value();
  Value a[6] = {args[3].isLogical() ? args[3] : Value::logical(false), Value(), Value::string(newDataPath(file, ".dbf")), args[4], Value(),
                Value()};
  Args pass(a, 6);
  call(intern("DBUSEAREA"), pass);
  return Value();
}

// __DBCOPY(cFile, [aFields], [bFor], [bWhile], [nNext], [nRecord], [lRest])
XRT_FUNC(__DBCOPY) {
  WorkArea* a = needArea("__DBCOPY");
  if (!a) return Value::logical(false);
  TableOutput out;
  if (!out.create(textArg(args[0]), pickFields(a->fields(), args[1]))) return Value::logical(false);
  WorkArea* d = areaAt(out.area());
  appendRecords(d, a, d->fields(), args[2], args[3], args[4], args[5], isTrue(args[6]));
  return Value::logical(out.finish());
}

// __DBAPP(cFile, [aFields], [bFor], [bWhile], [nNext], [nRecord], [lRest]):
// the scope is taken in the other table.
XRT_FUNC(__DBAPP) {
  WorkArea* a = needArea("__DBAPP");
  if (!a) return Value::logical(false);
  auto path = findData(textArg(args[0]), ".dbf");
  if (!path) {
    dbfError(EG_OPEN, EDBF_OPEN, withExtension(textArg(args[0]), ".dbf"), 2);
    return Value::logical(false);
  }
  uint16_t from = openAside(*path, true);
  if (!from) return Value::logical(false);
  WorkArea* s = areaAt(from);
  appendRecords(a, s, pickFields(a->fields(), args[1]), args[2], args[3], args[4], args[5], isTrue(args[6]));
  closeArea(from);
  return Value::logical(true);
}

// __DBTRANS(nArea, aFields, [bFor], [bWhile], [nNext], [nRecord], [lRest])
XRT_FUNC(__DBTRANS) {
  WorkArea* a = needArea("__DBTRANS");
  WorkArea* d = areaAt(areaOfArg(args[0]));
  if (!a || !d || d == a) return Value();
  appendRecords(d, a, pickFields(d->fields(), args[1]), args[2], args[3], args[4], args[5], isTrue(args[6]));
  return Value();
}

// __DBTRANSREC(nArea, aFields): the current record into a new one there.
XRT_FUNC(__DBTRANSREC) {
  WorkArea* a = needArea("__DBTRANSREC");
  WorkArea* d = areaAt(areaOfArg(args[0]));
  if (!a || !d || d == a || a->eof) return Value();
  FieldPlan plan(*d, pickFields(d->fields(), args[1]), {a});
  RecordBatch batch(d, 1);
  if (char* rec = batch.next()) plan.fill(rec, d->table().memo(), {a->table().record()});
  batch.flush();
  return Value();
}

// __DBLIST(lOff, abList, lAll, bFor, bWhile, nNext, nRecord, lRest, lToPrint, cToFile)
XRT_FUNC(__DBLIST) {
  WorkArea* a = needArea("__DBLIST");
  if (!a) return Value();
  bool off = isTrue(args[0]);
  Value blocks = args[1];
  bool all = isTrue(args[2]);
  Value forBlock = args[3];
  Value next = args[5];
  // DISPLAY without a scope shows the current record.
  if (!all && !args[4].isBlock() && next.isNil() && args[6].isNil() && !isTrue(args[7]) && !forBlock.isBlock())
    next = Value::integer(1);
  // Lines go the ? routes; TO PRINTER adds the printer, TO FILE a file.
  FormOutput out(isTrue(args[8]), textArg(args[9]), false);
  if (!out.ready()) return Value();
  eachInScope(a, args[4], next, args[6], isTrue(args[7]) || (!all && next.isNumber()), [&] {
    if (!passes(forBlock)) return true;
    std::string line = off ? std::string() : fmt::str(Value::integer(a->recNo()), 7) + " ";
    out.newLineThen(line + recordLine(*a, blocks));
    return true;
  });
  return Value();
}

}  // namespace xrt::rdd
