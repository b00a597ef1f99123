/*
 * Serves the pages of a CDX file from a cache and keeps its free list and tag directory. The
 * directory is itself a tree, with its header at offset 0, whose keys are padded tag names and
 * whose record numbers are tag header offsets. Changes go into cached pages marked dirty until
 * flush() writes them; end() raises the version in page 0, by which checkVersion() in another
 * process notices that its cache is stale. A pointer from page() or writable() may die at the next
 * page request, because a full cache is emptied.
 */
#include "cdx_bag.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cdx_tree.hpp"
#include "ntx_format.hpp"

namespace xrt::rdd {
namespace {

// Pages kept in memory beyond which the cache is written and emptied.
constexpr size_t kCacheLimit = 16384;
constexpr size_t kFreeField = 4, kVersionField = 8;

// Directory keys have a fixed width, so longer names are cut and shorter ones filled up before an
// insert or remove.
std::string paddedName(const std::string& name) {
  std::string k = name.substr(0, kCdxTagName);
  k.resize(kCdxTagName, static_cast<char>(kCdxFill));
  return k;
}

}  // namespace

std::shared_ptr<CdxBag> CdxBag::open(const std::string& path, bool shared, bool readOnly, Fault& fault) {
  std::shared_ptr<CdxBag> b(new CdxBag);
  b->path_ = path;
  b->shared_ = shared;
  fault = Fault::None;
  if (!b->file_.open(path, readOnly)) {
    fault = errno == ENOENT ? Fault::NotFound : Fault::Denied;
    return nullptr;
  }
  // The lock is exclusive unless the bag is shared, so shared openers can coexist while an
  // exclusive one keeps others out.
  if (!b->file_.lock(lockpos::kOpenMode, 1, !shared)) {
    fault = Fault::Denied;
    errno = EACCES;
    return nullptr;
  }
  uint64_t size = b->file_.size();
  // A partial page at the end is not counted: three pages and 100 bytes count as three pages.
  b->fileEnd_ = size - size % kCdxPage;
  unsigned char head[kCdxHeaderSize];
  CdxHeader h;
  // The smallest bag is the directory's header plus one root page. The key size must match because
  // directory() always uses kCdxTagName.
  if (b->fileEnd_ < kCdxHeaderSize + kCdxPage || !b->file_.readAt(0, head, kCdxHeaderSize) ||
      !parseCdxHeader(head, b->fileEnd_, h) || h.keySize != kCdxTagName) {
    fault = Fault::Corrupt;
    return nullptr;
  }
  b->version_ = h.version;
  return b;
}

std::shared_ptr<CdxBag> CdxBag::create(const std::string& path, bool shared) {
  std::shared_ptr<CdxBag> b(new CdxBag);
  b->path_ = path;
  b->shared_ = shared;
  if (!b->file_.create(path)) return nullptr;
  if (!b->file_.lock(lockpos::kOpenMode, 1, !shared)) return nullptr;
  b->fileEnd_ = 0;
  // In an empty file this yields offset 0, where directory() expects its header; the root page
  // comes right after it.
  uint32_t head = b->allocAtEnd(2);
  uint32_t root = b->allocAtEnd(1);
  CdxHeader h;
  h.root = root;
  h.keySize = kCdxTagName;
  h.options = kCdxCompact | kCdxCompound | kCdxStructure;
  unsigned char bytes[kCdxHeaderSize];
  writeCdxHeader(h, bytes);
  // The header spans two pages that are separate buffers in the cache, so it is copied in halves.
  std::memcpy(b->writable(head), bytes, kCdxPage);
  std::memcpy(b->writable(head + kCdxPage), bytes + kCdxPage, kCdxPage);
  CdxNode empty;
  empty.keySize = kCdxTagName;
  encodeNode(empty, true, b->writable(root));
  if (!b->flush()) return nullptr;
  return b;
}

CdxBag::~CdxBag() {
  if (file_.isOpen() && !file_.readOnly()) flush();
}

bool CdxBag::nodePointer(uint32_t off) const {
  // Widened to 64 bits so that an offset near the 32-bit limit cannot wrap around and pass.
  return off >= kCdxHeaderSize && off % kCdxPage == 0 && uint64_t{off} + kCdxPage <= fileEnd_;
}

const unsigned char* CdxBag::page(uint32_t off) {
  size_t n = off / kCdxPage;
  if (off % kCdxPage == 0 && n < pages_.size() && pages_[n]) return pages_[n]->data;
  if (off % kCdxPage || uint64_t{off} + kCdxPage > fileEnd_) throw IndexCorrupt();
  // Dirty pages are written before all are dropped; from here on, pointers handed out earlier are
  // invalid.
  if (cached_ >= kCacheLimit) {
    flush();
    forgetPages();
  }
  auto b = std::make_unique<Buf>();
  if (!file_.readAt(off, b->data, kCdxPage)) throw IndexCorrupt();
  if (pages_.size() <= n) pages_.resize(n + 1);
  pages_[n] = std::move(b);
  ++cached_;
  return pages_[n]->data;
}

unsigned char* CdxBag::writable(uint32_t off) {
  // Loads the page, or throws, so that the slot used next is filled.
  page(off);
  Buf& b = *pages_[off / kCdxPage];
  b.dirty = true;
  return b.data;
}

uint32_t CdxBag::allocAtEnd(uint32_t count) {
  uint32_t off = static_cast<uint32_t>(fileEnd_);
  for (uint32_t i = 0; i < count; ++i) {
    size_t n = fileEnd_ / kCdxPage;
    // Growing the vector moves only the owning pointers; page data already handed out stays where
    // it is.
    if (pages_.size() <= n) pages_.resize(n + 1);
    if (!pages_[n]) ++cached_;
    pages_[n] = std::make_unique<Buf>();
    std::memset(pages_[n]->data, 0, kCdxPage);
    pages_[n]->dirty = true;
    fileEnd_ += kCdxPage;
  }
  return off;
}

uint32_t CdxBag::allocPage() {
  uint32_t head = rd32(page(0) + kFreeField);
  if (nodePointer(head)) {
    // The first four bytes of a free page link to the next one. If A links to B, B becomes the
    // head and A is returned zeroed, so the link has to be read first.
    uint32_t next = rd32(page(head));
    // A damaged link ends the list rather than handing out a bad page.
    wr32(writable(0) + kFreeField, nodePointer(next) ? next : 0);
    std::memset(writable(head), 0, kCdxPage);
    return head;
  }
  return allocAtEnd(1);
}

void CdxBag::freePage(uint32_t off) {
  if (!nodePointer(off)) return;
  // Each page pointer is used before the next page is asked for: reading a
  // page may empty the cache.
  uint32_t head = rd32(page(0) + kFreeField);
  unsigned char* p = writable(off);
  std::memset(p, 0, kCdxPage);
  wr32(p, head);
  wr32(writable(0) + kFreeField, off);
}

void CdxBag::forgetPages() {
  pages_.clear();
  cached_ = 0;
  // Lets a cursor holding a decoded node see that the pages under it may have changed.
  ++generation_;
}

bool CdxBag::flush() {
  if (file_.readOnly()) return true;
  bool ok = true;
  for (size_t n = 0; n < pages_.size(); ++n) {
    Buf* b = pages_[n].get();
    if (!b || !b->dirty) continue;
    // The write stands left of && so that one failed page does not keep the later ones from being
    // written.
    ok = file_.writeAt(uint64_t{n} * kCdxPage, b->data, kCdxPage) && ok;
    b->dirty = false;
  }
  return ok;
}

CdxTree CdxBag::directory() { return CdxTree(*this, 0, kCdxTagName); }

std::vector<CdxBag::TagEntry> CdxBag::tags() {
  std::vector<TagEntry> out;
  CdxTree dir = directory();
  for (bool ok = dir.first(); ok; ok = dir.next()) {
    std::string name(reinterpret_cast<const char*>(dir.curKey()), kCdxTagName);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
    out.push_back({name, dir.curRec()});
  }
  // The directory is in name order; tags are listed in the order they were
  // made (a new header always goes to the end of the file).
  std::sort(out.begin(), out.end(), [](const TagEntry& a, const TagEntry& b) { return a.header < b.header; });
  return out;
}

CdxHeader CdxBag::tagHeader(uint32_t off) {
  if (!nodePointer(off) || uint64_t{off} + kCdxHeaderSize > fileEnd_) throw IndexCorrupt();
  unsigned char bytes[kCdxHeaderSize];
  // Each half is copied out before the next page is requested, since that request may empty the
  // cache.
  std::memcpy(bytes, page(off), kCdxPage);
  std::memcpy(bytes + kCdxPage, page(off + kCdxPage), kCdxPage);
  CdxHeader h;
  if (!parseCdxHeader(bytes, fileEnd_, h) || h.keyExpr.empty()) throw IndexCorrupt();
  return h;
}

uint32_t CdxBag::addTag(const std::string& name, CdxHeader h, const std::vector<NtxKeyRec>& keys) {
  dropTag(name);
  // Taken from the end even when free pages exist, because tags() derives the creation order from
  // header offsets.
  uint32_t at = allocAtEnd(2);  // the build sets the root
  h.root = 0;
  h.freeList = 0;
  // Of the caller's options only the unique flag survives; the FOR flag follows from whether there
  // is a FOR expression.
  h.options = static_cast<uint8_t>((h.options & kCdxUnique) | kCdxCompact | kCdxCompound |
                                   (h.forExpr.empty() ? 0 : kCdxForClause));
  unsigned char bytes[kCdxHeaderSize];
  writeCdxHeader(h, bytes);
  std::memcpy(writable(at), bytes, kCdxPage);
  std::memcpy(writable(at + kCdxPage), bytes + kCdxPage, kCdxPage);
  CdxTree tree(*this, at, h.keySize);
  tree.build(keys);
  std::string key = paddedName(name);
  // Entered last, so the directory names the tag only once its tree is built.
  directory().insert(reinterpret_cast<const unsigned char*>(key.data()), at);
  return at;
}

bool CdxBag::dropTag(const std::string& name) {
  for (const TagEntry& t : tags()) {
    // Stored names are cut to kCdxTagName, so the name asked for is cut the same way before
    // comparing.
    if (t.name != name.substr(0, kCdxTagName)) continue;
    // The header is read while its pages are intact; they join the free list only after the tree
    // and the directory entry are gone.
    CdxHeader h = tagHeader(t.header);
    CdxTree(*this, t.header, h.keySize).freeAll();
    std::string key = paddedName(t.name);
    directory().remove(reinterpret_cast<const unsigned char*>(key.data()), t.header);
    freePage(t.header);
    freePage(t.header + kCdxPage);
    return true;
  }
  return false;
}

void CdxBag::checkVersion() {
  unsigned char v[4];
  uint64_t size = file_.size();
  // Read from the file itself: the cached page 0 could not show another process's change.
  if (!file_.readAt(kVersionField, v, 4)) throw IndexCorrupt();
  fileEnd_ = size - size % kCdxPage;
  if (rd32(v) != version_) {
    flush();
    forgetPages();
    version_ = rd32(v);
  }
}

void CdxBag::beginRead() {
  lock_.beginRead(file_, shared_, [this] { checkVersion(); });
}

void CdxBag::beginWrite() {
  lock_.beginWrite(file_, shared_, [this] { checkVersion(); });
}

void CdxBag::end() {
  lock_.end(file_, shared_, [this] {
    // version_ rises along with the stored counter, so this process does not take its own change
    // for a foreign one and drop its cache.
    wr32(writable(0) + kVersionField, ++version_);
    flush();
  });
}

}  // namespace xrt::rdd
