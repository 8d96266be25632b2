#include "database/disk_lookup.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "database/records.h"

namespace qb {
namespace {

DiskRecord Named(const char* name) {
  DiskRecord record;
  record.disk_name = name;
  return record;
}

std::string Padded(const char* name) { return PadRight(name, kDiskNameWidth); }

// The lowest slot of a name in use (names may repeat), the lowest free slot of either marker,
// and both kept in step as slots are written.
TEST(DiskLookupTest, FindsWhatTheScansOfTheTableFind) {
  Database db;
  for (const char* name : {"A", kNeverUsedMarker, "B", "A", kDeletedMarker}) {
    db.disks.push_back(Named(name));
  }
  db.slot_count = 5;
  DiskLookup lookup(db);
  EXPECT_EQ(lookup.InUse(Padded("A")), 1);
  EXPECT_EQ(lookup.InUse(Padded("B")), 3);
  EXPECT_EQ(lookup.InUse(Padded("C")), 0);
  EXPECT_EQ(lookup.InUse(Padded(kNeverUsedMarker)), 0);
  EXPECT_EQ(lookup.FirstFree(), 2);

  lookup.Written(2, Named(kNeverUsedMarker), Named("C"));
  EXPECT_EQ(lookup.InUse(Padded("C")), 2);
  EXPECT_EQ(lookup.FirstFree(), 5);
  lookup.Written(1, Named("A"), Named(kDeletedMarker));
  EXPECT_EQ(lookup.InUse(Padded("A")), 4);
  EXPECT_EQ(lookup.FirstFree(), 1);
  lookup.Written(4, Named("A"), Named("A"));  // an update in place
  EXPECT_EQ(lookup.InUse(Padded("A")), 4);
  lookup.Written(1, Named(kDeletedMarker), Named("D"));
  lookup.Written(5, Named(kDeletedMarker), Named("E"));
  EXPECT_EQ(lookup.FirstFree(), 0);
}

}  // namespace
}  // namespace qb
