// The utility commands, run as the real program: the success text on standard output, the
// failures on standard error with status 1, wrong arguments the usage with status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/fixture_bytes.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::BuildDatabase;
using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;
using testing::QuillboxBinary;

// The database has four slots, one of them deleted, and starts with 5 dead records and 50 dead
// bytes, so that compressing has something to remove. The constructor keeps the written bytes in
// bytes_, and the failure tests compare the file with them at the end.
class UtilityCommandsTest : public ::testing::Test {
 protected:
  UtilityCommandsTest() {
    bytes_ = BuildDatabase(
        4,
        {FixtureDisk("WORK", 360, {FixtureDirectory{"\\", {FixtureFile("A.TXT", 0, 0, "note")}}}),
         FixtureDisk(testing::kDeleted), FixtureDisk("DISK10", -1), FixtureDisk("DISK2", 3)},
        5, 50);
    testing::WriteFileBytes(path_, bytes_);
  }

  // Standard output alone (`stream` 1) or standard error alone (2), and the status.
  testing::CommandResult Quillbox(const std::vector<std::string>& args, int stream) {
    // The order of the redirections matters for stream 2: standard error is first pointed at the
    // captured output, and only then is standard output discarded. The other way round, both would
    // be lost. With exec the program replaces the shell, so the status is its own.
    std::vector<std::string> argv = {
        "sh", "-c",
        stream == 1 ? "exec \"$0\" \"$@\" 2>/dev/null" : "exec \"$0\" \"$@\" 2>&1 >/dev/null",
        QuillboxBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    return testing::Run(argv);
  }
  testing::CommandResult Info() { return Quillbox({"info", path_}, 1); }

  testing::TempDir dir_;
  std::string path_ = dir_.File("disks.qbw");
  std::string bytes_;
};

TEST_F(UtilityCommandsTest, EachCommandPrintsItsSuccessText) {
  // The cases build on one another and must stay in this order: all work on the same file, and the
  // sorts expect the 40 slots and 3 disks left by the steps before them.
  const struct {
    std::vector<std::string> args;
    const char* output;
    const char* info_line;  // a line `info` shows afterwards
  } cases[] = {
      {{"compress"}, "Database DISKS.QBW compressed O.K.\n", "dead file records: 0\n"},
      {{"expand", "40"}, "Database DISKS.QBW expanded O.K.\n", "slots: 40\n"},
      {{"sort", "name"}, "Disk name sort complete.\n", "slots: 40\n"},
      {{"sort", "space"}, "Disk name sort complete.\n", "disks in use: 3\n"},
  };
  for (const auto& c : cases) {
    // The database path goes between the command and its own arguments, so {"expand", "40"} runs
    // as expand, path, 40.
    std::vector<std::string> args = {c.args[0], path_};
    args.insert(args.end(), c.args.begin() + 1, c.args.end());
    const testing::CommandResult r = Quillbox(args, 1);
    EXPECT_EQ(r.status, 0) << c.args[0];
    EXPECT_EQ(r.output, c.output);
    EXPECT_NE(Info().output.find(c.info_line), std::string::npos) << Info().output;
  }
  const testing::CommandResult disks = Quillbox({"disks", path_}, 1);
  // By free space: 3, -1, 360.
  EXPECT_EQ(disks.output.substr(0, 6), "DISK2 ");
  // The commands must leave no temporary or backup file beside the database.
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"disks.qbw"});
}

TEST_F(UtilityCommandsTest, FailuresGoToStandardErrorWithStatusOne) {
  testing::WriteFileBytes(dir_.File("old.qbw"),
                          testing::BuildOldDatabase(3, {{"ONE", 5, {{"A.TXT", "note"}}}}));
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"expand", path_, "4"},
       "You entered an invalid number of diskettes.  The number must be greater than 4.\n"},
      {{"expand", path_, "40000"},
       "You entered an invalid number of diskettes.  The number must be greater than 4 and not "
       "greater than 32767.\n"},
      {{"compress", dir_.File("missing.qbw")},
       "Error opening or reading database " + dir_.File("missing.qbw") + ".\n"},
      {{"sort", dir_.File("old.qbw"), "name"},
       "It appears that this database is from an earlier version of Quillbox.\n"},
  };
  for (const auto& c : cases) {
    const testing::CommandResult r = Quillbox(c.args, 2);
    EXPECT_EQ(r.status, 1) << c.args[0];
    EXPECT_EQ(r.output, c.error);
    // Each case runs a second time for the other stream. That works because a failed command must
    // leave the database as it was, which the comparison after the loop confirms.
    EXPECT_EQ(Quillbox(c.args, 1).output, "");
  }
  EXPECT_EQ(testing::ReadFileBytes(path_), bytes_);
}

TEST_F(UtilityCommandsTest, WrongArgumentsGiveTheUsage) {
  // An empty count is a usage error with status 2, whereas a number out of range, as in the test
  // above, is a failure with status 1.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"compress"},
                                             {"compress", path_, "more"},
                                             {"expand", path_},
                                             {"expand", path_, ""},
                                             {"sort", path_},
                                             {"sort", path_, "size"},
                                             {"sort", path_, "name", "space"}}) {
    const testing::CommandResult r = Quillbox(args, 2);
    EXPECT_EQ(r.status, 2) << args[0] << " " << args.size();
    EXPECT_NE(r.output.find("Usage: quillbox"), std::string::npos);
    EXPECT_NE(r.output.find("quillbox sort DB name|space"), std::string::npos);
  }
  // None of the refused calls may have written to the database.
  EXPECT_EQ(testing::ReadFileBytes(path_), bytes_);
}

}  // namespace
}  // namespace qb
