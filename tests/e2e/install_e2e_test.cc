// Installing: the build's install rules into a staging folder (DESTDIR), the installed program
// started from a folder without help files finds its help through F1, and `make uninstall`
// removes every file the install wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace qb {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TmuxSession;

// Every file under `root`, as paths relative to it.
std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  }
  return files;
}

TEST(InstallEndToEnd, TheInstalledProgramShowsItsHelpFromAnyFolderAndUninstallRemovesIt) {
  TempDir stage;
  const std::string build_dir = fs::path(testing::QuillboxBinary()).parent_path().string();
  testing::RunOk({"env", "DESTDIR=" + stage.path().string(), "cmake", "--install", build_dir});

  // The program's prefix is where bin/quillbox landed.
  fs::path program;
  for (const std::string& file : FilesUnder(stage.path())) {
    if (file.ends_with("/bin/quillbox")) program = stage.path() / file;
  }
  ASSERT_FALSE(program.empty()) << "no bin/quillbox under " << stage.path();
  const fs::path prefix = program.parent_path().parent_path();
  const std::string in_stage = fs::relative(prefix, stage.path()).string() + "/";
  EXPECT_EQ(
      FilesUnder(stage.path()),
      (std::set<std::string>{in_stage + "bin/quillbox", in_stage + "share/man/man1/quillbox.1",
                             in_stage + "share/quillbox/QUILLBXD.HLP",
                             in_stage + "share/quillbox/QUILLBXD.IDX"}));
  EXPECT_TRUE(testing::ReadFileBytes((prefix / "share/man/man1/quillbox.1").string())
                  .find("/" + in_stage + "share/quillbox/") != std::string::npos);

  // Another folder, holding no help files and no database.
  TempDir elsewhere;
  TmuxSession::Options options;
  options.dir = elsewhere.path().string();
  TmuxSession tmux({program.string()}, options);
  ASSERT_TRUE(tmux.WaitForText("Please select a different database for use."));
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForNoText("Please select a different database"));
  tmux.SendKey("F1");
  ASSERT_TRUE(tmux.WaitForText("Quillbox for DOS Help"));
  EXPECT_TRUE(tmux.WaitForText("Select Topic to View"));
  EXPECT_TRUE(tmux.WaitForText("STARTING QUILLBOX"));
  EXPECT_TRUE(tmux.WaitForText("Return to Quillbox"));
  EXPECT_FALSE(tmux.Capture().find("Cannot find Help Files.") != std::string::npos);
  // The last topic lies on the second page.
  tmux.SendKey("End");
  EXPECT_TRUE(tmux.WaitForText("This is Quillbox version 8.00"));
  tmux.SendKey("Home");
  EXPECT_TRUE(tmux.WaitForText("Quillbox keeps a catalogue"));
  tmux.SendKey("Escape");
  EXPECT_TRUE(tmux.WaitForNoText("Select Topic to View"));
  EXPECT_TRUE(tmux.WaitForText("Quillbox for DOS Version 8.00"));

  testing::RunOk({"make", "-s", "-C", QB_SOURCE_DIR, "uninstall",
                  "DESTDIR=" + stage.path().string(),
                  "PREFIX=/" + in_stage.substr(0, in_stage.size() - 1)});
  EXPECT_EQ(FilesUnder(stage.path()), std::set<std::string>{});
}

}  // namespace
}  // namespace qb
