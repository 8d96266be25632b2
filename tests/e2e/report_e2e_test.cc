// The reports in the real program: a report file written beside the database, then the
// screen report opened, scrolled and closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "database/fixture_bytes.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace qb {
namespace {

using testing::FixtureDisk;
using testing::FixtureFile;
using testing::TmuxSession;

TEST(ReportEndToEnd, ReportFileThenScreenReport) {
  testing::TempDir dir;
  const int date = (11 << 9) | (3 << 5) | 7;
  testing::WriteFileBytes(
      dir.File("sample.qbw"),
      testing::BuildDatabase(
          4, {FixtureDisk("GAMES", 360,
                          {{"\\", {FixtureFile("A.EXE", date), FixtureFile("README.TXT")}}}),
              FixtureDisk("DOCS", 12, {{"\\", {FixtureFile("X.DOC")}}})}));
  TmuxSession::Options options;
  options.dir = dir.path().string();
  TmuxSession tmux({testing::QuillboxBinary()}, options);
  ASSERT_TRUE(tmux.WaitForText("DOCS"));

  tmux.SendKey("M-a");
  tmux.SendKey("f");  // "Report to &File" first of the two items with F
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("Report completed O.K."));
  const std::string report = testing::ReadFileBytes(dir.File("sample.rpt"));
  EXPECT_NE(report.find("SAMPLE.QBW Contents on "), std::string::npos);
  EXPECT_NE(report.find(" A.EXE         03/07/1991  GAMES          \r\n"), std::string::npos);

  tmux.SendKey("M-a");
  tmux.SendKey("s");
  ASSERT_TRUE(tmux.WaitForText("Quillbox Screen Report"));
  EXPECT_TRUE(tmux.WaitForText("README.TXT"));
  EXPECT_TRUE(tmux.WaitForText("03/07/1991"));
  tmux.SendKey("End");
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForNoText("Quillbox Screen Report"));
  EXPECT_TRUE(tmux.WaitForText("DOCS"));
}

}  // namespace
}  // namespace qb
