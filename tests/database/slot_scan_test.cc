/*
 * Holds the grouped slot scan to a plain loop that applies the same rule to one slot after
 * another. A comparison runs both over one table of disk records, with the same data start and
 * file length, and then matches verdict, count in use, record total and slot order. One test moves
 * a single odd record through every slot and another draws whole tables from limit values. The
 * last fills a table of the largest size and works out its expected results directly.
 */
#include "database/slot_scan.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "database/database_layout.h"

namespace qb {
namespace {

// The rule slot by slot, as the scan must apply it.
SlotScan ScanOneByOne(const std::vector<DiskRecord>& slots, int64_t data_start, int64_t length,
                      std::vector<int16_t>& order) {
  // The early return below hands this back with fits untouched, so the rule relies on a new
  // SlotScan starting as not fitting, with zero counts.
  SlotScan scan;
  for (size_t k = 0; k < slots.size(); ++k) {
    if (slots[k].IsFree()) continue;
    if (!DiskFitsCurrentLayout(slots[k], data_start, length)) return scan;
    // Slot numbers count from 1 and are packed without gaps: with slot 2 of 3 free, order begins
    // 1, 3 and in_use is 2.
    order[scan.in_use++] = static_cast<int16_t>(k + 1);
    scan.total_file_records += slots[k].file_record_count;
  }
  scan.fits = true;
  return scan;
}

void ExpectSameAsOneByOne(const std::vector<DiskRecord>& slots, int64_t length,
                          const std::string& what) {
  const int64_t data_start = DataAreaPosition(static_cast<int>(slots.size()));
  std::vector<int16_t> expected_order(slots.size());
  std::vector<int16_t> order(slots.size());
  const SlotScan expected = ScanOneByOne(slots, data_start, length, expected_order);
  const SlotScan scan =
      ScanSlots(slots.data(), static_cast<int>(slots.size()), data_start, length, order.data());
  ASSERT_EQ(scan.fits, expected.fits) << what;
  // On a misfit the loop stops at the first bad slot, while a grouped scan may stop elsewhere, so
  // counts and order are not compared.
  if (!scan.fits) return;
  ASSERT_EQ(scan.in_use, expected.in_use) << what;
  EXPECT_EQ(scan.total_file_records, expected.total_file_records) << what;
  // Entries past in_use are cut off, so whatever a scan leaves there does not matter.
  order.resize(scan.in_use);
  expected_order.resize(scan.in_use);
  EXPECT_EQ(order, expected_order) << what;
}

DiskRecord Disk(int32_t files, int16_t directories, int32_t position) {
  DiskRecord disk;
  disk.disk_name = "GAMES 1    ";
  disk.file_record_count = files;
  disk.directory_count = directories;
  disk.data_position = position;
  return disk;
}

// Slots taken eight at a time must agree with the rule for every slot, wherever in a group (or
// in the last slots, which are taken one by one) an unusual one stands.
TEST(ScanSlots, AgreesWithTheRuleWhereverAnUnusualSlotStands) {
  // Two full groups of eight and five slots left over.
  constexpr int kSlots = 21;
  const int64_t data_start = DataAreaPosition(kSlots);
  const int64_t length = data_start + 99'999;  // the data area ends at position length
  // Here end is the first position after the block, at 20 bytes a file record and 4 a directory.
  // With 7 files, 2 directories and end = length + 1, the block takes 148 bytes, from length - 147
  // up to length itself.
  const auto end_at = [&](int32_t files, int16_t dirs, int64_t end) {
    return Disk(files, dirs, static_cast<int32_t>(end - 20 * files - 4 * dirs));
  };
  DiskRecord free_never;
  DiskRecord free_deleted;
  free_deleted.disk_name = kDeletedMarker;
  DiskRecord almost_marker = Disk(-5, -5, -5);  // not a marker: its fields count
  almost_marker.disk_name = "??????????X";
  DiskRecord almost_deleted = Disk(3, 1, static_cast<int32_t>(data_start));
  almost_deleted.disk_name = "nullnullnuX";
  // The wrapping count gives 214748365 * 20 = 4294967300, which is 4 in 32 bits: a size kept that
  // narrow would look like a tiny block that fits.
  const struct {
    const char* what;
    DiskRecord slot;
  } unusual[] = {
      {"never used", free_never},
      {"deleted", free_deleted},
      {"a name that almost is the never-used marker", almost_marker},
      {"a name that almost is the deleted marker", almost_deleted},
      {"empty disk anywhere", Disk(0, 0, -1)},
      {"empty disk, negative directories", Disk(0, -1, 0)},
      {"negative count", Disk(-1, 1, static_cast<int32_t>(data_start))},
      {"files but no directory", Disk(1, 0, static_cast<int32_t>(data_start))},
      {"block before the data area", Disk(1, 1, static_cast<int32_t>(data_start - 1))},
      {"block at the data area", Disk(1, 1, static_cast<int32_t>(data_start))},
      {"ends at the file's end", end_at(7, 2, length + 1)},
      {"ends one past it", end_at(7, 2, length + 2)},
      {"position past the end", Disk(1, 1, static_cast<int32_t>(length + 1))},
      {"largest position", Disk(1, 1, INT32_MAX)},
      {"negative position", Disk(1, 1, INT32_MIN)},
      {"count whose size wraps 32 bits", Disk(214748365, 1, static_cast<int32_t>(data_start))},
      {"largest count", Disk(INT32_MAX, 1, static_cast<int32_t>(data_start))},
      {"largest directories", Disk(1, INT16_MAX, static_cast<int32_t>(data_start))},
  };
  for (const auto& u : unusual) {
    for (int at = 0; at < kSlots; ++at) {
      // The other slots all share one 44-byte block. The rule looks at a single record at a time,
      // so overlaps do not count against them.
      std::vector<DiskRecord> slots(kSlots, Disk(2, 1, static_cast<int32_t>(data_start)));
      slots[at] = u.slot;
      ExpectSameAsOneByOne(slots, length, std::string(u.what) + " in slot " + std::to_string(at));
    }
  }
}

// Mixed tables against files of every size, above and below what 32-bit sums can hold: blocks
// that end exactly at the end, one byte past it, counts and positions at their limits.
TEST(ScanSlots, AgreesWithTheRuleOnRandomTables) {
  std::mt19937 random(20261220);
  // Repeating a value raises its odds: of the seven choices for dirs below, two are 1.
  const auto pick = [&](auto... values) {
    const int64_t choices[] = {static_cast<int64_t>(values)...};
    return choices[random() % sizeof...(values)];
  };
  const int64_t lengths[] = {2'000,           1'000'000,       (1LL << 30) - 1, 1LL << 30,
                             (1LL << 30) + 1, (1LL << 31) + 5, 1LL << 40};
  for (int round = 0; round < 4000; ++round) {
    const int count = 1 + static_cast<int>(random() % 40);
    const int64_t data_start = DataAreaPosition(count);
    const int64_t length = lengths[round % std::size(lengths)];
    std::vector<DiskRecord> slots(count);
    for (DiskRecord& slot : slots) {
      const auto files = static_cast<int32_t>(
          pick(0, 1, 2, 1000, -1, 214748365, INT32_MAX, INT32_MIN, (length - data_start) / 20));
      const auto dirs = static_cast<int16_t>(pick(1, 1, 3, 0, -1, INT16_MAX, INT16_MIN));
      const int64_t end = length + 1 + pick(0, 0, 1, -1, -100'000);
      // For the largest lengths some of these values wrap in the cast. That only makes another odd
      // position, as both scans get the same finished table.
      const auto position = static_cast<int32_t>(pick(data_start, data_start, data_start - 1,
                                                      end - 20LL * files - 4 * dirs, 0, -1,
                                                      INT32_MAX, INT32_MIN, length));
      slot = Disk(files, dirs, position);
      const int64_t name = pick(0, 0, 0, 0, 0, 0, 1, 2);
      if (name == 1) slot.disk_name = kNeverUsedMarker;
      if (name == 2) slot.disk_name = kDeletedMarker;
    }
    ExpectSameAsOneByOne(slots, length, "round " + std::to_string(round));
    // A failed ASSERT leaves only the helper, so the loop has to stop itself at the first bad
    // round.
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(ScanSlots, AFullTableInUse) {
  constexpr int kSlots = kMaxSlotCount;
  const int64_t data_start = DataAreaPosition(kSlots);
  std::vector<DiskRecord> slots(kSlots);
  for (int k = 0; k < kSlots; ++k) {
    slots[k] = Disk(k % 50, 1, static_cast<int32_t>(data_start + 24 * k));
  }
  // The last slot still has its counts, so a scan that missed the marker would show in both in_use
  // and the total.
  slots[kSlots - 1].disk_name = kDeletedMarker;
  std::vector<int16_t> order(kSlots);
  const SlotScan scan =
      ScanSlots(slots.data(), kSlots, data_start, data_start + 40'000'000, order.data());
  ASSERT_TRUE(scan.fits);
  EXPECT_EQ(scan.in_use, kSlots - 1);
  EXPECT_EQ(order[0], 1);
  EXPECT_EQ(order[kSlots - 2], kSlots - 1);
  int64_t total = 0;
  for (int k = 0; k < kSlots - 1; ++k) total += k % 50;
  EXPECT_EQ(scan.total_file_records, total);
}

}  // namespace
}  // namespace qb
