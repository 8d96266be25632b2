#include "database/sort_records.h"

#include <gtest/gtest.h>

#include <algorithm>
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
