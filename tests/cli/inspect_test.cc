// The inspection commands, run as the real program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "database/fixture_bytes.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::BuildDatabase;
using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::QuillboxBinary;

// A packed DOS date holds the years since 1980 from bit 9 up, the month from bit 5 and the day in
// the low five bits, so 11, 3 and 7 are listed as 03/07/1991.
const int kDate = (11 << 9) | (3 << 5) | 7;
// A packed DOS time holds the hour from bit 11, the minute from bit 5 and the seconds halved in
// the low five bits, so 14, 22 and 3 are listed as 14:22:06.
const int kTime = (14 << 11) | (22 << 5) | 3;

// Each test gets a new folder with a freshly built database, so it may damage or replace the file
// without affecting another test. Four of the six slots are filled: GAMES with two directories, a
// deleted slot, a disk with non-ASCII CP437 names, and a disk without files. The 3 and 100 passed
// to BuildDatabase come back from `info` as dead file records and dead bytes.
class InspectTest : public ::testing::Test {
 protected:
  InspectTest() {
    FixtureDisk games{"GAMES",
                      360,
                      {{"\\", {{"A.EXE", kDate, kTime, ""}, {"B.TXT", 0, 0, "two\r\nlines"}}},
                       {"\\GAMES\\SAVE\\", {{"S1.SAV", kDate, kTime, "saved"}}}}};
    // The name is split because a hex escape takes in every hex digit after it: in one literal,
    // \x9a would swallow the B and the E. In CP437, 0x9A is Ü and 0x07 is drawn as a bullet, which
    // is how `disks` has to print them.
    FixtureDisk odd{
        "\x9a"
        "BER\x07",
        12345,
        {{"\\", {{"\x81.TXT"}}}}};
    FixtureDisk empty{"EMPTY", 0};
    testing::WriteFileBytes(path_,
                            BuildDatabase(6, {games, {testing::kDeleted}, odd, empty}, 3, 100));
  }

  testing::CommandResult Quillbox(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {QuillboxBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    return testing::Run(argv);
  }

  // This member must stay above path_: members are initialised in order of declaration, and path_
  // is made from it. Both are ready when the constructor body writes the database.
  testing::TempDir dir_;
  std::string path_ = dir_.File("disks.qbw");
};

// The 125 bytes add up as 4 per directory plus its path and 20 per file, and 2 plus the text per
// comment: GAMES takes 45 + 36 and 12 + 7 for its comments, the second disk 25. The dead 60 + 100
// bytes are 160, and 160 / 125 is 128%. The deleted slot does not count as a disk in use.
TEST_F(InspectTest, InfoPrintsTheSevenFigures) {
  const testing::CommandResult r = Quillbox({"info", path_});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output,
            "slots: 6\n"
            "disks in use: 3\n"
            "file records: 4\n"
            "dead file records: 3\n"
            "dead bytes: 100\n"
            "wasted space: 128%\n"  // 20 x 3 + 100 dead of a 125-byte data area
            "size: 2K\n");
}

// The true size, also past the 32767K a 16-bit field could hold (a sparse 40 MB file).
TEST_F(InspectTest, InfoPrintsTheSizeOfALargeDatabase) {
  ASSERT_EQ(truncate(path_.c_str(), 40'000'000), 0);
  const testing::CommandResult r = Quillbox({"info", path_});
  EXPECT_EQ(r.status, 0) << r.output;
  // 40,000,000 / 1024 is 39062.5, and the fraction is dropped.
  EXPECT_NE(r.output.find("size: 39062K\n"), std::string::npos) << r.output;
}

// The deleted second slot gives no line. Free space of 12345 turns into 12.3M, and 0 is shown as
// ?K.
TEST_F(InspectTest, DisksPrintsTheDiskListLinesInSlotOrder) {
  const testing::CommandResult r = Quillbox({"disks", path_});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output,
            "GAMES        360K  3\n"
            "ÜBER•       12.3M  1\n"
            "EMPTY          ?K  0\n");
}

TEST_F(InspectTest, FilesPrintsLineDirectoryDateAndComment) {
  const testing::CommandResult r = Quillbox({"files", path_, "GAMES"});
  EXPECT_EQ(r.status, 0);
  // A zero date leaves its field empty but keeps the tab, so the columns still line up for a
  // reader that splits on tabs. The CR and LF inside the second comment come out as the CP437
  // glyphs ♪ and ◙, which keeps one file on one line.
  EXPECT_EQ(r.output,
            "A.EXE           \t\\\t03/07/1991 @ 14:22:06\t\n"
            "B.TXT        <C>\t\\\t\ttwo♪◙lines\n"
            "S1.SAV       <C>\t\\GAMES\\SAVE\\\t03/07/1991 @ 14:22:06\tsaved\n");
  // The name is matched without trailing blanks, typed in UTF-8.
  EXPECT_EQ(Quillbox({"files", path_, "GAMES   "}).output, r.output);
  const testing::CommandResult odd = Quillbox({"files", path_, "ÜBER•"});
  EXPECT_EQ(odd.status, 0);
  EXPECT_EQ(odd.output, "ü.TXT           \t\\\t\t\n");
  const testing::CommandResult empty = Quillbox({"files", path_, "EMPTY"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.output, "");
}

// A disk of many files, a listing larger than one write: every line in its place, across
// directories that begin and end anywhere, empty ones among them.
TEST_F(InspectTest, FilesListsALargeDiskInOrder) {
  FixtureDisk big{"BIG", 1, {}};
  std::string expected;
  int serial = 0;
  // The counts add up to 1, 4096, 4096, 8196 and 10000 files. The serial runs on across the
  // directories, so each name is unique and a lost, repeated or misplaced line shows up.
  for (const auto& [path, count] : std::vector<std::pair<std::string, int>>{
           {"\\", 1}, {"\\A\\", 4095}, {"\\EMPTY\\", 0}, {"\\B\\", 4100}, {"\\C\\", 1804}}) {
    FixtureDirectory directory{path, {}};
    for (int i = 0; i < count; ++i, ++serial) {
      char name[16];
      std::snprintf(name, sizeof name, "F%05d.TXT", serial);
      // Serials 0, 7, 14 and so on get a comment, which mixes lines with and without the <C> mark
      // through the whole listing.
      const std::string comment = serial % 7 == 0 ? "note " + std::to_string(serial) : "";
      directory.files.push_back({name, 0, 0, comment});
      expected += std::string(name) + "  " + (comment.empty() ? "    " : " <C>") + "\t" + path +
                  "\t\t" + comment + "\n";
    }
    big.directories.push_back(directory);
  }
  testing::WriteFileBytes(path_, BuildDatabase(2, {big}));
  const testing::CommandResult r = Quillbox({"files", path_, "BIG"});
  EXPECT_EQ(r.status, 0);
  // The four-iterator form of std::mismatch stops at the end of the shorter text, so the offset is
  // valid for substr on both strings, even when one is a prefix of the other.
  const size_t first_difference =
      std::mismatch(r.output.begin(), r.output.end(), expected.begin(), expected.end()).first -
      r.output.begin();
  // Comparing inside EXPECT_TRUE keeps a failure to 200 characters from each side; EXPECT_EQ would
  // print both listings of 10000 lines.
  EXPECT_TRUE(r.output == expected) << "from " << r.output.substr(first_difference, 200)
                                    << "\nexpected " << expected.substr(first_difference, 200);
}

TEST_F(InspectTest, ErrorsGoToStandardErrorWithStatusOne) {
  const std::string missing = dir_.File("missing.qbw");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"info", missing}, "Error opening or reading database " + missing + ".\n"},
      {{"disks", dir_.path().string()},
       "Error opening or reading database " + dir_.path().string() + ".\n"},
      {{"files", path_, "NOPE"}, "No disk named NOPE.\n"},
      {{"files", path_, "nullnullnul"}, "No disk named nullnullnul.\n"},
      {{"files", path_, "GAMES\xff"}, "No disk named GAMES\xff.\n"},
  };
  // The captured output includes standard error, since the messages are found in it. The extra run
  // after the loop discards that stream to show that standard output stays empty.
  for (const Case& c : cases) {
    const testing::CommandResult r = Quillbox(c.args);
    EXPECT_EQ(r.status, 1) << c.args[0];
    EXPECT_EQ(r.output, c.message);
  }
  // Nothing of it on standard output.
  const testing::CommandResult quiet =
      testing::Run({"sh", "-c", "\"$0\" info \"$1\" 2>/dev/null", QuillboxBinary(), missing});
  EXPECT_EQ(quiet.status, 1);
  EXPECT_EQ(quiet.output, "");
}

// Output that cannot be written (a full disk) is an error, never a success.
TEST_F(InspectTest, UnwritableOutputIsAnErrorWithStatusOne) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"info", path_}, {"disks", path_}, {"files", path_, "GAMES"}, {"--version"}}) {
    // The shell takes the program as $0 and the remaining arguments as $@. Only standard output
    // goes to /dev/full, where each write fails with ENOSPC, so the message on standard error can
    // still be captured.
    std::vector<std::string> argv = {"sh", "-c", "\"$0\" \"$@\" >/dev/full", QuillboxBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    const testing::CommandResult r = testing::Run(argv);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.output, "quillbox: cannot write the output: No space left on device\n") << args[0];
  }
}

// Output past a file-size limit is a failed write like any other, not a death by SIGXFSZ.
TEST_F(InspectTest, AFileSizeLimitIsAWriteErrorWithStatusOne) {
  // Here $1 is the command and $2 the database path, so the output file lies beside the database
  // in the test's folder. A limit of 0 makes the first byte written to it fail.
  const testing::CommandResult r = testing::Run(
      {"sh", "-c", "ulimit -f 0; \"$0\" \"$@\" >\"$2.out\"", QuillboxBinary(), "disks", path_});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "quillbox: cannot write the output: File too large\n");
}

TEST_F(InspectTest, EarlierFormatIsReportedNeverConverted) {
  const std::string old_path = dir_.File("old.qbw");
  const std::string old = testing::BuildOldDatabase(3, {{"A", 1, {{"F", "c"}}}});
  testing::WriteFileBytes(old_path, old);
  const testing::CommandResult r = Quillbox({"disks", old_path});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "It appears that this database is from an earlier version of Quillbox.\n");
  // The old file must keep its bytes, and the folder listing after it must show no converted copy
  // or backup.
  EXPECT_EQ(testing::ReadFileBytes(old_path), old);
  EXPECT_EQ(testing::Run({"ls", dir_.path().string()}).output, "disks.qbw\nold.qbw\n");
}

TEST_F(InspectTest, DamagedBlockIsAReadError) {
  std::string bytes = testing::ReadFileBytes(path_);
  // The blocks start after 10 bytes and 33 for each of the 6 slots, at offset 208, and GAMES comes
  // first. Its root directory holds 2 files, so a count of 9 no longer fits the block.
  bytes[10 + 33 * 6] = 9;  // the first entry count of GAMES
  testing::WriteFileBytes(path_, bytes);
  const testing::CommandResult r = Quillbox({"files", path_, "GAMES"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "Error opening or reading database " + path_ + ".\n");
}

// A damaged comment ends the listing after the lines before it, with the read error.
TEST_F(InspectTest, DamagedCommentEndsTheListingAfterTheLinesBeforeIt) {
  std::string bytes = testing::ReadFileBytes(path_);
  // The search is case-sensitive, so it finds the comment text and not the SAVE in the directory
  // path.
  const size_t text = bytes.find("saved");
  ASSERT_NE(text, std::string::npos);
  // The two length bytes before the text are 05 00, low byte first. Setting the high one gives
  // 0xFF05, which is -251 as an int16.
  bytes[text - 1] = '\xFF';  // the comment's length, now below zero
  testing::WriteFileBytes(path_, bytes);
  const testing::CommandResult r = Quillbox({"files", path_, "GAMES"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output,
            "A.EXE           \t\\\t03/07/1991 @ 14:22:06\t\n"
            "B.TXT        <C>\t\\\t\ttwo♪◙lines\n"
            "Error opening or reading database " +
                path_ + ".\n");
}

TEST_F(InspectTest, WrongArgumentsGiveTheUsageWithStatusTwo) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"info"}, {"files", path_}, {"disks", path_, "x"}, {"list", path_}, {"--helpx"}}) {
    const testing::CommandResult r = Quillbox(args);
    EXPECT_EQ(r.status, 2) << args[0];
    // With a start position of 0, rfind can match only at the very beginning, so this tests a
    // prefix.
    EXPECT_EQ(r.output.rfind("Usage: quillbox", 0), 0u) << r.output;
  }
  EXPECT_EQ(Quillbox({"--version"}).output, "quillbox 8.00\n");
  EXPECT_EQ(Quillbox({"--help"}).status, 0);
}

}  // namespace
}  // namespace qb
