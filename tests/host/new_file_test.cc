/*
 * Checks a file that is written by position while unnamed or under a hidden name, and takes its
 * target's name only at Commit; destroyed without one, it leaves the folder as it was. Every test
 * runs once for each naming mode and expects the same result from both. Results are read back from
 * the folder through the shared fixture, so the tests judge what is on disk and not the object's
 * state.
 */
#include "platform/host/new_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/host/io_error.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::ReadFileBytes;
using testing::WriteFileBytes;

class NewFileTest : public ::testing::TestWithParam<NewFile::Naming> {
 protected:
  // The permissions checked below do not depend on the umask the tests run with.
  NewFileTest() : saved_mask_(::umask(022)) {}
  // The umask belongs to the whole process, so without this later tests in the same binary would
  // run with 022.
  ~NewFileTest() override { ::umask(saved_mask_); }

  static mode_t ModeOf(const std::string& path) {
    struct stat st;
    // lstat, not stat: a link left at the name must show as a link and not as the file it leads
    // to.
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
  }

  testing::TempDir dir_;
  mode_t saved_mask_;
};

TEST_P(NewFileTest, IsNamedOnlyWhenCommittedAndLeavesNothingWhenDropped) {
  WriteFileBytes(dir_.File("OLD.DAT"), "old");
  {
    NewFile file(dir_.File("OLD.DAT"), GetParam());
    // Positions count from 1, so this writes the first four bytes.
    file.WriteAt(1, "new!", 4);
    // Where the file system can create unnamed files, a kill now leaves nothing behind.
    const int probe = ::open(dir_.path().c_str(), O_TMPFILE | O_RDWR, 0600);
    // Support depends on the file system that holds the folder, so it is probed right there; the
    // probe has no name and is gone once closed.
    if (probe >= 0) ::close(probe);
    if (GetParam() == NewFile::Naming::kUnnamedWhereSupported && probe >= 0) {
      EXPECT_EQ(dir_.Names(), std::vector<std::string>{"OLD.DAT"});
    }
  }
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"OLD.DAT"});
  EXPECT_EQ(ReadFileBytes(dir_.File("OLD.DAT")), "old");

  NewFile file(dir_.File("OLD.DAT"), GetParam());
  // Written back to front: "w!" lands on bytes 3 and 4, then "ne" on 1 and 2, which makes "new!".
  file.WriteAt(3, "w!", 2);
  file.WriteAt(1, "ne", 2);
  file.Commit(/*replace_existing=*/true);
  EXPECT_EQ(ReadFileBytes(dir_.File("OLD.DAT")), "new!");
  // The object is still alive here, so a hidden name must be gone by the end of Commit, not only
  // after destruction.
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"OLD.DAT"});
}

TEST_P(NewFileTest, WrittenBackWhileWrittenKeepsEveryByteAndDropsClean) {
  std::string data;
  {
    NewFile file(dir_.File("BIG.DAT"), GetParam());
    for (int i = 0; i < 64; ++i) {
      const std::string chunk(size_t{1} << 16, static_cast<char>('A' + i % 26));
      // The next chunk starts one past what is already written: at 1, then 65537, and so on to 4
      // MiB after 64 chunks.
      file.WriteAt(static_cast<int64_t>(data.size()) + 1, chunk.data(), chunk.size());
      data += chunk;
      file.StartWriteBack();  // often while the last one still runs
    }
    file.Commit(/*replace_existing=*/true);
  }
  EXPECT_EQ(ReadFileBytes(dir_.File("BIG.DAT")), data);
  {
    NewFile dropped(dir_.File("BIG.DAT"), GetParam());
    dropped.WriteAt(1, "x", 1);
    // The object goes out of scope right after this, so dropping it must work even if the
    // write-back has not finished.
    dropped.StartWriteBack();
  }
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"BIG.DAT"});
  EXPECT_EQ(ReadFileBytes(dir_.File("BIG.DAT")), data);
}

TEST_P(NewFileTest, ReplacesALinkOrASetIdFileWithAnOrdinaryFile) {
  WriteFileBytes(dir_.File("victim"), "keep me");
  // The link's target carries set-id bits, so a write or a mode change that went through the link
  // would show in its contents or its mode.
  ASSERT_EQ(::chmod(dir_.File("victim").c_str(), 06755), 0);
  ASSERT_EQ(::symlink("victim", dir_.File("LINK").c_str()), 0);
  WriteFileBytes(dir_.File("SETUID"), "x");
  ASSERT_EQ(::chmod(dir_.File("SETUID").c_str(), 04777), 0);

  for (const char* name : {"LINK", "SETUID", "FRESH"}) {
    NewFile file(dir_.File(name), GetParam());
    file.WriteAt(1, "data", 4);
    file.Commit(/*replace_existing=*/true);
    // 0644 is 0666 less the umask of 022: neither the old file's 04777 nor the link target's mode
    // is handed on.
    EXPECT_EQ(ModeOf(dir_.File(name)), S_IFREG | 0644) << name;
    EXPECT_EQ(ReadFileBytes(dir_.File(name)), "data") << name;
  }
  EXPECT_EQ(ReadFileBytes(dir_.File("victim")), "keep me");
  EXPECT_EQ(ModeOf(dir_.File("victim")) & 07777, 06755u);
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"FRESH", "LINK", "SETUID", "victim"}));
}

TEST_P(NewFileTest, WithoutReplacingAnExistingNameOrLinkFailsAndChangesNothing) {
  WriteFileBytes(dir_.File("TAKEN"), "mine");
  // This link leads nowhere, so a check that followed links would take the name for free.
  ASSERT_EQ(::symlink("elsewhere", dir_.File("DANGLING").c_str()), 0);
  for (const char* name : {"TAKEN", "DANGLING"}) {
    NewFile file(dir_.File(name), GetParam());
    file.WriteAt(1, "data", 4);
    try {
      file.Commit(/*replace_existing=*/false);
      ADD_FAILURE() << name << " was replaced";
    } catch (const IoError& error) {
      EXPECT_EQ(error.error_number(), EEXIST) << name;
    }
  }
  EXPECT_EQ(ReadFileBytes(dir_.File("TAKEN")), "mine");
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"DANGLING", "TAKEN"}));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("elsewhere")));
}

TEST_P(NewFileTest, AMissingDirectoryIsAnIoError) {
  EXPECT_THROW(NewFile(dir_.File("none/FILE"), GetParam()), IoError);
}

// What a killed run left under a hidden name of the same target goes with the next file made
// for it; a live run's file, a link and another target's are left.
TEST_P(NewFileTest, RemovesWhatAKilledRunLeft) {
  // A child that has exited and been waited for yields a process id that no longer belongs to a
  // running process. _exit keeps the child from running the parent's exit handlers.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child);
  const std::string live = std::to_string(getpid());
  WriteFileBytes(dir_.File(".OLD.DAT.new-" + dead + "-17"), "stale");
  WriteFileBytes(dir_.File(".OLD.DAT.new-" + live + "-17"), "in use");
  WriteFileBytes(dir_.File(".NEW.DAT.new-" + dead + "-17"), "another file's");
  // Its name alone would mark it as stale; it must stay because it is a link.
  ASSERT_EQ(::symlink("elsewhere", dir_.File(".OLD.DAT.new-" + dead + "-18").c_str()), 0);

  NewFile file(dir_.File("OLD.DAT"), GetParam());
  file.WriteAt(1, "x", 1);
  // Only hidden names exist for OLD.DAT so far, so a commit that may not replace anything must
  // still succeed.
  file.Commit(/*replace_existing=*/false);
  std::vector<std::string> left = {".NEW.DAT.new-" + dead + "-17", ".OLD.DAT.new-" + dead + "-18",
                                   ".OLD.DAT.new-" + live + "-17", "OLD.DAT"};
  // The process ids change from run to run, so the expected order has to be worked out here.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(dir_.Names(), left);
}

INSTANTIATE_TEST_SUITE_P(BothNamings, NewFileTest,
                         ::testing::Values(NewFile::Naming::kUnnamedWhereSupported,
                                           NewFile::Naming::kHiddenName));

}  // namespace
}  // namespace qb
