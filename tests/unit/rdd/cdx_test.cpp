// CDX pages and trees where scripts cannot reach: leaf bit layouts for
// record numbers up to 2^32 - 1 and keys up to the longest, splits of such
// nodes, and the tree against a sorted model through inserts and removals
// with keys long enough for two entries an interior page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>

#include "../../../runtime/rdd/cdx_tag.hpp"

namespace {

namespace fs = std::filesystem;
using namespace xrt::rdd;

fs::path scratch(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("vx_cdx_unit_" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir / name;
}

// Sorted keys with shared prefixes and trailing blanks, as text keys have.
CdxNode sampleNode(uint16_t keySize, uint32_t maxRec, size_t count, std::mt19937& rng) {
  std::set<std::pair<std::string, uint32_t>> keys;
  while (keys.size() < count) {
    std::string k(keySize, ' ');
    size_t used = rng() % (keySize + 1u);
    for (size_t i = 0; i < used; ++i) k[i] = static_cast<char>(i < used / 2 ? 'a' : 'a' + rng() % 3);
    keys.insert({k, rng() % maxRec + 1});
  }
  CdxNode n;
  n.keySize = keySize;
  for (const auto& [k, r] : keys) n.insert(n.count(), reinterpret_cast<const unsigned char*>(k.data()), r, 0);
  n.recs.back() = maxRec;
  return n;
}

TEST(CdxFormat, LeavesSplitAndRoundTripForEveryWidth) {
  std::mt19937 rng(7);
  struct Case {
    uint16_t keySize;
    uint32_t maxRec;
  };
  for (Case c : {Case{1, 1000}, Case{4, 0xFFFFFFFFu}, Case{10, 255}, Case{20, 70000}, Case{64, 1u << 24},
                 Case{240, 0xFFFFFFFFu}, Case{240, 2}}) {
    CdxNode all = sampleNode(c.keySize, c.maxRec, 300, rng);
    std::vector<CdxNode> pieces = splitNode(all);
    size_t seen = 0;
    for (const CdxNode& p : pieces) {
      unsigned char page[kCdxPage];
      encodeNode(p, false, page);
      CdxNode back;
      ASSERT_TRUE(decodeNode(page, c.keySize, back)) << c.keySize << " " << c.maxRec;
      EXPECT_EQ(back.keys, p.keys);
      EXPECT_EQ(back.recs, p.recs);
      EXPECT_TRUE(back.leaf);
      seen += p.count();
    }
    EXPECT_EQ(seen, all.count());
  }
}

TEST(CdxFormat, DamagedLeavesAreRefused) {
  std::mt19937 rng(3);
  CdxNode n = sampleNode(12, 1000, 20, rng);
  unsigned char good[kCdxPage];
  encodeNode(n, true, good);
  struct Damage {
    size_t at;
    unsigned char value;
  };
  // Count beyond the page, no bytes for the counts, bits wider than the
  // bytes, an attribute that is no node's, a first key with duplicates.
  for (Damage d : {Damage{3, 0x7F}, Damage{23, 0}, Damage{20, 40}, Damage{0, 9}, Damage{24 + 2, 0xFF}}) {
    unsigned char page[kCdxPage];
    std::memcpy(page, good, kCdxPage);
    page[d.at] = d.value;
    CdxNode out;
    EXPECT_FALSE(decodeNode(page, 12, out)) << d.at;
  }
}

TEST(CdxTree, MatchesASortedModelThroughInsertsAndRemovals) {
  for (uint16_t keySize : {uint16_t{240}, uint16_t{6}}) {
    fs::path p = scratch("model" + std::to_string(keySize) + ".cdx");
    auto bag = CdxBag::create(p.string(), false);
    ASSERT_TRUE(bag);
    OrderDesc d;
    d.keySize = keySize;
    d.keyExpr = "K";
    d.tagName = "K";
    auto tag = CdxTag::create(bag, d, {});
    ASSERT_TRUE(tag);
    std::set<std::pair<std::string, uint32_t>> model;
    std::mt19937 rng(keySize);
    auto key = [&](uint32_t v) {
      std::string k = std::to_string(v % 97);
      k.resize(keySize, ' ');
      return k;
    };
    auto u = [](const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); };
    using Entries = std::vector<std::pair<std::string, uint32_t>>;
    auto check = [&](CdxTag& t) {
      Entries fwd, back;
      auto here = [&] { return std::make_pair(std::string(reinterpret_cast<const char*>(t.curKey()), keySize), t.curRec()); };
      for (bool ok = t.first(); ok; ok = t.next()) fwd.push_back(here());
      for (bool ok = t.last(); ok; ok = t.prev()) back.push_back(here());
      std::reverse(back.begin(), back.end());
      ASSERT_EQ(fwd, Entries(model.begin(), model.end()));
      ASSERT_EQ(back, fwd);
      std::string probe = key(rng());
      auto lo = model.lower_bound({probe, 0});
      ASSERT_EQ(t.seek(u(probe), keySize, false), lo != model.end());
      if (lo != model.end()) {
        ASSERT_EQ(t.curRec(), lo->second);
      }
    };
    for (int i = 0; i < 2500; ++i) {
      uint32_t v = rng();
      uint32_t rec = rng() % 0x7FFFFFFF + 1;
      if (rng() % 3 == 0 && !model.empty()) {
        auto it = model.begin();
        std::advance(it, rng() % model.size());
        ASSERT_TRUE(tag->remove(u(it->first), it->second));
        model.erase(it);
      } else {
        std::string k = key(v);
        tag->insert(u(k), rec);
        model.insert({k, rec});
      }
      if (i % 500 == 0) check(*tag);
    }
    check(*tag);
    // Everything out again: the tree shrinks back to an empty root.
    while (!model.empty()) {
      ASSERT_TRUE(tag->remove(u(model.begin()->first), model.begin()->second));
      model.erase(model.begin());
    }
    check(*tag);
    EXPECT_FALSE(tag->first());
    tag.reset();
    bag.reset();
    fs::remove(p);
  }
}

}  // namespace
