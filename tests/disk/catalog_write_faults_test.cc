// Adding and updating a disk, failed or stopped (as a kill stops it) at each database write in
// turn: the database opens with every disk and comment readable, a failure is never reported
// as "O.K.", and a failure the file lets the update undo leaves it as it was.
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "catalog_fixture.h"
#include "database/database_edit.h"
#include "database/disk_block.h"
#include "database/every_disk_readable.h"
#include "database/open_database.h"
#include "disk/update_disk.h"
#include "support/diskette_images.h"
#include "support/failing_writes.h"

namespace qb {
namespace {

using testing::WriteFaults;

TEST(CatalogWriteFaults, AddingAndUpdatingADisk) {
  testing::CatalogFixture f;
  const std::string image = f.dir.File("work.img");
  testing::FatImage(image, "WORK").File("A.TXT", "a").Directory("SUB").File("SUB/B.TXT", "b");
  f.MapDriveA(image);
  const std::string empty = f.DatabaseBytes();
  Answer answer = Answer::kOk;
  UpdateDisk(f.session, f.prompter, f.window, "WORK", answer);
  {
    Database& db = f.session.database;
    LoadedDisk disk = LoadDisk(db, 1);
    DatabaseEdit edit(db);
    disk.files[0].comment_position = edit.AppendComment("kept");
    edit.WriteDiskBlock(1, disk);
    edit.Commit();
  }
  const std::string added = f.DatabaseBytes();

  for (const bool update : {false, true}) {
    for (const WriteFaults::Mode mode : {WriteFaults::Mode::kFail, WriteFaults::Mode::kStop}) {
      for (int n = 1;; ++n) {
        SCOPED_TRACE(std::string(update ? "update" : "add") +
                     (mode == WriteFaults::Mode::kFail ? ", failed" : ", stopped") + " at write " +
                     std::to_string(n));
        const std::string& before = update ? added : empty;
        testing::WriteFileBytes(f.DatabasePath(), before);
        ASSERT_TRUE(OpenDatabase(f.session, f.prompter));
        f.prompter = testing::ScriptedPrompter();
        f.prompter.Answering(Answer::kYes);
        bool reached = false;
        {
          const WriteFaults faults("BOX.QBW", n, mode);
          UpdateDisk(f.session, f.prompter, f.window, "WORK", answer);
          reached = faults.reached();
        }
        EXPECT_TRUE(testing::EveryDiskReadable(f.DatabasePath()));
        if (reached) {
          EXPECT_EQ(f.prompter.Message(), "Unable to write to database " + f.DatabasePath() + ".");
          if (mode == WriteFaults::Mode::kFail) {
            EXPECT_EQ(f.DatabaseBytes(), before);
          }
        } else {
          EXPECT_EQ(
              f.prompter.Message(),
              std::string("Disk WORK ") + (update ? "updated in" : "added to") + " database O.K.");
        }
        if (update) {
          // The comment is there in whichever block the slot points at.
          const testing::StoredDatabase stored = testing::ReadStoredDatabase(f.DatabasePath());
          ASSERT_EQ(stored.disks.size(), 1u);
          EXPECT_EQ(testing::StoredComment(f.DatabasePath(),
                                           stored.disks[0].block.files[0].comment_position),
                    "kept");
        }
        if (!reached) {
          EXPECT_GT(n, 1);  // the operation wrote
          break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qb
