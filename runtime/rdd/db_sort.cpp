// Records rearranged into new tables: SORT, TOTAL, JOIN, and UPDATE of a
// table from another.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "db_output.hpp"
#include "db_support.hpp"
#include "db_transfer.hpp"
#include "dbf_fields.hpp"
#include "names.hpp"
#include "ntx_keys.hpp"
#include "xrt/ops.hpp"

namespace xrt::rdd {
namespace {

struct SortKey {
  int field;
  bool descending, caseless;
};

std::vector<SortKey> sortKeys(WorkArea* a, const Value& specs) {
  std::vector<SortKey> out;
  if (!specs.isArray()) return out;
  for (const Value& s : specs.items()) {
    if (!s.isString()) continue;
    std::string spec = upper(textArg(s));
    std::string name = spec.substr(0, spec.find('/'));
    std::string flags = spec.find('/') == std::string::npos ? "" : spec.substr(spec.find('/') + 1);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    int i = a->fieldIndex(name);
    if (i < 0) continue;
    out.push_back({i, flags.find('D') != std::string::npos, flags.find('C') != std::string::npos});
  }
  return out;
}

// The fields of dst from the current records of the sources, by name.
void fillFrom(WorkArea& dst, std::initializer_list<WorkArea*> sources) {
  for (size_t i = 0; i < dst.fields().size(); ++i) {
    const FieldDesc& f = dst.fields()[i];
    for (WorkArea* s : sources) {
      int from = s->fieldIndex(f.name);
      if (from < 0 || s->fields()[static_cast<size_t>(from)].type != f.type) continue;
      Value v = s->getField(from);
      std::string probe;
      if (f.type != 'N' || numberText(v, f.len, f.dec, probe)) dst.putField(static_cast<int>(i), v);
      break;
    }
  }
}

// The sort key of the current record: each key field in its index
// encoding (byte order is value order), upper-cased for /C and with its
// bytes inverted for /D, so that keys compare as byte strings.
void sortKey(WorkArea* a, const std::vector<SortKey>& keys, std::string& out) {
  out.clear();
  std::string part;
  for (const SortKey& k : keys) {
    const FieldDesc& f = a->fields()[static_cast<size_t>(k.field)];
    KeyShape shape{f.type == 'M' ? 'C' : f.type, static_cast<uint16_t>(f.type == 'M' ? 0 : f.len),
                   static_cast<uint16_t>(f.dec)};
    if (!encodeKey(a->getField(k.field), shape, part)) part.assign(shape.size, ' ');
    for (char& c : part) {
      if (k.caseless) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (k.descending) c = static_cast<char>(~static_cast<unsigned char>(c));
    }
    out += part;
  }
}

// Copies the records of a's scope that pass bFor into d, ordered by the
// sort keys as written: "NAME", "NAME/D" (descending), "NAME/C" (ignoring case).
// Tables of one layout without memos copy their records' bytes.
void sortInto(WorkArea* a, WorkArea* d, const Value& specs, const Value& forBlock, const Value& whileBlock,
              const Value& next, const Value& record, bool rest) {
  std::vector<SortKey> keys = sortKeys(a, specs);
  bool raw = sameLayout(*a, *d);
  size_t recLen = a->table().header().recordLen;
  struct Row {
    std::string key;
    uint32_t rec;
    size_t at;  // of its bytes in `bytes` (raw copies)
  };
  std::vector<Row> rows;
  std::string bytes;
  eachInScope(a, whileBlock, next, record, rest, [&] {
    if (!passes(forBlock)) return true;
    Row r{{}, a->recNo(), bytes.size()};
    sortKey(a, keys, r.key);
    if (raw) bytes.append(a->table().record(), recLen);
    rows.push_back(std::move(r));
    return true;
  });
  std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return x.key < y.key; });
  uint32_t keep = a->recNo();
  AreaSwitch sw(a->number());
  for (const Row& r : rows) {
    if (raw) {
      d->append();
      if (areas().lNetErr) break;
      std::memcpy(d->table().edit() + 1, bytes.data() + r.at + 1, recLen - 1);
      continue;
    }
    a->goTo(r.rec);
    d->append();
    fillFrom(*d, {a});
  }
  a->goTo(keep);
}

}  // namespace

// __DBSORT(cFile, aFields, [bFor], [bWhile], [nNext], [nRecord], [lRest])
XRT_FUNC(__DBSORT) {
  WorkArea* a = needArea("__DBSORT");
  if (!a) return Value::logical(false);
  TableOutput out;
  if (!out.create(textArg(args[0]), a->fields())) return Value::logical(false);
  sortInto(a, areaAt(out.area()), args[1], args[2], args[3], args[4], args[5], isTrue(args[6]));
  return Value::logical(out.finish());
}

// __DBARRANGE(nToArea, aStruct, [bFor], [bWhile], [nNext], [nRecord], [lRest], aFields):
// SORT into a table already open in another area.
XRT_FUNC(__DBARRANGE) {
  WorkArea* a = needArea("__DBARRANGE");
  WorkArea* d = areaAt(areaOfArg(args[0]));
  if (!a || !d || d == a) return Value::logical(false);
  sortInto(a, d, args[7], args[2], args[3], args[4], args[5], isTrue(args[6]));
  return Value::logical(true);
}

// __DBTOTAL(cFile, bKey, aFields, [bFor], [bWhile], [nNext], [nRecord], [lRest]):
// one record per run of equal keys, the listed numeric fields summed.
XRT_FUNC(__DBTOTAL) {
  WorkArea* a = needArea("__DBTOTAL");
  if (!a || !args[1].isBlock()) return Value::logical(false);
  std::vector<FieldDesc> fields;
  for (const FieldDesc& f : a->fields())
    if (f.type != 'M') fields.push_back(f);
  std::vector<int> summed;
  if (args[2].isArray())
    for (const Value& n : args[2].items()) {
      int i = n.isString() ? a->fieldIndex(textArg(n)) : -1;
      if (i >= 0 && a->fields()[static_cast<size_t>(i)].type == 'N') summed.push_back(i);
    }
  TableOutput out;
  if (!out.create(textArg(args[0]), fields)) return Value::logical(false);
  WorkArea* d = areaAt(out.area());
  Value keyBlock = args[1], forBlock = args[3];
  bool open = false;
  Value groupKey;
  std::vector<double> sums(summed.size());
  auto finish = [&] {
    if (!open) return;
    for (size_t k = 0; k < summed.size(); ++k) {
      const FieldDesc& f = a->fields()[static_cast<size_t>(summed[k])];
      int at = d->fieldIndex(f.name);
      Value v = Value::number(sums[k], 10, static_cast<int>(f.dec));
      std::string probe;
      if (at >= 0 && numberText(v, f.len, f.dec, probe)) d->putField(at, v);
    }
  };
  eachInScope(a, args[4], args[5], args[6], isTrue(args[7]), [&] {
    if (!passes(forBlock)) return true;
    Value key = evalBlock(keyBlock);
    if (!open || !ops::sameValue(key, groupKey, true)) {
      finish();
      d->append();
      fillFrom(*d, {a});
      groupKey = key;
      open = true;
      std::fill(sums.begin(), sums.end(), 0.0);
    }
    for (size_t k = 0; k < summed.size(); ++k) sums[k] += a->getField(summed[k]).asDouble();
    return true;
  });
  finish();
  return Value::logical(out.finish());
}

// __DBJOIN(cAlias, cFile, aFields, [bFor]): a record for each pair of
// records of the two tables that bFor accepts.
XRT_FUNC(__DBJOIN) {
  WorkArea* a = needArea("__DBJOIN");
  uint16_t otherNo = areaOfArg(args[0]);
  WorkArea* b = areaAt(otherNo);
  if (!a || !b) {
    if (a) noAliasError(upper(textArg(args[0])));
    return Value::logical(false);
  }
  std::vector<FieldDesc> fields;
  if (args[2].isArray() && !args[2].items().empty()) {
    for (const Value& n : args[2].items()) {
      std::string name = upper(textArg(n));
      WorkArea* from = a;
      size_t arrow = name.find("->");
      if (arrow != std::string::npos) {
        from = areaAt(areaOfAlias(name.substr(0, arrow)));
        name = name.substr(arrow + 2);
      }
      int i = from ? from->fieldIndex(name) : -1;
      if (i < 0 && from == a) {
        from = b;
        i = b->fieldIndex(name);
      }
      if (i >= 0) fields.push_back(from->fields()[static_cast<size_t>(i)]);
    }
  } else {
    fields = a->fields();
    for (const FieldDesc& f : b->fields())
      if (a->fieldIndex(f.name) < 0) fields.push_back(f);
  }
  TableOutput out;
  if (!out.create(textArg(args[1]), fields)) return Value::logical(false);
  WorkArea* d = areaAt(out.area());
  Value forBlock = args[3];
  AreaSwitch sw(a->number());
  for (a->goTop(); !a->eof; a->skip(1)) {
    for (b->goTop(); !b->eof; b->skip(1)) {
      if (!passes(forBlock)) continue;
      d->append();
      fillFrom(*d, {a, b});
    }
  }
  return Value::logical(out.finish());
}

// __DBUPDATE(cAlias, bKey, lRandom, bReplace): for each record of the other
// table, the record of this one with the same key gets bReplace. Both are
// in key order, or (RANDOM) this one is indexed on the key.
XRT_FUNC(__DBUPDATE) {
  WorkArea* a = needArea("__DBUPDATE");
  WorkArea* b = areaAt(areaOfArg(args[0]));
  if (!a || !b || !args[1].isBlock() || !args[3].isBlock()) return Value::logical(false);
  Value keyBlock = args[1], replace = args[3];
  bool random = isTrue(args[2]);
  AreaSwitch sw(a->number());
  a->goTop();
  for (b->goTop(); !b->eof; b->skip(1)) {
    Value key = b->evalHere(keyBlock);
    if (random) {
      if (!a->seek(key, false, false)) continue;
    } else {
      while (!a->eof && ops::compare(evalBlock(keyBlock), key, true) < 0) a->skip(1);
      if (a->eof) break;
      if (!ops::sameValue(evalBlock(keyBlock), key, true)) continue;
    }
    evalBlock(replace);
  }
  return Value::logical(true);
}

}  // namespace xrt::rdd
