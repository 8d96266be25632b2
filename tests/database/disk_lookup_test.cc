#include "database/disk_lookup.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "database/records.h"

namespace qb {
namespace {

std::string Padded(const char* name) {
  return PadRight(name, kDiskNameWidth);
}

class DiskLookupTest : public ::testing::Test {
 protected:
  DiskLookupTest() {
    for (const char* name : {"A", kNeverUsedMarker, "B", "A", kDeletedMarker}) {
      DiskRecord record;
      record.disk_name = name;
      db.disks.push_back(record);
    }
    db.slot_count = 5;
  }
  // The slot written in the table, then the lookup told.
  void Write(DiskLookup& lookup, int slot, const char* name) {
    const DiskRecord before = db.disk(slot);
    db.disk(slot).disk_name = name;
    lookup.Written(slot, before, db.disk(slot));
  }
  Database db;
};

// The lowest slot of a name in use (names may repeat), the lowest free slot of either marker,
// and both kept in step as slots are written, however often.
TEST_F(DiskLookupTest, FindsWhatTheScansOfTheTableFind) {
  DiskLookup lookup(db);
  EXPECT_EQ(lookup.InUse(Padded("A")), 1);
  EXPECT_EQ(lookup.InUse(Padded("B")), 3);
  EXPECT_EQ(lookup.InUse(Padded("C")), 0);
  EXPECT_EQ(lookup.InUse(Padded(kNeverUsedMarker)), 0);
  EXPECT_EQ(lookup.FirstFree(), 2);

  Write(lookup, 2, "C");
  EXPECT_EQ(lookup.InUse(Padded("C")), 2);
  EXPECT_EQ(lookup.FirstFree(), 5);
  Write(lookup, 1, kDeletedMarker);
  EXPECT_EQ(lookup.InUse(Padded("A")), 4);
  EXPECT_EQ(lookup.FirstFree(), 1);
  for (int i = 0; i < 1000; ++i) Write(lookup, 4, i % 2 ? "A" : "Z");  // updates in place
  EXPECT_EQ(lookup.InUse(Padded("A")), 4);
  EXPECT_EQ(lookup.InUse(Padded("Z")), 0);
  Write(lookup, 1, "D");
  Write(lookup, 5, "E");
  EXPECT_EQ(lookup.FirstFree(), 0);
  EXPECT_EQ(lookup.InUse(Padded("E")), 5);
}

}  // namespace
}  // namespace qb
