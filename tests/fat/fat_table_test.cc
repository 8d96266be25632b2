/*
 * Checks the packing of FAT entries and the walk along cluster chains, on tables built in memory.
 * Set lays down links, Get reads them back, and Follow collects a chain's clusters and says
 * whether it ended in a proper end mark. Damage must end the walk with the clusters found so far,
 * not with an endless loop.
 */
#include "platform/fat/fat_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace qb::fat {
namespace {

// A FAT12 of 9 sectors (1.44M): 2849 entries.
FatTable Fat12() {
  // 2849 entries of 12 bits need 4274 of these 4608 bytes. The 2848 passed below is the highest
  // cluster number, not the count of entries.
  std::vector<uint8_t> bytes(9 * 512, 0);
  bytes[0] = 0xF0, bytes[1] = 0xFF, bytes[2] = 0xFF;
  return FatTable(12, 2848, std::move(bytes));
}

TEST(FatTable, Fat12EntriesShareBytesWithoutDisturbingNeighbours) {
  FatTable fat = Fat12();
  // Entry 341 starts at byte 511: its two bytes lie in two sectors.
  fat.Set(340, 0xABC);
  // Byte 511 is shared: its low half is the A of 0xABC and its high half the 3 of 0x123, so it
  // holds 3A, and byte 512 holds 12.
  fat.Set(341, 0x123);
  fat.Set(342, 0xFFF);
  EXPECT_EQ(fat.Get(340), 0xABCu);
  EXPECT_EQ(fat.Get(341), 0x123u);
  EXPECT_EQ(fat.Get(342), 0xFFFu);
  fat.Set(341, 0);
  EXPECT_EQ(fat.Get(340), 0xABCu);
  EXPECT_EQ(fat.Get(342), 0xFFFu);
  // Sectors are named by their byte offset in the table, not by their number.
  EXPECT_EQ(fat.DirtySectors(512), (std::set<uint64_t>{0, 512}));
  // The reserved entries are never written.
  fat.Set(0, 0);
  fat.Set(1, 0);
  EXPECT_EQ(fat.Get(0), 0xFF0u);
  // Clusters 2 to 2848 make 2847; 340 and 342 are in use, and 341 was set back to 0.
  EXPECT_EQ(fat.CountFree(), 2847u - 2);
}

TEST(FatTable, FollowStopsAtEveryKindOfDamage) {
  const struct {
    const char* what;
    std::vector<std::pair<uint32_t, uint32_t>> links;  // cluster -> value
    uint32_t first;
    std::vector<uint32_t> clusters;
    bool intact;
  } cases[] = {
      {"end mark", {{3, 4}, {4, 0xFFF}}, 3, {3, 4}, true},
      {"any end value", {{3, 0xFF8}}, 3, {3}, true},
      {"self loop", {{3, 3}}, 3, {3}, false},
      {"longer cycle", {{3, 4}, {4, 5}, {5, 3}}, 3, {3, 4, 5}, false},
      {"free link", {{3, 0}}, 3, {3}, false},
      {"reserved link 1", {{3, 1}}, 3, {3}, false},
      {"bad cluster", {{3, 0xFF7}}, 3, {3}, false},
      {"past the last cluster", {{3, 2849}}, 3, {3}, false},
      {"reserved range", {{3, 0xFF0}}, 3, {3}, false},
      {"first cluster 0", {}, 0, {}, false},
      {"first cluster out of range", {}, 4000, {}, false},
  };
  for (const auto& c : cases) {
    // A new table for each case keeps one case's links out of the next.
    FatTable fat = Fat12();
    for (auto [cluster, value] : c.links) fat.Set(cluster, value);
    // The limit of 100 is longer than any chain here, so it is the link that stops the walk.
    const FatTable::Chain chain = fat.Follow(c.first, 100);
    EXPECT_EQ(chain.clusters, c.clusters) << c.what;
    EXPECT_EQ(chain.intact, c.intact) << c.what;
  }
}

TEST(FatTable, FollowHonoursItsLimitAndFat16) {
  std::vector<uint8_t> bytes(2 * 8097, 0);
  FatTable fat(16, 8096, std::move(bytes));
  // Links the whole volume into one chain, 2 to 8096, which is 8095 clusters.
  for (uint32_t c = 2; c < 8096; ++c) fat.Set(c, c + 1);
  fat.Set(8096, 0xFFFF);
  EXPECT_EQ(fat.Follow(2, 10).clusters.size(), 10u);
  const FatTable::Chain all = fat.Follow(2, 100000);
  EXPECT_EQ(all.clusters.size(), 8095u);
  EXPECT_TRUE(all.intact);
  // FFF7h marks a bad cluster in FAT16, so the same long chain no longer ends properly.
  fat.Set(8096, 0xFFF7);
  EXPECT_FALSE(fat.Follow(2, 100000).intact);
}

}  // namespace
}  // namespace qb::fat
