// The first start on a database without disks: MESSAGE says how to begin until a disk is in.
#include <gtest/gtest.h>

#include "support/diskette_images.h"
#include "ui/main_window_fixture.h"

namespace qb {
namespace {

constexpr char kFirstStep[] =
    "No disks are catalogued yet.  Press Ins in the Disk List to catalogue the diskette in drive "
    "A:.";

class FirstStartTest : public testing::MainWindowTest {};

TEST_F(FirstStartTest, AnEmptyDatabaseSaysHowToStartUntilTheFirstDiskIsAdded) {
  testing::FatImage image(dir_.File("work1.img"), "WORK1");
  image.File("A.TXT", "a");
  session_.drives.Map('A', {image.path()});
  Start(testing::BuildDatabase(3, {}));
  EXPECT_EQ(Message(), kFirstStep);
  EXPECT_TRUE(Shows("No disks are catalogued"));

  // Add/Update given up at once: the database is still empty, so the way to start comes back.
  Key(term::key::kInsert);
  Escape();
  Settle();
  EXPECT_EQ(Message(), kFirstStep);

  // One diskette catalogued, then the loop left: the Part's empty MESSAGE, and no hint.
  Key(term::key::kInsert);
  Enter();   // "Place a disk in Drive A:": the image is read
  Escape();  // the next prompt
  Settle();
  EXPECT_EQ(session_.database.disks_in_use_count, 1);
  EXPECT_EQ(Message(), "");
}

TEST_F(FirstStartTest, ADatabaseWithDisksShowsNoHint) {
  Start(testing::BuildDatabase(3, {testing::FixtureDisk("GAMES", 360)}));
  EXPECT_EQ(Message(), "");
}

}  // namespace
}  // namespace qb
