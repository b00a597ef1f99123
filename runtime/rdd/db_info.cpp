// The information functions: DBINFO, DBFIELDINFO, DBRECORDINFO,
// DBORDERINFO (the codes of dbinfo.ch), and memo fields to and from files
// (DBFILEGET, DBFILEPUT).
#include <cstdio>

#include "../rtl/file_support.hpp"
#include "db_support.hpp"
#include "names.hpp"
#include "xrt/format.hpp"

namespace xrt::rdd {
namespace {

// Scripts pass these numbers, as dbinfo.ch defines them, so a value must not be renumbered. A code
// without a case in DBINFO answers NIL.
enum DbInfo : int {
  DBI_ISDBF = 1, DBI_CANPUTREC = 2, DBI_GETHEADERSIZE = 3, DBI_LASTUPDATE = 4, DBI_GETRECSIZE = 7,
  DBI_GETLOCKARRAY = 8, DBI_TABLEEXT = 9, DBI_FULLPATH = 10, DBI_ISFLOCK = 20, DBI_BOF = 26, DBI_EOF = 27,
  DBI_DBFILTER = 28, DBI_FOUND = 29, DBI_FCOUNT = 30, DBI_LOCKCOUNT = 31, DBI_ALIAS = 33, DBI_SHARED = 36,
  DBI_MEMOEXT = 37, DBI_MEMOBLOCKSIZE = 39,
};
enum DbFieldInfo : int { DBS_NAME = 1, DBS_TYPE = 2, DBS_LEN = 3, DBS_DEC = 4 };
enum DbRecordInfo : int { DBRI_DELETED = 1, DBRI_LOCKED = 2, DBRI_RECSIZE = 3, DBRI_RECNO = 4, DBRI_UPDATED = 5 };
// DBORDERINFO answers these codes in two steps: most go to an ORD* function or to the area, and
// the rest need the Order object itself.
enum DbOrderInfo : int {
  DBOI_CONDITION = 1, DBOI_EXPRESSION = 2, DBOI_POSITION = 3, DBOI_RECNO = 4, DBOI_NAME = 5, DBOI_NUMBER = 6,
  DBOI_BAGNAME = 7, DBOI_BAGEXT = 8, DBOI_ORDERCOUNT = 9, DBOI_ISCOND = 11, DBOI_ISDESC = 12, DBOI_UNIQUE = 13,
  DBOI_FULLPATH = 20, DBOI_KEYTYPE = 24, DBOI_KEYSIZE = 25, DBOI_KEYCOUNT = 26, DBOI_KEYDEC = 28, DBOI_KEYVAL = 41,
};

// Goes through the symbol table, so an information code gives the same answer as the script
// function of that name.
Value callNamed(const char* name, std::initializer_list<Value> list) { return call(intern(name), list); }

}  // namespace

// DBINFO(nInfo)
XRT_FUNC(DBINFO) {
  WorkArea* a = usedArea();
  // Without a table, or with a code that is not a number, the answer is NIL and no error is raised
  // here.
  if (!a || !args[0].isNumber()) return Value();
  DbfTable& t = a->table();
  switch (args[0].toInt()) {
    case DBI_ISDBF: return Value::logical(true);
    case DBI_CANPUTREC: return Value::logical(!t.readOnly());
    case DBI_GETHEADERSIZE: return Value::integer(t.header().headerLen);
    case DBI_LASTUPDATE: return Value::date(fmt::dayFromYmd(t.header().year, t.header().month, t.header().day));
    case DBI_GETRECSIZE: return Value::integer(t.header().recordLen);
    case DBI_GETLOCKARRAY: return callNamed("DBRLOCKLIST", {});
    case DBI_TABLEEXT: return Value::string(".dbf");
    case DBI_FULLPATH: return Value::string(t.path());
    case DBI_ISFLOCK: return Value::logical(t.fileLocked());
    case DBI_BOF: return Value::logical(a->bof);
    case DBI_EOF: return Value::logical(a->eof);
    // This is the text stored by DBSETFILTER, so a filter set with a block alone answers an empty
    // string.
    case DBI_DBFILTER: return Value::string(a->filterText);
    case DBI_FOUND: return Value::logical(a->found);
    case DBI_FCOUNT: return Value::integer(static_cast<int64_t>(a->fields().size()));
    case DBI_LOCKCOUNT: return Value::integer(static_cast<int64_t>(t.lockedRecords().size()));
    case DBI_ALIAS: return Value::string(a->alias());
    case DBI_SHARED: return Value::logical(t.shared());
    // Any kind other than Fpt answers .dbt, whether or not the table has a memo file open.
    case DBI_MEMOEXT: return Value::string(t.memoKind() == MemoKind::Fpt ? ".fpt" : ".dbt");
    case DBI_MEMOBLOCKSIZE:
      // An open memo file reports its own block size. Without one the answer is the usual size for
      // the memo kind, 64 for FPT and 512 otherwise.
      return Value::integer(t.memo() ? t.memo()->blockSize() : t.memoKind() == MemoKind::Fpt ? 64 : 512);
    default: return Value();
  }
}

// DBFIELDINFO(nInfo, nField)
XRT_FUNC(DBFIELDINFO) {
  WorkArea* a = usedArea();
  if (!a || !args[0].isNumber() || !args[1].isNumber()) return Value();
  int64_t n = args[1].toInt();
  // The number is checked before the cast to an index: with 4 fields, 4 reads element 3, while 0
  // and 5 answer NIL.
  if (n < 1 || n > static_cast<int64_t>(a->fields().size())) return Value();
  const FieldDesc& f = a->fields()[static_cast<size_t>(n - 1)];
  switch (args[0].toInt()) {
    case DBS_NAME: return Value::string(f.name);
    case DBS_TYPE: return Value::string(std::string(1, f.type));
    case DBS_LEN: return Value::integer(f.len);
    case DBS_DEC: return Value::integer(f.dec);
    default: return Value();
  }
}

// DBRECORDINFO(nInfo, [nRecord])
XRT_FUNC(DBRECORDINFO) {
  WorkArea* a = usedArea();
  if (!a || !args[0].isNumber()) return Value();
  // Without a record number the question is about the current record.
  uint32_t rec = args[1].isNumber() ? static_cast<uint32_t>(args[1].toInt()) : a->recNo();
  switch (args[0].toInt()) {
    case DBRI_DELETED: {
      // The current record is answered without a move. At the end of the file there is no real
      // record, so the answer is false.
      if (rec == a->recNo()) return Value::logical(!a->eof && a->deleted());
      uint32_t keep = a->recNo();
      // The deleted flag can only be read for the current record, so the area moves there and
      // back. The flag has to be read before the second goTo, and a record that leaves the area at
      // its end counts as not deleted.
      a->goTo(rec);
      bool d = !a->eof && a->deleted();
      a->goTo(keep);
      return Value::logical(d);
    }
    // In a table that is not shared no other program can write, so every record counts as locked.
    case DBRI_LOCKED: return Value::logical(a->table().shared() ? a->table().recordLocked(rec) : true);
    case DBRI_RECSIZE: return Value::integer(a->table().header().recordLen);
    case DBRI_RECNO: return Value::integer(rec);
    // The dirty state belongs to the buffer of the current record, so for another record the
    // answer is false.
    case DBRI_UPDATED: return Value::logical(rec == a->recNo() && a->table().dirty());
    default: return Value();
  }
}

// DBORDERINFO(nInfo, [cBag], [xOrder])
XRT_FUNC(DBORDERINFO) {
  WorkArea* a = usedArea();
  if (!a || !args[0].isNumber()) return Value();
  // NIL stands for the controlling order, both in the ORD* functions called below and in the
  // second step.
  Value order = args[2];
  switch (args[0].toInt()) {
    case DBOI_CONDITION: return callNamed("ORDFOR", {order});
    case DBOI_EXPRESSION: return callNamed("ORDKEY", {order});
    case DBOI_POSITION: return callNamed("ORDKEYNO", {order});
    case DBOI_RECNO: return Value::integer(a->recNo());
    case DBOI_NAME: return callNamed("ORDNAME", {order});
    case DBOI_NUMBER: return callNamed("ORDNUMBER", {order});
    case DBOI_BAGNAME: return callNamed("ORDBAGNAME", {order});
    case DBOI_BAGEXT: return callNamed("ORDBAGEXT", {});
    case DBOI_ORDERCOUNT: return Value::integer(static_cast<int64_t>(a->orders.size()));
    // An order is conditional when its FOR expression is not empty.
    case DBOI_ISCOND: return Value::logical(!callNamed("ORDFOR", {order}).str().empty());
    case DBOI_ISDESC: return callNamed("ORDDESCEND", {order});
    case DBOI_UNIQUE: return callNamed("ORDISUNIQUE", {order});
    case DBOI_KEYCOUNT: return callNamed("ORDKEYCOUNT", {order});
    case DBOI_KEYVAL: return callNamed("ORDKEYVAL", {});
    // The remaining codes need the properties of one order, so they fall through to the lookup
    // below.
    default: break;
  }
  // NIL takes the controlling order, which is 0 when none is set. With 3 orders, the number 2
  // picks orders[1], while 4 leaves n at 0 and the answer is NIL.
  size_t n = order.isNil() ? a->order : 0;
  if (order.isNumber() && order.toInt() >= 1 && order.toInt() <= static_cast<int64_t>(a->orders.size()))
    n = static_cast<size_t>(order.toInt());
  if (!n) return Value();
  // The order number is 1-based and not 0 here, so the subtraction cannot wrap.
  Order& o = a->orders[n - 1];
  switch (args[0].toInt()) {
    case DBOI_FULLPATH: return Value::string(o.index->path());
    case DBOI_KEYTYPE: return Value::string(std::string(1, o.shape.type));
    case DBOI_KEYSIZE: return Value::integer(o.shape.size);
    case DBOI_KEYDEC: return Value::integer(o.shape.dec);
    default: return Value();
  }
}

// DBFILEGET(nField, cFile, nMode): a field's text into a file (mode 1
// appends); DBFILEPUT(nField, cFile): a file into a field.
XRT_FUNC(DBFILEGET) {
  WorkArea* a = usedArea();
  if (!a || !args[0].isNumber() || !args[1].isString()) return Value::logical(false);
  int64_t n = args[0].toInt();
  if (n < 1 || n > static_cast<int64_t>(a->fields().size())) return Value::logical(false);
  Value v = a->getField(static_cast<int>(n - 1));
  // Only fields that read as strings can be written out; a number, date or logical answers false
  // before the file is opened, so an existing file stays as it is.
  if (!v.isString()) return Value::logical(false);
  std::string path = files::withDefault(textArg(args[1]));
  // Mode 1 adds to the end of the file and any other mode replaces its content. Binary mode keeps
  // line ends as they are in the field.
  FILE* f = std::fopen(path.c_str(), args[2].isNumber() && args[2].toInt() == 1 ? "ab" : "wb");
  if (!f) return Value::logical(false);
  bool ok = std::fwrite(v.str().data(), 1, v.str().size(), f) == v.str().size();
  // fclose stands first so that it runs even after a short write. It also flushes the buffer, so
  // data that fails to reach the file only then still gives false.
  return Value::logical(std::fclose(f) == 0 && ok);
}

XRT_FUNC(DBFILEPUT) {
  WorkArea* a = usedArea();
  if (!a || !args[0].isNumber() || !args[1].isString()) return Value::logical(false);
  int64_t n = args[0].toInt();
  if (n < 1 || n > static_cast<int64_t>(a->fields().size())) return Value::logical(false);
  // An existing file is searched for here, while DBFILEGET builds the path of a file that may not
  // exist yet.
  auto found = files::findFile(textArg(args[1]));
  auto data = found ? files::readWholeFile(*found) : std::nullopt;
  // A file that is not found or cannot be read answers false before the field is touched. The test
  // is on the optional, not on the length, so empty content would still be stored.
  if (!data) return Value::logical(false);
  a->putField(static_cast<int>(n - 1), Value::string(std::move(*data)));
  return Value::logical(true);
}

// __DBFLIST(): the names of the fields of the selected area.
XRT_FUNC(__DBFLIST) {
  // Without a table the result is an empty array, not NIL, so a script can loop over it directly.
  std::vector<Value> out;
  if (WorkArea* a = usedArea())
    for (const FieldDesc& f : a->fields()) out.push_back(Value::string(f.name));
  return Value::array(std::move(out));
}

}  // namespace xrt::rdd
