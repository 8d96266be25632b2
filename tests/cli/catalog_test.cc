// `catalog`, run as the real program: the database it makes against the one the window's
// Add/Update Disks makes of the same box, its lines and status for every kind of failure, and
// the diskettes left untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "database/create_database.h"
#include "database/open_database.h"
#include "disk/add_update_disks.h"
#include "session/configuration_file.h"
#include "session/session.h"
#include "support/diskette_box.h"
#include "support/failing_writes.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::ReadFileBytes;

// Each test gets a temporary folder with its own box of diskette images. The databases lie beside
// the box, not in it, so making or growing one never shows up in BoxBytes.
class CatalogTest : public ::testing::Test {
 protected:
  CatalogTest() {
    testing::PrepareFatTools();
    std::filesystem::create_directory(box_);
    testing::BuildDisketteBox(box_);
  }

  // Makes the database through CreateDatabase itself, not the program. gtest's ASSERT macros
  // cannot be used in a function that returns a value, hence EXPECT_TRUE.
  std::string NewDatabase(const std::string& name, int slots = 20) {
    testing::ScriptedPrompter prompter;
    EXPECT_TRUE(CreateDatabase(dir_.path().string(), static_cast<int16_t>(slots), name, prompter));
    return dir_.File(name);
  }

  std::string Image(const std::string& name) const { return box_ + "/" + name + ".img"; }

  // Maps each path in the box to its contents, so two calls compare equal only if no file was
  // changed, added or removed between them.
  std::map<std::string, std::string> BoxBytes() const {
    std::map<std::string, std::string> bytes;
    for (const auto& entry : std::filesystem::directory_iterator(box_)) {
      bytes[entry.path().string()] = ReadFileBytes(entry.path().string());
    }
    return bytes;
  }

  // Takes only what follows `catalog` on the command line. The working folder matters because the
  // configuration file is looked up there, as the archive switch test shows.
  testing::CommandResult Catalog(std::vector<std::string> args, const std::string& cwd = "") {
    args.insert(args.begin(), {testing::QuillboxBinary(), "catalog"});
    return testing::Run(args, cwd);
  }

  // Must stay above box_: members are initialised in the order of declaration, and box_ is built
  // by calling dir_.File.
  testing::TempDir dir_;
  std::string box_ = dir_.File("box");
};

TEST_F(CatalogTest, TheBoxGivesTheDatabaseTheWindowMakes) {
  // The window: every diskette placed in turn, the unlabelled one skipped, the second twin
  // taken as an update.
  const std::string window_db = NewDatabase("WINDOW.QBW");
  {
    Session session;
    session.database_path = window_db;
    session.database_name = "WINDOW.QBW";
    session.database_directory = dir_.path().string();
    testing::ScriptedPrompter prompter;
    ASSERT_TRUE(OpenDatabase(session, prompter));
    session.drives.UseMap({});
    session.drives.Map('A', {box_});
    // Stands for --zip in the program's run below; the two settings must agree or the member names
    // would make the databases differ.
    session.settings.archive_switch = -1;
    // All answers are queued before the window runs. Each image takes one kOk; 04 needs a further
    // kCancel for its missing label and 06 a kYes for the update, and a last kCancel ends the
    // loop: 10 + 2 + 1 = 13 answers. AllAnswersUsed then fails if a question was left unasked.
    for (const char* image : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}) {
      prompter.Answering(Answer::kOk);
      if (std::string(image) == "04") prompter.Answering(Answer::kCancel);
      if (std::string(image) == "06") prompter.Answering(Answer::kYes);
    }
    prompter.Answering(Answer::kCancel);
    CatalogWindow window;
    AddUpdateDisks(session, prompter, window);
    ASSERT_TRUE(prompter.AllAnswersUsed());
  }

  const std::string shell_db = NewDatabase("SHELL.QBW");
  const std::map<std::string, std::string> before = BoxBytes();
  const testing::CommandResult r = Catalog({shell_db, box_, "--zip"});
  EXPECT_EQ(r.status, 1);  // the unlabelled diskette was not catalogued
  EXPECT_EQ(r.output,
            "Disk BOX01 added to database O.K.\n"
            "Disk ARCS added to database O.K.\n"
            "Disk EMPTY added to database O.K.\n" +
                Image("04") +
                ": the diskette has no volume label; not catalogued (label it first).\n"
                "Disk TWIN added to database O.K.\n"
                "Disk TWIN updated in database O.K.\n"
                "Disk DOS720 added to database O.K.\n"
                "Disk SUBONLY added to database O.K.\n"
                "Disk MANY added to database O.K.\n"
                "Disk DOS360 added to database O.K.\n");
  // Compared inside EXPECT_TRUE so that a mismatch does not print both binary files, as EXPECT_EQ
  // would.
  EXPECT_TRUE(ReadFileBytes(shell_db) == ReadFileBytes(window_db));
  EXPECT_EQ(BoxBytes(), before);  // no diskette written

  // Again: every disk is updated, and the file grows as the window's would.
  const testing::CommandResult again = Catalog({shell_db, Image("01"), Image("09"), "--zip"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.output,
            "Disk BOX01 updated in database O.K.\n"
            "Disk MANY updated in database O.K.\n");
  const testing::CommandResult skipped =
      Catalog({shell_db, Image("01"), "--skip-existing", "--zip"});
  EXPECT_EQ(skipped.status, 0);
  EXPECT_EQ(skipped.output, "Disk BOX01 is in the database: skipped.\n");
}

// The order of the arguments matters. With two slots, BOX01 and EMPTY fill the database and DOS360
// finds no room, yet BOX01 given once more still succeeds, since an update takes no new slot. The
// five refusals in between do not stop the run; they show in their lines and in the final status
// of 1.
TEST_F(CatalogTest, EachFailureNamesItsDisketteAndTheRunGoesOn) {
  const std::string db = NewDatabase("FULL.QBW", 2);
  const std::string empty = dir_.File("no images");
  std::filesystem::create_directory(empty);
  testing::WriteFileBytes(dir_.File("notes.img"), "not a diskette");
  const std::string missing = dir_.File("gone.img");
  const testing::CommandResult r = Catalog({db, Image("01"), missing, empty, dir_.File("notes.img"),
                                            Image("04"), Image("03"), Image("10"), Image("01")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "Disk BOX01 added to database O.K.\n" + missing +
                          ": cannot be read (no such image, or no diskette in the drive); not "
                          "catalogued.\n" +
                          empty +
                          ": no diskette images (.img .ima .dsk .vfd .flp) in this folder.\n" +
                          dir_.File("notes.img") +
                          ": not a FAT diskette, or its structures are damaged; not catalogued.\n" +
                          Image("04") +
                          ": the diskette has no volume label; not catalogued (label it first).\n"
                          "Disk EMPTY added to database O.K.\n" +
                          Image("10") +
                          ": Disk DOS360 not added: the database is full.\n"
                          "Disk BOX01 updated in database O.K.\n");
}

TEST_F(CatalogTest, AFailedDatabaseWriteEndsTheRunAndChangesNothing) {
  const std::string db = NewDatabase("LIMIT.QBW");
  const std::string bytes = ReadFileBytes(db);
  testing::CommandResult r;
  {
    // The limit equals the database's present length, so the first write that would extend it
    // fails. The block ends the limit in time for the probe below, whose database must grow.
    const testing::FileSizeLimit limit(bytes.size());
    r = Catalog({db, Image("01"), Image("03"), box_});
  }
  EXPECT_EQ(r.status, 1);
  // Twelve diskettes were asked for: the two named and the ten in the box. The first one fails on
  // writing, which leaves 11 unread.
  EXPECT_EQ(r.output, Image("01") + ": Unable to write to database " + db +
                          ".\n"
                          "Stopped: 11 of 12 diskettes not read.\n");
  EXPECT_TRUE(ReadFileBytes(db) == bytes);

  // Room for the first disk's block only: the second one fails, and the first, written in the
  // same group, is undone with it and not reported catalogued.
  const std::string probe = NewDatabase("PROBE.QBW");
  ASSERT_EQ(Catalog({probe, Image("01")}).status, 0);
  // Both databases start with the same 20 slots, so what the probe gained is the room BOX01 takes.
  // With 10 bytes to spare on top of that, the block of MANY cannot fit.
  const size_t first_block = ReadFileBytes(probe).size() - bytes.size();
  {
    const testing::FileSizeLimit limit(bytes.size() + first_block + 10);
    r = Catalog({db, Image("01"), Image("09"), Image("05")});
  }
  EXPECT_EQ(r.status, 1);
  const std::string refused = ": Unable to write to database " + db + ".\n";
  EXPECT_EQ(r.output, Image("01") + refused + Image("09") + refused +
                          "Stopped: 1 of 3 diskettes not read.\n");
  EXPECT_TRUE(ReadFileBytes(db) == bytes);
}

TEST_F(CatalogTest, ArchiveNamesAsTheConfigurationSaysUnlessTold) {
  const std::string db = NewDatabase("ZIP.QBW");
  Settings settings;
  settings.archive_switch = -1;
  WriteConfigurationFile(dir_.File("quillbxd.cfg"), "OTHER.QBW", settings);
  // Returns what follows the last space of the `disks` listing, newline included: the record count
  // of the one disk here. Without a space, npos + 1 wraps to 0 and the whole output comes back.
  auto records = [&] {
    const testing::CommandResult disks = testing::Run({testing::QuillboxBinary(), "disks", db});
    return disks.output.substr(disks.output.rfind(' ') + 1);
  };
  // Each run updates the same disk and the expected count changes every time, 19, 6, 19, 6, so a
  // run that changed nothing would be caught.
  ASSERT_EQ(Catalog({db, Image("02")}, dir_.path().string()).status, 0);
  EXPECT_EQ(records(), "19\n");  // 6 archives and 13 member names
  ASSERT_EQ(Catalog({db, Image("02"), "--no-zip"}, dir_.path().string()).status, 0);
  EXPECT_EQ(records(), "6\n");
  ASSERT_EQ(Catalog({db, Image("02"), "--zip"}).status, 0);  // no configuration here
  EXPECT_EQ(records(), "19\n");
  ASSERT_EQ(Catalog({db, Image("02")}).status, 0);
  EXPECT_EQ(records(), "6\n");
}

// On a terminal (script gives it one) a progress line is drawn on standard error, redrawn in
// place and cleared before each diskette's line; elsewhere none of it is written, as the exact
// outputs above show.
TEST_F(CatalogTest, AProgressLineOnATerminal) {
  const std::string db = NewDatabase("TTY.QBW");
  // script takes the command as one string for a shell, so each word is put in single quotes; a
  // path that itself holds a single quote would break this.
  std::string command = "exec";
  for (const std::string& word :
       {testing::QuillboxBinary(), std::string("catalog"), db, Image("01"), Image("09")}) {
    command += " '" + word + "'";
  }
  const testing::CommandResult r = testing::Run({"script", "-qec", command, "/dev/null"});
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string first = "\rdiskette 1 of 2: " + Image("01") + " BOX01, ";
  EXPECT_NE(r.output.find(first + "0 files"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\rdiskette 2 of 2: " + Image("09") + " MANY, 1000 files"),
            std::string::npos);
  // The lines start on a cleared line: the progress is blanked out before them.
  const size_t added = r.output.find(
      "Disk BOX01 added to database O.K.\r\n"
      "Disk MANY added to database O.K.\r\n");
  ASSERT_NE(added, std::string::npos) << r.output;
  EXPECT_EQ(r.output.substr(added - 2, 2), " \r");
  EXPECT_TRUE(r.output.ends_with("Disk MANY added to database O.K.\r\n")) << r.output;
}

TEST_F(CatalogTest, WrongArguments) {
  const std::string db = NewDatabase("ARGS.QBW");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{db},
                                             {db, box_, "--zip", "--no-zip"},
                                             {db, box_, "--skip-existing", "--skip-existing"}}) {
    // Status 2 is for a wrong command line, here no diskette, two opposed flags and a repeated
    // flag; a database that cannot be opened is a failed run and gives 1 without the usage.
    const testing::CommandResult r = Catalog(args);
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(r.output.rfind("Usage: quillbox", 0), 0u) << r.output;
  }
  const testing::CommandResult missing = Catalog({dir_.File("none.qbw"), box_});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output, "Error opening or reading database " + dir_.File("none.qbw") + ".\n");
}

}  // namespace
}  // namespace qb
