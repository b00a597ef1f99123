// Fields and structure: FIELDGET/FIELDPUT/FIELDPOS/FIELDNAME/FCOUNT,
// DBSTRUCT, AFIELDS, DBCREATE, FIELDBLOCK/FIELDWBLOCK, HEADER, RECSIZE,
// LUPDATE, DBF.
#include <cerrno>

#include "db_support.hpp"
#include "names.hpp"
#include "xrt/format.hpp"
#include "xrt/vm.hpp"

namespace xrt::rdd {
namespace {

// Turns a script's 1-based field number into a 0-based index, with -1 for no area, a non-number or
// a number out of range. In a table of 5 fields, 5 gives 4 and both 0 and 6 give -1. Callers must
// test for a negative result before they index the fields.
int fieldArg(WorkArea* a, const Value& v) {
  if (!a || !v.isNumber()) return -1;
  int64_t n = v.toInt();
  if (n < 1 || n > static_cast<int64_t>(a->fields().size())) return -1;
  return static_cast<int>(n - 1);
}

// Builds one row of name, type, length and decimals per field, the same layout DBCREATE takes;
// without an area the array is empty.
Value structOf(WorkArea* a) {
  std::vector<Value> rows;
  if (a)
    for (const FieldDesc& f : a->fields())
      rows.push_back(Value::array({Value::string(f.name), Value::string(std::string(1, f.type)),
                                   Value::integer(f.len), Value::integer(f.dec)}));
  return Value::array(std::move(rows));
}

}  // namespace

XRT_FUNC(FIELDGET) {
  WorkArea* a = usedArea();
  int i = fieldArg(a, args[0]);
  // An invalid field number and a missing table both answer NIL instead of raising an error here.
  return i < 0 ? Value() : a->getField(i);
}

XRT_FUNC(FIELDPUT) {
  WorkArea* a = usedArea();
  int i = fieldArg(a, args[0]);
  if (i < 0) return Value();
  a->putField(i, args[1]);
  // Answers the argument as it was given; the field is not read back, so any change made while
  // storing it does not show in the result.
  return args[1];
}

XRT_FUNC(FIELDPOS) {
  WorkArea* a = usedArea();
  if (!a || !args[0].isString()) return Value::integer(0);
  // The added 1 makes the index 1-based and turns the -1 of an unknown name into 0.
  return Value::integer(a->fieldIndex(textArg(args[0])) + 1);
}

XRT_FUNC(FIELDNAME) {
  WorkArea* a = usedArea();
  int i = fieldArg(a, args[0]);
  return Value::string(i < 0 ? std::string() : a->fields()[static_cast<size_t>(i)].name);
}

XRT_FUNC(FIELD) {
  WorkArea* a = usedArea();
  int i = fieldArg(a, args[0]);
  return Value::string(i < 0 ? std::string() : a->fields()[static_cast<size_t>(i)].name);
}

XRT_FUNC(FCOUNT) {
  WorkArea* a = usedArea();
  return Value::integer(a ? static_cast<int64_t>(a->fields().size()) : 0);
}

XRT_FUNC(DBSTRUCT) { return structOf(usedArea()); }

// AFIELDS([aNames], [aTypes], [aLens], [aDecs]): fills the arrays given (as
// far as they are long) and returns the number of fields.
XRT_FUNC(AFIELDS) {
  WorkArea* a = usedArea();
  if (!a) return Value::integer(0);
  const auto& f = a->fields();
  size_t filled = 0;
  for (int k = 0; k < 4; ++k) {
    const Value& arr = args[k];
    // An argument that is not an array is passed over, so a caller can ask for the lengths alone
    // and leave the others NIL.
    if (!arr.isArray()) continue;
    auto& items = arr.mutableItems();
    // The shorter side sets the limit: an array of 3 elements gets the first 3 of 10 fields, and
    // an array of 20 keeps its last 10 elements as they were.
    size_t n = std::min(items.size(), f.size());
    for (size_t i = 0; i < n; ++i) {
      switch (k) {
        case 0: items[i] = Value::string(f[i].name); break;
        case 1: items[i] = Value::string(std::string(1, f[i].type)); break;
        case 2: items[i] = Value::integer(f[i].len); break;
        default: items[i] = Value::integer(f[i].dec); break;
      }
    }
    filled = std::max(filled, n);
  }
  // With arguments the answer is the longest run filled: arrays of 3 and 5 elements on a table of
  // 10 fields give 5. Without arguments it is the plain field count.
  return Value::integer(static_cast<int64_t>(args.count() ? filled : f.size()));
}

// DBCREATE(cFile, aStruct, [cDriver], [lOpen], [cAlias])
XRT_FUNC(DBCREATE) {
  std::string name = textArg(args[0]);
  const Value& st = args[1];
  if (name.empty() || !st.isArray()) {
    argError(1001, "DBCREATE", args.toArray());
    return Value::logical(false);
  }
  DbfHeader h;
  for (const Value& row : st.items()) {
    const Value& r = row.deref();
    // A row needs at least four elements, with strings for name and type and a number for the
    // length. Decimals that are not a number count as 0 below.
    if (!r.isArray() || r.items().size() < 4 || !r.items()[0].isString() || !r.items()[1].isString() ||
        !r.items()[2].isNumber()) {
      argError(1001, "DBCREATE", args.toArray());
      return Value::logical(false);
    }
    FieldDesc f;
    f.name = textArg(r.items()[0]);
    std::string type = upper(textArg(r.items()[1]));
    f.type = type.empty() ? ' ' : type[0];
    int64_t len = r.items()[2].toInt();
    int64_t dec = r.items()[3].isNumber() ? r.items()[3].toInt() : 0;
    // Values out of range are replaced before the cast, because a length of -1 would otherwise
    // wrap to a huge unsigned number. A length of 70000 becomes 0, and decimals of -1 or 300
    // become 255, and checkFields sees those values.
    f.len = len < 0 || len > 65535 ? 0 : static_cast<uint32_t>(len);
    f.dec = dec < 0 || dec > 255 ? 255 : static_cast<uint32_t>(dec);
    h.fields.push_back(std::move(f));
  }
  // DBFCDX tables keep their memos in FPT files.
  std::string driver = upper(textArg(args[2]));
  const char* rdd = driver.empty() ? areas().cDefaultRdd : driverNamed(driver);
  // The memo kind has to be in the header before create, which takes the header over by move.
  if (rdd && std::string(rdd) == "DBFCDX") h.fptMemo = true;
  std::string problem = checkFields(h.fields);
  // The resolved path serves the error object, the creation and the later open, so all three name
  // the same file.
  std::string path = newDataPath(name, ".dbf");
  if (!problem.empty()) {
    // Built by hand because dbfError has no parameter for a description, and the text has to carry
    // the problem found.
    ErrorInfo e;
    e.subSystem = rdd ? rdd : "DBFNTX";
    e.genCode = EG_CREATE;
    e.subCode = EDBF_CREATE;
    e.description = "Create error: " + problem;
    e.filename = path;
    e.canDefault = true;
    raise(e);
    return Value::logical(false);
  }
  if (!DbfTable::create(path, std::move(h))) {
    // errno is read right after the failed create, before the error handling can run code that
    // changes it.
    dbfError(EG_CREATE, EDBF_CREATE, path, errno);
    return Value::logical(false);
  }
  if (isTrue(args[3])) {
    // The order is that of DBUSEAREA: new area, driver, file, alias, shared, read only. The last
    // two stay NIL.
    Value a[6] = {Value::logical(true), args[2], Value::string(path), args[4], Value(), Value()};
    Args pass(a, 6);
    call(intern("DBUSEAREA"), pass);
  }
  return Value::logical(true);
}

// FIELDBLOCK(cField): a block that reads the field of the selected area
// with no argument and assigns it with one.
XRT_FUNC(FIELDBLOCK) {
  if (!args[0].isString()) return Value();
  WorkArea* a = usedArea();
  if (!a || a->fieldIndex(textArg(args[0])) < 0) return Value();
  Symbol* sym = intern(upper(textArg(args[0])));
  // The block keeps only the symbol and looks up the area and the field at each evaluation. It
  // therefore follows the selected area, and the field may stand at another position there.
  return nativeBlock([sym](Args& b) -> Value {
    WorkArea* w = currentArea();
    int i = w ? w->fieldIndex(sym) : -1;
    // noFieldError does not return, so w is not null and i is valid from here on.
    if (i < 0) noFieldError(sym->name);
    // The argument count decides, not the value: a NIL passed explicitly is an assignment.
    if (b.count() > 0) {
      w->putField(i, b[0]);
      return b[0];
    }
    return w->getField(i);
  });
}

// FIELDWBLOCK(cField, nArea): the same for the field of a given area.
XRT_FUNC(FIELDWBLOCK) {
  if (!args[0].isString() || !args[1].isNumber()) return Value();
  // The area number is fixed when the block is made, so selecting another area later does not
  // change what the block reads.
  uint16_t n = areaOfArg(args[1]);
  WorkArea* a = areaAt(n);
  if (!a || a->fieldIndex(textArg(args[0])) < 0) return Value();
  Symbol* sym = intern(upper(textArg(args[0])));
  return nativeBlock([sym, n](Args& b) -> Value {
    // The area is looked up again each time, since its table may have been closed or replaced
    // after the block was made.
    WorkArea* w = areaAt(n);
    int i = w ? w->fieldIndex(sym) : -1;
    if (i < 0) noFieldError(sym->name);
    if (b.count() > 0) {
      w->putField(i, b[0]);
      return b[0];
    }
    return w->getField(i);
  });
}

XRT_FUNC(HEADER) {
  WorkArea* a = usedArea();
  return Value::integer(a ? a->table().header().headerLen : 0);
}

XRT_FUNC(RECSIZE) {
  WorkArea* a = usedArea();
  return Value::integer(a ? a->table().header().recordLen : 0);
}

XRT_FUNC(LUPDATE) {
  WorkArea* a = usedArea();
  // Without a table the answer is the date of day number 0.
  if (!a) return Value::date(0);
  const DbfHeader& h = a->table().header();
  return Value::date(fmt::dayFromYmd(h.year, h.month, h.day));
}

XRT_FUNC(DBF) {
  WorkArea* a = usedArea();
  return Value::string(a ? a->alias() : std::string());
}

}  // namespace xrt::rdd
