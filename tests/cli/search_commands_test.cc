// The search commands, run as the real program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/fixture_bytes.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::BuildDatabase;
using testing::FixtureDisk;
using testing::FixtureFile;
using testing::QuillboxBinary;

// Years since 1980, month and day in the packed DOS layout, listed as 03/07/1991.
const int kDate = (11 << 9) | (3 << 5) | 7;
// Hour, minute and halved seconds in the packed DOS layout, listed as 14:22:06.
const int kTime = (14 << 11) | (22 << 5) | 3;

class SearchCommandsTest : public ::testing::Test {
 protected:
  SearchCommandsTest() {
    FixtureDisk games{"GAMES",
                      360,
                      {{"\\", {{"A.EXE", kDate, kTime}, {"README.TXT", 0, 0, "Read me first"}}},
                       {"\\DOCS\\", {{"README.TXT"}}}}};
    FixtureDisk tools{"TOOLS 2", 12, {{"\\", {{"PKZIP.EXE", 0, 0, "zip tool"}, {"A.EXE"}}}}};
    testing::WriteFileBytes(path_,
                            BuildDatabase(5, {games, {testing::kDeleted}, tools, {"EMPTY", 0}}));
  }

  testing::CommandResult Quillbox(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {QuillboxBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    return testing::Run(argv);
  }
  // The `disks` lines of the slots listed, in that order (slots 1, 3 and 4 are lines 0-2).
  std::string DiskLines(const std::vector<int>& lines) {
    // The expected text comes from the program's own `disks` command, so these tests check which
    // disks are chosen and in what order, and do not depend on the layout of a line.
    const std::string all = Quillbox({"disks", path_}).output;
    std::vector<std::string> split;
    for (size_t at = 0; at < all.size();) {
      const size_t end = all.find('\n', at);
      // The newline stays with its line, so the pieces can be joined again unchanged.
      split.push_back(all.substr(at, end - at + 1));
      at = end + 1;
    }
    std::string out;
    for (int line : lines) out += split.at(line);
    return out;
  }

  testing::TempDir dir_;
  std::string path_ = dir_.File("disks.qbw");
};

TEST_F(SearchCommandsTest, SearchesPrintTheDiskListLinesOfTheirResults) {
  struct Case {
    std::vector<std::string> args;
    std::vector<int> lines;
  };
  // Matching ignores case and looks anywhere in the text: "i" is in both comments, "e" only in
  // "Read me first". The term "S " finds TOOLS 2 but not GAMES, so the blanks that pad a name to
  // its column are not searched. A search that finds nothing prints nothing and still ends with
  // status 0.
  const std::vector<Case> cases = {
      {{"--name", "readme"}, {0}},  {{"--name", ".EXE"}, {0, 1}},    {{"--name", "NOWHERE"}, {}},
      {{"--comment", "TOOL"}, {1}}, {{"--comment", "i"}, {0, 1}},    {{"--comment", "e"}, {0}},
      {{"--name", "\xc3\xa9"}, {}},  // CP437 130, in no name    {{"--disk", "s"}, {0, 1}},
      {{"--disk", "S "}, {1}},      {{"--disk", "\x1b"}, {0, 1, 2}},  // as a cancelled box: nothing
                                                                      // narrowed
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"search", path_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const testing::CommandResult r = Quillbox(args);
    EXPECT_EQ(r.status, 0) << c.args[1];
    EXPECT_EQ(r.output, DiskLines(c.lines)) << c.args[1];
  }
}

TEST_F(SearchCommandsTest, FilesPrintTheEntriesTheFilterShows) {
  struct Case {
    std::vector<std::string> args;
    std::string output;
  };
  // Each line starts with the disk name and a tab, followed by the fields that `files` prints. A
  // name or comment search lists just the matching entries of a disk. Duplicates are judged by
  // name alone, as the two A.EXE have different dates, and are listed in disk order, while --names
  // gives each name once.
  const std::vector<Case> cases = {
      {{"search", path_, "--files", "--name", "README"},
       "GAMES\tREADME.TXT   <C>\t\\\t\tRead me first\n"
       "GAMES\tREADME.TXT  \t\\DOCS\\\t\t\n"},
      {{"search", path_, "--comment", "zip", "--files"},
       "TOOLS 2\tPKZIP.EXE    <C>\t\\\t\tzip tool\n"},
      // The disk name search sets no filter: every entry of each disk found.
      {{"search", path_, "--disk", "TOOLS", "--files"},
       "TOOLS 2\tPKZIP.EXE    <C>\t\\\t\tzip tool\n"
       "TOOLS 2\tA.EXE           \t\\\t\t\n"},
      {{"duplicates", path_, "--files"},
       "GAMES\tA.EXE       \t\\\t03/07/1991 @ 14:22:06\t\n"
       "GAMES\tREADME.TXT   <C>\t\\\t\tRead me first\n"
       "GAMES\tREADME.TXT  \t\\DOCS\\\t\t\n"
       "TOOLS 2\tA.EXE       \t\\\t\t\n"},
      {{"duplicates", path_, "--names"}, "A.EXE\nREADME.TXT\n"},
  };
  for (const Case& c : cases) {
    const testing::CommandResult r = Quillbox(c.args);
    EXPECT_EQ(r.status, 0) << c.args[2];
    EXPECT_EQ(r.output, c.output) << c.args[2];
  }
  // Without an option the command prints the disks that hold a duplicate; EMPTY has no files and
  // is left out.
  EXPECT_EQ(Quillbox({"duplicates", path_}).output, DiskLines({0, 1}));
}

TEST_F(SearchCommandsTest, DuplicatesStopAtTheLimitUnlessAllAreAsked) {
  std::vector<FixtureFile> files;
  // Each name is added twice, which makes 101 duplicate names, F1000 to F1100, one more than the
  // limit.
  for (int n = 0; n < 101; ++n) {
    files.emplace_back("F" + std::to_string(1000 + n));
    files.emplace_back("F" + std::to_string(1000 + n));
  }
  testing::WriteFileBytes(path_, BuildDatabase(1, {{"MANY", 1, {{"\\", files}}}}));
  const testing::CommandResult limited = Quillbox({"duplicates", path_, "--names"});
  EXPECT_EQ(limited.status, 0);
  const std::string limit = "Only the first 100 duplicate files can be listed.\n";
  ASSERT_EQ(limited.output.rfind(limit, 0), 0u) << limited.output;
  // A name of 5 characters and its newline take 6 bytes, so 100 names are 600 bytes after the
  // notice. The last one listed is F1099, and F1100 is cut off.
  EXPECT_EQ(limited.output.size(), limit.size() + 100 * 6);
  EXPECT_EQ(limited.output.substr(limited.output.size() - 6), "F1099\n");

  const testing::CommandResult all = Quillbox({"duplicates", path_, "--all", "--names"});
  EXPECT_EQ(all.status, 0);
  // All 101 names give 606 bytes, which leaves no room for the notice about the limit.
  EXPECT_EQ(all.output.size(), 101u * 6);
}

TEST_F(SearchCommandsTest, ErrorsAndWrongArguments) {
  const std::string missing = dir_.File("none.qbw");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"search", missing, "--name", "A"}, {"duplicates", missing}}) {
    const testing::CommandResult r = Quillbox(args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.output, "Error opening or reading database " + missing + ".\n");
  }
  // A search needs exactly one of --name, --comment and --disk, with a term that is not empty;
  // --files alone does not select anything. For duplicates, --names and --files exclude each
  // other. Repeated flags, unknown options and stray words are refused too.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"search", path_},
                                             {"search", path_, "--name"},
                                             {"search", path_, "--name", ""},
                                             {"search", path_, "--files"},
                                             {"search", path_, "--name", "A", "--disk", "B"},
                                             {"search", path_, "--name", "A", "--files", "--files"},
                                             {"search", path_, "--size", "A"},
                                             {"duplicates"},
                                             {"duplicates", path_, "--names", "--files"},
                                             {"duplicates", path_, "--all", "--all"},
                                             {"duplicates", path_, "README"}}) {
    const testing::CommandResult r = Quillbox(args);
    // Many cases share the same first word, so the whole argument list is printed to tell them
    // apart.
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(r.output.rfind("Usage: quillbox", 0), 0u) << r.output;
  }
}

TEST_F(SearchCommandsTest, ADamagedBlockIsAReadError) {
  std::string bytes = testing::ReadFileBytes(path_);
  // With 5 slots the blocks start at 10 + 33 * 5 = 175, and GAMES comes first. Its root directory
  // holds 2 files, so 9 cannot be right.
  bytes[10 + 33 * 5] = 9;  // the first entry count of GAMES
  testing::WriteFileBytes(path_, bytes);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"search", path_, "--name", "A"}, {"duplicates", path_}}) {
    const testing::CommandResult r = Quillbox(args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.output, "Error opening or reading database " + path_ + ".\n");
  }
  // The disk name search reads no block.
  EXPECT_EQ(Quillbox({"search", path_, "--disk", "GAMES"}).status, 0);
}

}  // namespace
}  // namespace qb
