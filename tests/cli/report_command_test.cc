// The report command, run as the real program.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "database/fixture_bytes.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::BuildDatabase;
using testing::FixtureDisk;
using testing::QuillboxBinary;

// Years since 1980, month and day in the packed DOS layout: 11, 3 and 7 are reported as
// 03/07/1991.
const int kDate = (11 << 9) | (3 << 5) | 7;

// Each test runs the program inside its own folder, where a configuration file can be placed for
// it to pick up. The database has one disk with two files, one of them without a date, and a
// second disk without any.
class ReportCommandTest : public ::testing::Test {
 protected:
  ReportCommandTest() {
    FixtureDisk games{"GAMES", 360, {{"\\", {{"A.EXE", kDate}, {"CAF\x82.TXT", 0, 0, "note"}}}}};
    testing::WriteFileBytes(path_, BuildDatabase(3, {games, {"WORK", 20000}}));
  }
  testing::CommandResult Quillbox(std::vector<std::string> args) {
    args.insert(args.begin(), QuillboxBinary());
    return testing::Run(args, dir_.path().string());
  }
  // The report's lines, each checked to end in CR LF.
  std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < output.size();) {
      const size_t end = output.find("\r\n", at);
      EXPECT_NE(end, std::string::npos);
      // Without this break, npos + 2 would wrap round to 1 and the loop would start over on the
      // same text.
      if (end == std::string::npos) break;
      lines.push_back(output.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  testing::TempDir dir_;
  std::string path_ = dir_.File("disks.qbw");
};

TEST_F(ReportCommandTest, DefaultsToTypeOneOfSixtyLines) {
  const auto result = Quillbox({"report", path_});
  ASSERT_EQ(result.status, 0) << result.output;
  const auto lines = Lines(result.output);
  ASSERT_EQ(lines.size(), 60u);
  // The heading carries the date of the run, so only its shape is matched. The database name is
  // printed in upper case.
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(" {22}DISKS\\.QBW Contents on "
                                                    "[01][0-9]-[0-3][0-9]-[0-9]{4}")))
      << lines[0];
  EXPECT_EQ(lines[5], " A.EXE         03/07/1991  GAMES          ");
  // The file has no date. The blank, its 8 characters and the 18 blanks make 27 columns, the same
  // place where GAMES starts on the line above: 1 + 12 + 2 + 10 + 2.
  EXPECT_EQ(lines[6],
            " CAF\x82.TXT" + std::string(18, ' ') + "GAMES          ");  // CP437 bytes as stored
  EXPECT_EQ(lines[59], std::string(30, ' ') + "Page 1 of 1");
}

TEST_F(ReportCommandTest, OptionsAndConfigurationChooseTypeAndLines) {
  // Type 4 with one body line: two disks, one page of three columns.
  auto lines = Lines(Quillbox({"report", path_, "--type", "4", "--lines", "8"}).output);
  // A page has 5 lines above the body and 2 below it, so 8 lines leave room for one.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[5].substr(0, 19), " GAMES        360K ");
  // The configuration's type 2 and 1 body line (printlines 8), overridden by --lines.
  testing::WriteFileBytes(dir_.File("QUILLBXD.CFG"),
                          "\"disks.qbw\",\"A:\",1,2,0,0\r\n0,8\r\n15,2\r\n11,4\r\n11,4\r\n0,7\r\n"
                          "15,1\r\n");
  lines = Lines(Quillbox({"report", path_}).output);
  ASSERT_EQ(lines.size(), 16u);  // two pages of 5 + 1 + 2
  EXPECT_EQ(lines[5].substr(0, 26), " GAMES        A.EXE       ");
  lines = Lines(Quillbox({"report", path_, "--lines", "9"}).output);
  // With 9 lines the body holds 7 fewer, that is 2, so both files fit on one page instead of two.
  EXPECT_EQ(lines.size(), 9u);
}

// Screen output differs from the printed report in two ways seen here: lines end in a bare LF, so
// Lines() cannot split them, and the stored CP437 byte 0x82 is converted to the two UTF-8 bytes of
// é.
TEST_F(ReportCommandTest, ScreenLinesInUtf8) {
  const auto result = Quillbox({"report", path_, "--screen", "--type", "3"});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "A.EXE       \nCAF\xc3\xa9.TXT      <C> = note\n");
}

TEST_F(ReportCommandTest, WrongArgumentsAndFailures) {
  // The refused values include the neighbours of valid ones: type 0 lies just below type 1, 6
  // lines are fewer than the 7 a page needs around its body, and 32768 is one more than an int16
  // holds. The others cover trailing characters, a missing value, a repeated option and an unknown
  // one.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--type", "0"},
                                             {"--type", "6"},
                                             {"--lines", "6"},
                                             {"--lines", "32768"},
                                             {"--lines", "60x"},
                                             {"--type"},
                                             {"--type", "1", "--type", "2"},
                                             {"--screen", "--screen"},
                                             {"--pages", "2"}}) {
    std::vector<std::string> argv = {"report", path_};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto result = Quillbox(argv);
    EXPECT_EQ(result.status, 2) << args[0];
    EXPECT_NE(result.output.find("quillbox report DB"), std::string::npos);
  }
  // A database with slots but no disk opens normally, so this is a failure with status 1 and its
  // own message, not a usage error.
  testing::WriteFileBytes(dir_.File("empty.qbw"), BuildDatabase(2, {}));
  auto result = Quillbox({"report", dir_.File("empty.qbw")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "The current database is empty -- nothing to report!\n");
  result = Quillbox({"report", dir_.File("none.qbw"), "--screen"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "Error opening or reading database " + dir_.File("none.qbw") + ".\n");
}

}  // namespace
}  // namespace qb
