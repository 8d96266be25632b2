/*
 * Checks how the configuration file is read into a Session and written back. LoadConfiguration
 * takes no path and looks in the current directory, so the fixture changes directory around each
 * test. Load writes a given text there and reads it at once, and ExpectDefaults tests for the
 * fallback values. The tests cover a missing file, round trips, free placing of items, damaged
 * files and the case of the file name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/start_up.h"
#include "platform/host/io_error.h"
#include "session/configuration_file.h"
#include "support/fifo_guard.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::TempDir;
using testing::WriteFileBytes;

// Six general items on the first line, then six colour pairs, 18 items in all. Several tests put a
// first line of their own before the colours taken from here.
constexpr char kDefaultFile[] =
    "\"SAMPLE.QBW\",\"A:\",53,1,0,0\r\n0,8\r\n15,2\r\n11,4\r\n11,4\r\n0,7\r\n15,1\r\n";

// Runs each test in its own empty current directory, where the configuration file lives.
class ConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    saved_cwd_ = buffer;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  // The old directory is restored before dir_ is destroyed, since the fixture's members go after
  // TearDown has run.
  void TearDown() override { ASSERT_EQ(chdir(saved_cwd_.c_str()), 0); }

  // Where the tests run: a bare database name lives here.
  std::string WorkingDirectory() const { return std::filesystem::canonical(dir_.path()).string(); }

  // The text is written unchanged, so callers supply the CR LF line ends themselves.
  Session Load(const std::string& file_text) {
    WriteFileBytes(dir_.File("quillbxd.cfg"), file_text);
    Session session;
    LoadConfiguration(session);
    return session;
  }

  // Colours are not checked here, because a file that falls back to the defaults may still have
  // set some of them.
  void ExpectDefaults(const Session& s) {
    EXPECT_EQ(s.database_path, "SAMPLE.QBW");
    EXPECT_EQ(s.database_name, "SAMPLE.QBW");
    EXPECT_EQ(s.database_directory, WorkingDirectory());
    EXPECT_EQ(s.make_directory, WorkingDirectory());
    EXPECT_EQ(s.settings.data_drive, "A:");
    EXPECT_EQ(s.settings.report_body_lines, 53);
    // Seven more than the 53 body lines; the same step gives 7 from 0 and 27 from 20 in later
    // tests.
    EXPECT_EQ(s.settings.printlines_per_page, 60);
    EXPECT_EQ(s.settings.report_type, 1);
    EXPECT_EQ(s.settings.archive_switch, 0);
    EXPECT_EQ(s.settings.comment_editing_switch, 0);
  }

  TempDir dir_;
  std::string saved_cwd_;
};

TEST_F(ConfigurationTest, NoFileGivesTheDefaults) {
  Session session;
  LoadConfiguration(session);
  ExpectDefaults(session);
  EXPECT_EQ(session.settings.colours, Settings().colours);
}

// A configuration name that is no plain file is no configuration: the defaults, at once (a
// FIFO is never waited on).
TEST_F(ConfigurationTest, AFolderOrAFifoUnderTheNameGivesTheDefaults) {
  ASSERT_EQ(mkdir(dir_.File("quillbxd.cfg").c_str(), 0755), 0);
  {
    Session session;
    LoadConfiguration(session);
    ExpectDefaults(session);
  }
  // The folder goes before the FIFO comes, so a single entry matches the name when case is
  // ignored.
  ASSERT_EQ(rmdir(dir_.File("quillbxd.cfg").c_str()), 0);
  ASSERT_EQ(mkfifo(dir_.File("QUILLBXD.CFG").c_str(), 0600), 0);
  testing::FifoGuard guard(dir_.File("QUILLBXD.CFG"));
  Session session;
  LoadConfiguration(session);
  EXPECT_TRUE(guard.Returned()) << "start-up waited for a writer";
  ExpectDefaults(session);
}

TEST_F(ConfigurationTest, DefaultSettingsAreWrittenAsSevenCrLfLines) {
  EXPECT_EQ(ConfigurationText("SAMPLE.QBW", Settings()), kDefaultFile);
}

TEST_F(ConfigurationTest, SavedFileReadsBackUnchanged) {
  Settings settings;
  settings.data_drive = "B:";
  settings.report_body_lines = 0;
  settings.report_type = 9;  // out of range values survive a round trip
  settings.archive_switch = -1;
  settings.comment_editing_switch = -1;
  // Neither number is a colour that can be shown. The file and the session keep both as they are,
  // and ShownColour brings them into range at the point of use.
  settings.colours[3] = {99, -4};
  WriteConfigurationFile(dir_.File("quillbxd.cfg"), "/home/me/Disks.qbw", settings);
  const std::string written = testing::ReadFileBytes(dir_.File("quillbxd.cfg"));
  EXPECT_EQ(written.substr(0, written.find('\r')), "\"/home/me/Disks.qbw\",\"B:\",0,9,-1,-1");

  Session session;
  LoadConfiguration(session);
  EXPECT_EQ(session.database_path, "/home/me/Disks.qbw");
  EXPECT_EQ(session.database_name, "DISKS.QBW");
  EXPECT_EQ(session.database_directory, "/home/me");
  EXPECT_EQ(session.settings.printlines_per_page, 7);
  EXPECT_EQ(session.settings.report_type, 9);
  EXPECT_EQ(session.settings.colours, settings.colours);
  // Writing out what was loaded gives the same bytes, so loading and saving again does not alter
  // the file.
  EXPECT_EQ(ConfigurationText(session.database_path, session.settings), written);
  EXPECT_EQ(ShownColour(99), 15);
  EXPECT_EQ(ShownColour(-4), 0);
  EXPECT_EQ(UsableReportType(9), 5);
}

TEST_F(ConfigurationTest, DatabaseIdentityFromThePath) {
  // A file in the root gives an empty directory, not "/". The name is upper-cased but path and
  // directory keep their case: "/Cat/Mixed.Qbw" gives MIXED.QBW in /Cat.
  const struct {
    const char* path;
    const char* name;
    const char* directory;  // nullptr: the current directory
  } cases[] = {
      {"/cat/DISKS.QBW", "DISKS.QBW", "/cat"},
      {"/DISKS.QBW", "DISKS.QBW", ""},
      {"disks.qbw", "DISKS.QBW", nullptr},
      {"/Cat/Mixed.Qbw", "MIXED.QBW", "/Cat"},
  };
  for (const auto& c : cases) {
    Session s = Load(std::string("\"") + c.path + "\",\"A:\",53,1,0,0\r\n" +
                     std::string(kDefaultFile).substr(27));
    EXPECT_EQ(s.database_path, c.path);
    EXPECT_EQ(s.database_name, c.name) << c.path;
    EXPECT_EQ(s.database_directory, c.directory ? c.directory : WorkingDirectory()) << c.path;
    EXPECT_EQ(s.make_directory, s.database_directory) << c.path;
  }
}

// The six general items here spread over three lines and end with the second -1. The twelve
// numbers after it fill the colours in pairs, so 1,2 lands in colours[0] and 11,12 in colours[5].
TEST_F(ConfigurationTest, ItemsCountNotLines) {
  // Commas and line ends are alike, quotes are optional for texts, blanks around items go.
  Session s = Load("\"X.QBW\"\r\nABC\n 20 , 3,-1\r\n-1,1,2,3,4,5,6,7,8,9,10,11,12\r\n");
  EXPECT_EQ(s.database_name, "X.QBW");
  EXPECT_EQ(s.settings.data_drive, "AB");  // cut to two characters
  EXPECT_EQ(s.settings.printlines_per_page, 27);
  EXPECT_EQ(s.settings.report_type, 3);
  EXPECT_EQ(s.settings.archive_switch, -1);
  EXPECT_EQ(s.settings.comment_editing_switch, -1);
  EXPECT_EQ(s.settings.colours[0], (ColourPair{1, 2}));
  EXPECT_EQ(s.settings.colours[5], (ColourPair{11, 12}));
}

TEST_F(ConfigurationTest, ShortOrBadFilesFallBackKeepingColoursReadSoFar) {
  // Every item here is valid and differs from its default, so defaults seen after a load show that
  // the whole line was dropped.
  const std::string line1 = "\"/cat/DISKS.QBW\",\"B:\",20,3,-1,-1\r\n";
  {
    Session s = Load(line1);
    ExpectDefaults(s);
    EXPECT_EQ(s.settings.colours, Settings().colours);
  }
  {
    // One complete pair and then the end of the file: the pair is kept, though the general items
    // are not.
    Session s = Load(line1 + "9,1\r\n");
    ExpectDefaults(s);
    EXPECT_EQ(s.settings.colours[0], (ColourPair{9, 1}));
    EXPECT_EQ(s.settings.colours[1], Settings().colours[1]);
  }
  {
    // A word stands where the body lines belong, and even the path and drive before it are
    // dropped.
    Session s =
        Load("\"/cat/DISKS.QBW\",\"B:\",lots,3,-1,-1\r\n" + std::string(kDefaultFile).substr(27));
    ExpectDefaults(s);
  }
  {
    // The second pair is dropped whole: its valid 3 is not joined to half of a default.
    Session s = Load(line1 + "1,2\r\n3,99999\r\n");  // a number too large for its setting
    ExpectDefaults(s);
    EXPECT_EQ(s.settings.colours[0], (ColourPair{1, 2}));
    EXPECT_EQ(s.settings.colours[1], Settings().colours[1]);
  }
}

// Adding 7 would give 32774, past the largest signed 16-bit value, so the result stays at 32767.
TEST_F(ConfigurationTest, HugeBodyLinesStillGiveAValidPrintlines) {
  Session s = Load("\"A.QBW\",\"A:\",32767,1,0,0\r\n" + std::string(kDefaultFile).substr(27));
  EXPECT_EQ(s.settings.report_body_lines, 32767);
  EXPECT_EQ(s.settings.printlines_per_page, 32767);
}

// Just the upper-case name exists here, while Load writes the lower-case one.
TEST_F(ConfigurationTest, FileNameIsCaseBlindOnReading) {
  WriteFileBytes(dir_.File("QUILLBXD.CFG"),
                 "\"Z.QBW\",\"C:\",53,1,0,0\r\n" + std::string(kDefaultFile).substr(27));
  Session s;
  LoadConfiguration(s);
  EXPECT_EQ(s.database_name, "Z.QBW");
  EXPECT_EQ(s.settings.data_drive, "C:");
}

// The parent folder does not exist, so creating the file fails whatever rights the user running
// the tests has.
TEST_F(ConfigurationTest, UnwritableFileIsAnError) {
  EXPECT_THROW(WriteConfigurationFile(dir_.File("missing/quillbxd.cfg"), "A.QBW", Settings()),
               IoError);
}

}  // namespace
}  // namespace qb
