// A database the user may read but not write: it opens for reading, MESSAGE says so and why,
// and every change is refused before anything is written, by the operations with a message box
// and by DatabaseEdit itself.
#include "database/read_only.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "database/comment_saving.h"
#include "database/compress_database.h"
#include "database/database_edit.h"
#include "database/delete_disk.h"
#include "database/disk_block.h"
#include "database/fixture_bytes.h"
#include "database/open_database.h"
#include "database/sort_disks.h"
#include "host/permissions.h"
#include "platform/host/io_error.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;

TEST(ReadOnlyDatabaseTest, OpensForReadingSaysWhyAndRefusesEveryChange) {
  testing::TempDir dir;
  const std::string path = dir.File("D.QBW");
  const std::string bytes = testing::BuildDatabase(
      4, {FixtureDisk("WORK", 360, {FixtureDirectory{"\\", {FixtureFile("A.TXT", 0, 0, "old")}}})});
  testing::WriteFileBytes(path, bytes);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);

  EXPECT_TRUE(testing::HeldByPermissions(dir.path().string(), [&] {
    DatabaseSession session;
    session.database_path = path;
    session.database_name = "D.QBW";
    testing::ScriptedPrompter prompter;
    const std::string why =
        "Database D.QBW is open for reading only: you have no permission "
        "to write it.";
    bool ok = OpenDatabase(session, prompter) && session.database.disks_in_use_count == 1 &&
              prompter.Message().rfind(why, 0) == 0 && prompter.MessageBoxes().empty();
    // Deleting the disk: refused before its question, with the reason.
    ok = ok && !DeleteDisk(session, prompter, 1) && prompter.bells() == 1 &&
         prompter.MessageBoxes().size() == 1 &&
         prompter.MessageBoxes()[0].title == "Read-Only Database" &&
         prompter.MessageBoxes()[0].text.rfind(why, 0) == 0;
    // Compress, Expand and the sort replace or rewrite the file: refused the same way, before
    // their input box.
    ok =
        ok && !CompressDatabase(session, prompter) && !ExpandDatabase(session, prompter) &&
        !SortDisks(session, prompter, SortKey::kName) && prompter.bells() == 4 &&
        prompter.MessageBoxes().size() == 4 &&
        std::none_of(prompter.prompts().begin(), prompter.prompts().end(),
                     [](const testing::Prompt& p) { return p.kind == testing::Prompt::kInputBox; });
    // Whatever asks to write gets an IoError before a byte is written.
    LoadedDisk disk = LoadDisk(session.database, 1);
    try {
      SaveCommentToDatabase(session.database, 1, disk, 0, "new");
      ok = false;
    } catch (const IoError& e) {
      ok = ok && std::string(e.what()).find("open for reading only") != std::string::npos;
    }
    return ok && testing::ReadFileBytes(path) == bytes;
  }));

  // Writable again: opened for writing, nothing said.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  DatabaseSession session;
  session.database_path = path;
  session.database_name = "D.QBW";
  testing::ScriptedPrompter prompter;
  ASSERT_TRUE(OpenDatabase(session, prompter));
  EXPECT_EQ(session.database.read_only_reason, "");
  EXPECT_EQ(prompter.Message(), "");
  EXPECT_FALSE(RefuseReadOnly(session, prompter));
}

}  // namespace
}  // namespace qb
