#include "report/blocks_in_parallel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/io_error.h"
#include "report/report_entries.h"
#include "report/report_fixture.h"
#include "report/screen_report.h"

namespace qb {
namespace {

using testing::NumberedDisks;

// Enough records for several threads to read them.
constexpr int kDisks = 300, kFiles = 500;

class BlocksInParallelTest : public testing::ReportFixture {};

TEST_F(BlocksInParallelTest, EntriesOfManyDisksStandInInUseOrder) {
  Open(NumberedDisks(kDisks, kFiles));
  const Database& database = session_.database;
  const EntryList list = BuildReportEntries(database, ReportType::kNamesAndComments);
  ASSERT_EQ(list.size, size_t{kDisks * kFiles});
  // One reader, disk after disk, as the oracle (type 3 carries each record's slot).
  BlockReader reader(database);
  size_t k = 0;
  for (const int16_t slot : database.in_use_order) {
    for (const BlockReader::Entry& entry : reader.Entries(slot)) {
      ASSERT_LT(k, list.size);
      const EntryText expected = FileEntryText(ReportType::kNamesAndComments,
                                               {.name = entry.name,
                                                .disk = database.disk(slot).disk_name.view(),
                                                .file_date = entry.file_date(),
                                                .slot = slot,
                                                .comment_position = entry.comment_position});
      ASSERT_EQ(list[k], expected) << k;
      ++k;
    }
  }
  EXPECT_EQ(k, list.size);

  // The screen report's list: every record once, in text order.
  const ScreenReport screen(database, ReportType::kNamesByDisk);
  ASSERT_EQ(screen.size(), size_t{kDisks * kFiles});
  std::vector<bool> seen(kDisks * kFiles + 1);
  std::string last;
  for (size_t i = 0; i < screen.size(); ++i) {
    const std::string line = screen.Line(i);
    ASSERT_LE(last, line) << i;
    const int number = std::atoi(line.substr(14, 6).c_str());  // F0001 ... in the name
    ASSERT_TRUE(number >= 1 && number <= kDisks * kFiles && !seen[number]) << line;
    seen[number] = true;
    last = line;
  }
}

TEST_F(BlocksInParallelTest, ADamagedBlockAmongManyIsAnIoError) {
  Open(NumberedDisks(kDisks, kFiles));
  DiskRecord& disk = session_.database.disk(session_.database.in_use_order[250]);
  disk.directory_count = 0;
  EXPECT_THROW(BuildReportEntries(session_.database, ReportType::kNamesByName), IoError);
  EXPECT_THROW(ScreenReport(session_.database, ReportType::kNamesByName), IoError);
  // A record count far out of range is damage too, not a list too large for memory.
  disk.directory_count = 1;
  disk.file_record_count = 2'000'000'000;
  EXPECT_THROW(BuildReportEntries(session_.database, ReportType::kNamesByName), IoError);
  EXPECT_THROW(ScreenReport(session_.database, ReportType::kNamesByName), IoError);
}

}  // namespace
}  // namespace qb
