#include "database/sort_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "base/text.h"

namespace qb {
namespace {

std::vector<FileRecord> Files(std::initializer_list<const char*> names) {
  std::vector<FileRecord> records;
  for (const char* name : names) {
    FileRecord r;
    r.file_name = PadRight(name, kFileNameWidth);
    records.push_back(r);
  }
  return records;
}

std::vector<std::string> Names(const std::vector<FileRecord>& records) {
  std::vector<std::string> names;
  for (const FileRecord& r : records) names.emplace_back(TrimRight(r.file_name));
  return names;
}

TEST(SortRecords, FileNamesInByteOrderOfThePaddedName) {
  auto records = Files({"B.TXT", "AB.TXT", "C.TXT", "A.TXT", "a.txt", "_X"});
  SortRecords(records);
  EXPECT_EQ(Names(records),
            (std::vector<std::string>{"A.TXT", "AB.TXT", "B.TXT", "C.TXT", "_X", "a.txt"}));
}

TEST(SortRecords, SortsAnyInputLikeAReferenceSort) {
  std::mt19937 random(7);
  for (int n : {0, 1, 2, 3, 10, 100, 1000}) {
    std::vector<FileRecord> records;
    for (int i = 0; i < n; ++i) {
      FileRecord r;
      r.file_name = PadRight(std::to_string(random() % (n / 2 + 1)), kFileNameWidth);
      records.push_back(r);
    }
    std::vector<std::string> expected = Names(records);
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
      return PadRight(a, 12) < PadRight(b, 12);
    });
    SortRecords(records);
    EXPECT_EQ(Names(records), expected) << n;
  }
}

TEST(SortRecords, EqualKeysEndWhereTheQuicksortLeavesThem) {
  // Equal names told apart by date: the order below follows the procedure step by step
  // (the 4th element is the pivot; one swap, of the 1st and the 3rd).
  auto records = Files({"X", "X", "A", "X"});
  for (int i = 0; i < 4; ++i) records[i].file_date = static_cast<int16_t>(i + 1);
  SortRecords(records);
  std::vector<int> dates;
  for (const FileRecord& r : records) dates.push_back(r.file_date);
  EXPECT_EQ(Names(records), (std::vector<std::string>{"A", "X", "X", "X"}));
  EXPECT_EQ(dates, (std::vector<int>{3, 2, 1, 4}));
}

// The procedure step by step (SortRecordsBy) over `keys`; the element each position ends with.
std::vector<int> LiteralOrder(const std::vector<int>& keys) {
  std::vector<int> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  SortRecordsBy(
      static_cast<int>(keys.size()), [&](int k) { return keys[order[k - 1]]; },
      [&](int a, int b) { std::swap(order[a - 1], order[b - 1]); });
  return order;
}

// Runs of every shape the fast paths must get right: in order and reversed (the procedure's
// worst case), all equal, few distinct keys, random, organ-pipe, with repeats and without.
std::vector<std::vector<int>> KeyRuns() {
  std::mt19937 random(11);
  std::vector<std::vector<int>> runs = {{}, {5}, {2, 2}, {1, 2}, {2, 1}, {3, 1, 3, 1, 3}};
  for (int n : {7, 64, 500, 1200}) {
    std::vector<int> ascending(n), repeats(n), few(n), unique(n), pipe(n), equal(n, 4);
    for (int i = 0; i < n; ++i) {
      ascending[i] = i;
      repeats[i] = i / 3;
      few[i] = static_cast<int>(random() % 3);
      pipe[i] = std::min(i, n - i);
    }
    std::iota(unique.begin(), unique.end(), 0);
    std::shuffle(unique.begin(), unique.end(), random);
    std::vector<int> shuffled_repeats = repeats;
    std::shuffle(shuffled_repeats.begin(), shuffled_repeats.end(), random);
    std::vector<int> descending_repeats(repeats.rbegin(), repeats.rend());
    std::vector<int> descending(ascending.rbegin(), ascending.rend());
    for (auto* run : {&ascending, &descending, &repeats, &descending_repeats, &few, &unique,
                      &shuffled_repeats, &pipe, &equal}) {
      runs.push_back(*run);
    }
  }
  return runs;
}

TEST(SortRecords, FastSortsLeaveEveryRecordWhereTheProcedureDoes) {
  for (const std::vector<int>& keys : KeyRuns()) {
    const std::vector<int> expected = LiteralOrder(keys);
    // File records keyed by name, each told apart by its date.
    std::vector<FileRecord> files(keys.size());
    for (size_t e = 0; e < keys.size(); ++e) {
      files[e].file_name = PadRight("N" + std::to_string(100000 + keys[e]), kFileNameWidth);
      files[e].file_date = static_cast<int16_t>(e);
    }
    SortRecords(std::span<FileRecord>(files));
    // Disk records keyed by free space (all below 10,000, so the text order is the numeric
    // one), each told apart by its name.
    std::vector<DiskRecord> disks(keys.size());
    for (size_t e = 0; e < keys.size(); ++e) {
      disks[e].disk_name = PadRight(std::to_string(e), kDiskNameWidth);
      disks[e].free_space = static_cast<int16_t>(keys[e]);
    }
    SortRecords(std::span<DiskRecord>(disks), SortKey::kSpace);
    std::vector<int> by_name(keys.size()), by_space(keys.size());
    for (size_t p = 0; p < keys.size(); ++p) {
      by_name[p] = files[p].file_date;
      by_space[p] = std::stoi(std::string(TrimRight(disks[p].disk_name)));
    }
    ASSERT_EQ(by_name, expected) << keys.size() << " keys";
    ASSERT_EQ(by_space, expected) << keys.size() << " keys";
  }
}

Database DisksWithSpace(std::initializer_list<int16_t> spaces) {
  Database db;
  int16_t slot = 0;
  for (int16_t space : spaces) {
    DiskRecord disk;
    disk.disk_name = PadRight("D" + std::to_string(slot), kDiskNameWidth);
    disk.free_space = space;
    db.disks.push_back(disk);
    db.in_use_order.push_back(++slot);
  }
  db.disks_in_use_count = slot;
  db.slot_count = slot;
  return db;
}

TEST(SortRecords, FreeSpaceSortsAsText) {
  EXPECT_EQ(SpaceSortKey(360), "     360");
  EXPECT_EQ(SpaceSortKey(-1), "      -1");
  Database db = DisksWithSpace({12, 3, -1, 150});
  SortRecords(db, SortKey::kSpace);
  std::vector<int> order;
  for (const DiskRecord& d : db.disks) order.push_back(d.free_space);
  EXPECT_EQ(order, (std::vector<int>{3, -1, 12, 150}));
}

TEST(SortRecords, DiskNamesInByteOrderAndOnlyDisksInUseMove) {
  Database db = DisksWithSpace({1, 2, 3});
  db.disks[0].disk_name = PadRight("DISK2", 11);
  db.disks[1].disk_name = kDeletedMarker;  // a free slot between them stays put
  db.disks[2].disk_name = PadRight("DISK10", 11);
  db.in_use_order = {1, 3};
  db.disks_in_use_count = 2;
  SortRecords(db, SortKey::kName);
  EXPECT_EQ(db.disks[0].disk_name, PadRight("DISK10", 11));
  EXPECT_EQ(db.disks[1].disk_name, kDeletedMarker);
  EXPECT_EQ(db.disks[2].disk_name, PadRight("DISK2", 11));
}

}  // namespace
}  // namespace qb
