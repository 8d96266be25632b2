/*
 * Restores files from a FAT image into a temporary target folder and checks what the user is told
 * and what is left on disk. The fixture maps A: to a diskette labelled GAMES1, and its Restore()
 * queues the answers, runs the command and returns the status texts in order. The prompter keeps
 * its messages, boxes and bells between calls, so tests that count them either add up all calls or
 * put in a new prompter first. Failure tests also list the target folder, so that a half-written
 * file left behind would show.
 */
#include "disk/restore_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "database/create_database.h"
#include "database/open_database.h"
#include "support/diskette_images.h"
#include "support/failing_writes.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::FatImage;
using testing::ReadFileBytes;

// The i / 251 term keeps the pattern from repeating every 256 bytes. Bytes 0, 2048 and 4096 are 0,
// 8 and 16, so blocks written in the wrong order or twice would differ from the expected contents.
std::string Bytes(size_t n) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

class RestoreFileTest : public ::testing::Test {
 protected:
  // The file sizes matter: 5000 ends inside a block, 4096 is exactly two blocks of 2048, and
  // EMPTY.TXT has none. INNER.TXT exists only inside PACK.ZIP.
  RestoreFileTest() {
    FatImage image(dir.File("t.img"), "GAMES1");
    image.Directory("GAMES")
        .File("GAMES/PLAY.EXE", Bytes(5000))
        .File("GAMES/EVEN.DAT", Bytes(4096))
        .File("EMPTY.TXT", "")
        .File("QUILLBXD.CFG", "[quillbox]")
        .File("PACK.ZIP", testing::ZipArchive({{"INNER.TXT", "i"}}));
    session.drives.UseMap({});
    session.drives.Map('A', {image.path()});
    std::filesystem::create_directory(target());
  }

  std::string target() const { return dir.File("target"); }

  // The default is a single OK, for the first question. A test whose target file already exists
  // must add an answer for the replace question.
  std::vector<std::string> Restore(const std::string& name, const std::string& directory,
                                   std::vector<Answer> answers = {Answer::kOk}) {
    for (const Answer answer : answers) prompter.Answering(answer);
    std::vector<std::string> statuses;
    RestoreFile(session, prompter, {name, "GAMES1", directory, target()},
                [&](const std::string& text) { statuses.push_back(text); });
    return statuses;
  }

  std::vector<std::string> TargetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(target())) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator has no set order, so the names are sorted to compare with fixed lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared first and so destroyed last, after the session that uses files in it.
  testing::TempDir dir;
  Session session;
  testing::ScriptedPrompter prompter;
};

TEST_F(RestoreFileTest, CopiesInBlocksWithProgressReplacingAnOlderFile) {
  // The old file is longer than the new one, so a copy written over it without cutting it off
  // would leave 4000 bytes of x at the end.
  testing::WriteFileBytes(target() + "/PLAY.EXE", std::string(9000, 'x'));
  // Progress comes after each block of 2048 bytes, with the percentage cut down: 2048 / 5000 is
  // 40.96 and gives 40, 4096 / 5000 is 81.92 and gives 81.
  EXPECT_EQ(Restore("PLAY.EXE", "\\GAMES\\", {Answer::kOk, Answer::kYes}),
            (std::vector<std::string>{"Restoring the file.", " 40% complete.", " 81% complete.",
                                      " 100% complete.", "Restore operation completed O.K."}));
  EXPECT_EQ(ReadFileBytes(target() + "/PLAY.EXE"), Bytes(5000));
  ASSERT_EQ(prompter.MessageBoxes().size(), 2u);
  EXPECT_EQ(prompter.MessageBoxes()[0].text,
            "Proceed with restoring file:   PLAY.EXE\r\n\r\n          on diskette:   "
            "GAMES1\r\n\r\n          to directory:   " +
                target());
  EXPECT_EQ(prompter.MessageBoxes()[0].title, "Restore File?");
  EXPECT_EQ(prompter.MessageBoxes()[1].title, "Replace PLAY.EXE?");
  EXPECT_EQ(prompter.Message(), "File PLAY.EXE restored to path " + target() + " O.K.");
  EXPECT_FALSE(prompter.busy());

  // Two full blocks give exactly two progress texts; no empty third block is reported.
  EXPECT_EQ(Restore("EVEN.DAT", "\\GAMES\\"),
            (std::vector<std::string>{"Restoring the file.", " 50% complete.", " 100% complete.",
                                      "Restore operation completed O.K."}));
  EXPECT_EQ(ReadFileBytes(target() + "/EVEN.DAT"), Bytes(4096));
  // An empty file has no blocks, so no percentage is worked out, but the target file is still
  // made.
  EXPECT_EQ(Restore("EMPTY.TXT", "\\"),
            (std::vector<std::string>{"Restoring the file.", "Restore operation completed O.K."}));
  EXPECT_EQ(ReadFileBytes(target() + "/EMPTY.TXT"), "");
  // Only the three restored files are there, so no working file remains after a success.
  EXPECT_EQ(TargetNames(), (std::vector<std::string>{"EMPTY.TXT", "EVEN.DAT", "PLAY.EXE"}));
}

TEST_F(RestoreFileTest, WhatCannotBeOpenedOrIsNoPlainNameWritesNothing) {
  struct Case {
    std::string name;
    std::string directory;
  };
  // Every case must fail before anything is written. The name with a NUL is built with its length
  // of 10, since a plain C string would end at PLAY.EXE, a file that does exist on the diskette.
  const Case cases[] = {
      {"INNER.TXT", "\\"},           // an archive member: no file of its own
      {"PLAY.EXE", "\\"},            // another directory: the wrong diskette
      {"../PLAY.EXE", "\\GAMES\\"},  // names that would leave the target directory
      {"..", "\\"},
      {".", "\\"},
      {"GAMES/PLAY.EXE", "\\"},
      {std::string("PLAY.EXE\0X", 10), "\\GAMES\\"},
      {"PLAY.EXE", "\\GAMES\\..\\GAMES\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Restore(c.name, c.directory),
              (std::vector<std::string>{"Restoring the file.",
                                        "Can't open source or target file.  Wrong disk?"}))
        << c.name;
  }
  // One bell for each of the eight cases; the first question rings none.
  EXPECT_EQ(prompter.bells(), 8);
  EXPECT_TRUE(TargetNames().empty());
  // The case "../PLAY.EXE" would have landed here, one level above the target.
  EXPECT_FALSE(std::filesystem::exists(dir.File("PLAY.EXE")));
  // A folder of the file's name in the target cannot be replaced by the file.
  std::filesystem::create_directory(target() + "/PLAY.EXE");
  EXPECT_EQ(Restore("PLAY.EXE", "\\GAMES\\").back(),
            "Can't open source or target file.  Wrong disk?");
  EXPECT_EQ(TargetNames(), std::vector<std::string>{"PLAY.EXE"});
  std::filesystem::remove(target() + "/PLAY.EXE");
  std::filesystem::remove(target());
  // Here the target folder itself is gone, and it gets the same text as a wrong diskette.
  EXPECT_EQ(Restore("PLAY.EXE", "\\GAMES\\").back(),
            "Can't open source or target file.  Wrong disk?");
}

TEST_F(RestoreFileTest, CancelAndNoFileDoNothing) {
  // No status text at all means that the copy was not started.
  EXPECT_TRUE(Restore("PLAY.EXE", "\\GAMES\\", {Answer::kCancel}).empty());
  std::vector<std::string> statuses;
  // With no file selected the command returns before its first question, so the box count below is
  // still the one from the cancelled call.
  RestoreFile(session, prompter, {"", "GAMES1", "\\", target()},
              [&](const std::string& text) { statuses.push_back(text); });
  EXPECT_TRUE(statuses.empty());
  EXPECT_EQ(prompter.MessageBoxes().size(), 1u);
  EXPECT_TRUE(TargetNames().empty());
}

TEST_F(RestoreFileTest, AFailedCopyKeepsTheOldFile) {
  testing::WriteFileBytes(target() + "/PLAY.EXE", "the old one");
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the size limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
  // the write fail with an error that the command can report.
  const sighandler_t old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // The first block ends at 2048, within the limit, and the second would end at 4096, beyond it.
  // That is why 40% is the last progress text. Only the soft limit is lowered, so it can be raised
  // again.
  limited.rlim_cur = 3000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::vector<std::string> statuses =
      Restore("PLAY.EXE", "\\GAMES\\", {Answer::kOk, Answer::kYes});
  // The limit covers the whole process, so it is lifted before the checks and before any other
  // test writes a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);

  EXPECT_EQ(statuses, (std::vector<std::string>{"Restoring the file.", " 40% complete."}));
  EXPECT_EQ(prompter.Message(), "Unable to restore PLAY.EXE to path " + target() +
                                    ".  Probable disk full or disk error.");
  EXPECT_EQ(prompter.bells(), 2);  // the replace question and the failure
  EXPECT_EQ(ReadFileBytes(target() + "/PLAY.EXE"), "the old one");
  // The unfinished copy must be gone too, not only the old file kept.
  EXPECT_EQ(TargetNames(), (std::vector<std::string>{"PLAY.EXE"}));
}

// The copy keeps the diskette's date and time as mcopy -m does, in the zone of the process (a
// zone five hours east, given by rule so that no zone file is needed, as well as UTC).
TEST_F(RestoreFileTest, TheCopyKeepsTheDiskettesDateAndTimeAsMcopyDoes) {
  // FAT keeps times in steps of two seconds, so an even second is needed for an exact comparison.
  const std::time_t stamp = testing::FixtureTime(1991, 3, 7, 14, 22, 6);
  // Adds the file to the image the constructor made and A: is mapped to.
  FatImage::Existing(dir.File("t.img")).File("GAMES/DATED.TXT", "dated", stamp);
  auto mtime = [](const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mtime;
  };
  for (const char* zone : {"UTC", "XST-5"}) {
    // TZ belongs to the process: the restore reads it here, and the mcopy started below must run
    // in the same zone for the two times to agree.
    setenv("TZ", zone, 1);
    tzset();
    // Without this the second round would meet the file of the first and ask to replace it, and
    // Restore queues only an OK.
    std::filesystem::remove(target() + "/DATED.TXT");
    Restore("DATED.TXT", "\\GAMES\\");
    const std::string by_mcopy = dir.File(std::string("mcopy-") + zone);
    testing::RunOk({"mcopy", "-m", "-i", dir.File("t.img"), "::/GAMES/DATED.TXT", by_mcopy});
    EXPECT_EQ(mtime(target() + "/DATED.TXT"), mtime(by_mcopy)) << zone;
    // A diskette stores local time without a zone, so 14:22:06 read five hours east of UTC is
    // 09:22:06 UTC, 18000 seconds earlier. In a POSIX TZ rule the minus sign means east.
    EXPECT_EQ(mtime(target() + "/DATED.TXT"),
              std::string(zone) == "UTC" ? stamp : stamp - 5 * 3600);
  }
  testing::PrepareFatTools();
}

// A restore is one new file: a failure at any write of it (data, date, sync) leaves the old
// file of that name whole and is reported as a failure.
TEST_F(RestoreFileTest, AFailureAtAnyWriteOfTheCopyKeepsTheOldFile) {
  // Round n makes the n-th write fail. The loop ends at the first n that the copy does not reach,
  // when every write has had its turn and the restore runs through.
  for (int n = 1;; ++n) {
    testing::WriteFileBytes(target() + "/PLAY.EXE", "the old one");
    // The same object is reused for all rounds, so a new prompter keeps an earlier failure message
    // from passing for this one.
    prompter = testing::ScriptedPrompter();
    bool reached = false;
    {
      // The faults last only for this block. reached() must be read before they go, and the checks
      // and the next round's setup run without them.
      const testing::WriteFaults faults("PLAY.EXE", n, testing::WriteFaults::Mode::kFail);
      Restore("PLAY.EXE", "\\GAMES\\", {Answer::kOk, Answer::kYes});
      reached = faults.reached();
    }
    if (!reached) {
      EXPECT_EQ(ReadFileBytes(target() + "/PLAY.EXE"), Bytes(5000));
      // Without this the test would also pass if the faults never struck and the loop ended at n =
      // 1.
      EXPECT_GT(n, 4);  // three blocks, the date, the sync
      break;
    }
    EXPECT_EQ(ReadFileBytes(target() + "/PLAY.EXE"), "the old one") << n;
    EXPECT_EQ(prompter.Message(), "Unable to restore PLAY.EXE to path " + target() +
                                      ".  Probable disk full or disk error.")
        << n;
    EXPECT_EQ(TargetNames(), (std::vector<std::string>{"PLAY.EXE"})) << n;
  }
}

// A folder of images puts in the one labelled with the disk's name before the copy; without
// such an image it stays as it is and the copy finds no diskette.
TEST_F(RestoreFileTest, AChangerPutsInTheImageLabelledWithTheDisksName) {
  const std::filesystem::path box = dir.path() / "box";
  std::filesystem::create_directory(box);
  // This image comes first in the folder and holds a file of the same path with other contents, so
  // taking the first image instead of the labelled one would show in the restored bytes.
  FatImage(dir.File("box/1other.img"), "OTHER").Directory("GAMES").File("GAMES/PLAY.EXE", "not it");
  // The copy keeps the label GAMES1. The image is chosen by that label, not by its file name or
  // its place in the folder.
  std::filesystem::copy_file(dir.File("t.img"), box / "2games1.img");
  FatImage(dir.File("box/3last.img"), "LAST");
  session.drives.Map('A', {box.string()});
  Restore("PLAY.EXE", "\\GAMES\\");
  EXPECT_EQ(ReadFileBytes(target() + "/PLAY.EXE"), Bytes(5000));
  EXPECT_EQ(session.drives.LoadedImage('A'), (box / "2games1.img").string());

  std::filesystem::remove(box / "2games1.img");
  session.drives.DiskettePlaced("A:");  // 3last.img, which stays in
  std::vector<std::string> statuses;
  prompter.Answering(Answer::kOk);
  // Restores to the parent folder, which has no PLAY.EXE yet, so the single OK is enough. In
  // target() the file from above would bring up the replace question.
  RestoreFile(session, prompter, {"PLAY.EXE", "GAMES1", "\\GAMES\\", dir.path().string()},
              [&](const std::string& text) { statuses.push_back(text); });
  EXPECT_EQ(statuses.back(), "Can't open source or target file.  Wrong disk?");
  // The search for the label must not leave another image in the drive, or empty it, when it finds
  // nothing.
  EXPECT_EQ(session.drives.LoadedImage('A'), (box / "3last.img").string());
  EXPECT_EQ(prompter.Message(), "No image of the folder of drive A: is labelled GAMES1.");
}

// An existing file is replaced only on Yes, and No (the default) leaves it and everything
// else as it was.
TEST_F(RestoreFileTest, ReplacingAFileAsksWithNoUnderTheCursor) {
  testing::WriteFileBytes(target() + "/PLAY.EXE", "the old one");
  // The empty list shows that the question comes before the first status text, so No ends the
  // command before any copying.
  EXPECT_TRUE(Restore("PLAY.EXE", "\\GAMES\\", {Answer::kOk, Answer::kNo}).empty());
  ASSERT_EQ(prompter.MessageBoxes().size(), 2u);
  const testing::Prompt question = prompter.MessageBoxes()[1];
  EXPECT_EQ(question.text,
            "A file named PLAY.EXE already exists in " + target() +
                ".\r\n\r\nDo you want to replace it with the file from the diskette?");
  EXPECT_EQ(question.title, "Replace PLAY.EXE?");
  // The focus is on No, so confirming without looking keeps the file.
  EXPECT_EQ(question.buttons, Buttons::kYesNoFocusNo);
  EXPECT_EQ(question.icon, Icon::kQuestion);
  EXPECT_EQ(prompter.Message(), "Restore File function cancelled.");
  EXPECT_FALSE(prompter.busy());
  EXPECT_EQ(ReadFileBytes(target() + "/PLAY.EXE"), "the old one");
  EXPECT_EQ(TargetNames(), std::vector<std::string>{"PLAY.EXE"});

  EXPECT_EQ(Restore("PLAY.EXE", "\\GAMES\\", {Answer::kOk, Answer::kYes}).back(),
            "Restore operation completed O.K.");
  EXPECT_EQ(ReadFileBytes(target() + "/PLAY.EXE"), Bytes(5000));
  EXPECT_TRUE(prompter.AllAnswersUsed());
}

// Whatever the restored file replaces (a set-id file, a link to one), it is a new ordinary
// file with the permissions of a new file, and what a link pointed to is untouched.
TEST_F(RestoreFileTest, TheRestoredFileHasOrdinaryPermissions) {
  // A new file asks for mode 0666, and mask 027 takes off group write and all rights of others,
  // which leaves the 0640 expected below.
  const mode_t saved_mask = umask(027);
  testing::WriteFileBytes(target() + "/PLAY.EXE", "set-id");
  ASSERT_EQ(chmod((target() + "/PLAY.EXE").c_str(), 06777), 0);
  testing::WriteFileBytes(dir.File("victim"), "keep me");
  ASSERT_EQ(chmod(dir.File("victim").c_str(), 04755), 0);
  // Writing through this link would change the victim file, so the restore has to replace the link
  // itself.
  ASSERT_EQ(symlink(dir.File("victim").c_str(), (target() + "/EVEN.DAT").c_str()), 0);

  for (const char* name : {"PLAY.EXE", "EVEN.DAT", "EMPTY.TXT"}) {
    const std::string directory = std::string(name) == "EMPTY.TXT" ? "\\" : "\\GAMES\\";
    // EMPTY.TXT is not in the target yet, so no replace question is asked for it.
    const std::vector<Answer> answers = std::string(name) == "EMPTY.TXT"
                                            ? std::vector<Answer>{Answer::kOk}
                                            : std::vector<Answer>{Answer::kOk, Answer::kYes};
    EXPECT_EQ(Restore(name, directory, answers).back(), "Restore operation completed O.K.") << name;
    struct stat st;
    // lstat looks at the name itself and does not follow a link. The comparison covers the file
    // type and the set-id bits as well as the permissions, so a link left in place or an inherited
    // 06000 would fail.
    ASSERT_EQ(lstat((target() + "/" + name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode, S_IFREG | 0640) << name;
  }
  umask(saved_mask);
  EXPECT_EQ(ReadFileBytes(target() + "/EVEN.DAT"), Bytes(4096));
  EXPECT_EQ(ReadFileBytes(dir.File("victim")), "keep me");
  struct stat st;
  ASSERT_EQ(stat(dir.File("victim").c_str(), &st), 0);
  // The set-id bit must still be there as well, so neither the contents nor the mode of the linked
  // file were touched.
  EXPECT_EQ(st.st_mode & 07777, 04755u);
  EXPECT_EQ(TargetNames(), (std::vector<std::string>{"EMPTY.TXT", "EVEN.DAT", "PLAY.EXE"}));
}

// The open database and the configuration file of the current directory are never
// replaced, under whatever name or link the target reaches them: not even a Yes gets there.
TEST_F(RestoreFileTest, NeverReplacesTheOpenDatabaseOrTheConfigurationFile) {
  // A prompter of its own keeps the messages of creating and opening the database out of the ones
  // checked below.
  testing::ScriptedPrompter quiet;
  ASSERT_TRUE(CreateDatabase(target(), 3, "PLAY.EXE", quiet));
  session.database_path = target() + "/PLAY.EXE";
  ASSERT_TRUE(OpenDatabase(session, quiet));
  const std::string database = ReadFileBytes(target() + "/PLAY.EXE");
  // The destructor goes back to the saved directory even when an ASSERT leaves the test early.
  // Otherwise later tests would run inside a temporary folder of this one.
  struct WorkingDirectory {
    std::filesystem::path saved = std::filesystem::current_path();
    ~WorkingDirectory() { std::filesystem::current_path(saved); }
  } working_directory;
  std::filesystem::current_path(target());
  testing::WriteFileBytes(target() + "/Quillbxd.Cfg", "settings");
  // A hard link is the same file under a second name, so comparing paths would not be enough to
  // recognise the database.
  ASSERT_EQ(link((target() + "/PLAY.EXE").c_str(), (target() + "/EVEN.DAT").c_str()), 0);
  // A relative link is resolved from the folder it lies in, so it points to the Quillbxd.Cfg
  // beside it.
  ASSERT_EQ(symlink("Quillbxd.Cfg", (target() + "/EMPTY.TXT").c_str()), 0);

  const std::string kDatabase =
      " would replace the open database.  Open another database before restoring a file in "
      "its place.";
  const std::string kConfiguration =
      " would replace the configuration file quillbxd.cfg.  Restore it to another directory.";
  const struct Case {
    std::string name;
    std::string directory;
    std::string why;
  } cases[] = {
      {"PLAY.EXE", "\\GAMES\\", kDatabase},    // the database itself
      {"EVEN.DAT", "\\GAMES\\", kDatabase},    // another name of it
      {"EMPTY.TXT", "\\", kConfiguration},     // a link to the configuration file
      {"QUILLBXD.CFG", "\\", kConfiguration},  // its name in another case
  };
  for (const Case& c : cases) {
    prompter = testing::ScriptedPrompter();
    // A Yes is queued, but the second box only gives the reason for the refusal, and the command
    // ends there whatever the answer.
    EXPECT_TRUE(Restore(c.name, c.directory, {Answer::kOk, Answer::kYes}).empty()) << c.name;
    ASSERT_EQ(prompter.MessageBoxes().size(), 2u) << c.name;
    EXPECT_EQ(prompter.MessageBoxes()[1].text, "File " + c.name + c.why);
    EXPECT_EQ(prompter.MessageBoxes()[1].icon, Icon::kExclamation);
    EXPECT_EQ(prompter.Message(), "Restore File function cancelled.");
  }
  EXPECT_EQ(ReadFileBytes(target() + "/PLAY.EXE"), database);
  EXPECT_EQ(ReadFileBytes(target() + "/Quillbxd.Cfg"), "settings");
  EXPECT_EQ(TargetNames(),
            (std::vector<std::string>{"EMPTY.TXT", "EVEN.DAT", "PLAY.EXE", "Quillbxd.Cfg"}));

  // Elsewhere the name of the configuration file is a name like any other.
  std::filesystem::current_path(working_directory.saved);
  prompter = testing::ScriptedPrompter();
  // One OK is enough: QUILLBXD.CFG and Quillbxd.Cfg are two different names here, so there is no
  // existing file to ask about.
  EXPECT_EQ(Restore("QUILLBXD.CFG", "\\").back(), "Restore operation completed O.K.");
  EXPECT_EQ(ReadFileBytes(target() + "/QUILLBXD.CFG"), "[quillbox]");
}

TEST(RestoreStatusText, FollowsTheSelectionAndThePath) {
  EXPECT_EQ(RestoreStatusText("", "/home"), "No file to restore.");
  EXPECT_EQ(RestoreStatusText("PLAY.EXE", ""), "Select path to restore to.");
  EXPECT_EQ(RestoreStatusText("PLAY.EXE", "/home"), "Ready to restore file.");
  // The root already ends in a slash, so no second one is added; other folders get one before the
  // name.
  EXPECT_EQ(RestoreTargetFile("/", "PLAY.EXE"), "/PLAY.EXE");
  EXPECT_EQ(RestoreTargetFile("/home/u", "PLAY.EXE"), "/home/u/PLAY.EXE");
}

}  // namespace
}  // namespace qb
