// A search in the real program: by name, a result disk opened with only its matches, and
// Cancel Search Results back to every disk.
#include <gtest/gtest.h>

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

TEST(SearchEndToEnd, FileNameSearchShowsOnlyTheMatchesUntilCancelled) {
  testing::TempDir dir;
  testing::WriteFileBytes(
      dir.File("SAMPLE.QBW"),
      testing::BuildDatabase(
          4,
          {FixtureDisk("GAMES", 360, {{"\\", {FixtureFile("A.EXE"), FixtureFile("README.TXT")}}}),
           FixtureDisk("DOCS", 12, {{"\\", {FixtureFile("X.DOC")}}})}));
  TmuxSession::Options options;
  options.dir = dir.path().string();
  TmuxSession tmux({testing::QuillboxBinary()}, options);
  ASSERT_TRUE(tmux.WaitForText("DOCS"));

  tmux.SendKey("M-s");
  tmux.SendKey("f");
  ASSERT_TRUE(tmux.WaitForText("FILENAME Search Argument"));
  tmux.SendText("readme");
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForNoText("DOCS"));
  EXPECT_TRUE(tmux.WaitForText("GAMES        360K  2"));

  tmux.SendKey("Home");  // opens the first disk of the results
  ASSERT_TRUE(tmux.WaitForText("README.TXT"));
  EXPECT_EQ(tmux.Capture().find("A.EXE"), std::string::npos) << tmux.Capture();

  tmux.SendKey("M-s");
  tmux.SendKey("l");
  EXPECT_TRUE(tmux.WaitForText("Search Results mode"));
  EXPECT_TRUE(tmux.WaitForText("DOCS"));
}

}  // namespace
}  // namespace qb
