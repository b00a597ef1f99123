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
#include "field_text.hpp"
#include "key_sort.hpp"
#include "names.hpp"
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

// Byte maps of the /C and /D flags: upper case, and inverted.
struct KeyMaps {
  unsigned char upper[256], inverted[256], both[256];
  KeyMaps() {
    for (int c = 0; c < 256; ++c) {
      upper[c] = static_cast<unsigned char>(std::toupper(c));
      inverted[c] = static_cast<unsigned char>(~c);
      both[c] = static_cast<unsigned char>(~upper[c]);
    }
  }
};

// The sort key of a record: each key field's bytes in an order that byte
// order is value order, upper-cased for /C and inverted for /D.
void appendKey(WorkArea* a, const std::vector<SortKey>& keys, const KeyMaps& maps, const char* rec, char* out) {
  for (const SortKey& k : keys) {
    const FieldDesc& f = a->fields()[static_cast<size_t>(k.field)];
    uint32_t n = writeSortKey(f, rec, out);
    const unsigned char* map = k.caseless ? (k.descending ? maps.both : maps.upper) : k.descending ? maps.inverted : nullptr;
    if (map)
      for (uint32_t i = 0; i < n; ++i) out[i] = static_cast<char>(map[static_cast<unsigned char>(out[i])]);
    out += n;
  }
}

size_t keyWidth(WorkArea* a, const std::vector<SortKey>& keys) {
  size_t w = 0;
  for (const SortKey& k : keys) w += sortKeyWidth(a->fields()[static_cast<size_t>(k.field)]);
  return w;
}

// Appends the records of a's scope that pass bFor to d, ordered by the
// sort keys as written: "NAME", "NAME/D" (descending), "NAME/C" (ignoring
// case); records of equal keys keep their order. The records' bytes are
// taken during the scan and written in order; a destination of another
// layout (memo fields) is filled field by field.
void sortInto(WorkArea* a, WorkArea* d, const Value& specs, const Value& forBlock, const Value& whileBlock,
              const Value& next, const Value& record, bool rest) {
  std::vector<SortKey> keys = sortKeys(a, specs);
  const KeyMaps maps;
  size_t recLen = a->table().header().recordLen;
  size_t width = keyWidth(a, keys);
  std::vector<char> keyBytes, recBytes;
  size_t room = a->recCount();
  uint32_t n = 0;
  keyBytes.resize(room * width);
  recBytes.resize(room * recLen);
  eachRecordInScope(a, forBlock, whileBlock, next, record, rest, [&](const char* rec) {
    if (n == room) {  // a shared table grown since the count was taken
      room = room * 2 + 16;
      keyBytes.resize(room * width);
      recBytes.resize(room * recLen);
    }
    appendKey(a, keys, maps, rec, keyBytes.data() + size_t{n} * width);
    std::memcpy(recBytes.data() + size_t{n} * recLen, rec, recLen);
    ++n;
    return true;
  });
  std::vector<uint32_t> order = sortedOrder(keyBytes.data(), width, n);
  bool raw = sameLayout(*a, *d);
  FieldPlan plan(*d, d->fields(), {a});
  MemoFile* memo = d->table().memo();
  RecordBatch batch(d);
  for (uint32_t k = 0; k < n; ++k) {
    // The records are read in key order: fetch a few ahead.
    if (k + 8 < n) __builtin_prefetch(recBytes.data() + size_t{order[k + 8]} * recLen);
    char* rec = batch.next();
    if (!rec) return;
    const char* from = recBytes.data() + size_t{order[k]} * recLen;
    if (raw) std::memcpy(rec + 1, from + 1, recLen - 1);
    else plan.fill(rec, memo, {from});
  }
  batch.flush();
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
  FieldPlan plan(*d, d->fields(), {a});
  RecordBatch batch(d);
  Value keyBlock = args[1], forBlock = args[3];
  bool open = false;
  Value groupKey;
  std::vector<double> sums(summed.size());
  // The sums go into the group's record, the last one of the batch.
  auto finish = [&] {
    char* rec = batch.last();
    if (!open || !rec) return;
    for (size_t k = 0; k < summed.size(); ++k) {
      const FieldDesc& f = a->fields()[static_cast<size_t>(summed[k])];
      int at = d->fieldIndex(f.name);
      if (at < 0) continue;
      const FieldDesc& t = d->fields()[static_cast<size_t>(at)];
      std::string text;
      if (numberText(Value::number(sums[k], 10, static_cast<int>(f.dec)), t.len, t.dec, text))
        std::memcpy(rec + t.offset, text.data(), t.len);
    }
  };
  eachInScope(a, args[4], args[5], args[6], isTrue(args[7]), [&] {
    if (!passes(forBlock)) return true;
    Value key = evalBlock(keyBlock);
    if (!open || !ops::sameValue(key, groupKey, true)) {
      finish();
      char* rec = batch.next();
      if (!rec) return false;
      plan.fill(rec, d->table().memo(), {a->table().record()});
      groupKey = key;
      open = true;
      std::fill(sums.begin(), sums.end(), 0.0);
    }
    for (size_t k = 0; k < summed.size(); ++k) sums[k] += a->getField(summed[k]).asDouble();
    return true;
  });
  finish();
  if (!batch.flush()) return Value::logical(false);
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
  FieldPlan plan(*d, d->fields(), {a, b});
  RecordBatch batch(d);
  Value forBlock = args[3];
  AreaSwitch sw(a->number());
  for (a->goTop(); !a->eof && !batch.failed(); a->skip(1)) {
    for (b->goTop(); !b->eof; b->skip(1)) {
      if (!passes(forBlock)) continue;
      char* rec = batch.next();
      if (!rec) break;
      plan.fill(rec, d->table().memo(), {a->table().record(), b->table().record()});
    }
  }
  if (!batch.flush()) return Value::logical(false);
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
