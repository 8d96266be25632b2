// The Disk List and the File List on the virtual screen: their lines, opening a disk, choosing
// a file, a damaged block, and the window's focus rules.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/forms/dir_list_box.h"
#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "support/diskette_images.h"
#include "ui/main_window_fixture.h"

namespace qb {
namespace {

using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;
using testing::kDate;
using testing::kTime;

class ListsTest : public testing::MainWindowTest {
 protected:
  void StartWithDisks() {
    Start(testing::BuildDatabase(
        6, {FixtureDisk("GAMES", 10000,
                        {FixtureDirectory{"\\", {FixtureFile("README.TXT", kDate, kTime)}},
                         FixtureDirectory{"\\GAMES\\",
                                          {FixtureFile("CHESS.EXE", kDate, kTime, "my chess"),
                                           FixtureFile("MEMBER.TXT")}}}),
            FixtureDisk(testing::kNeverUsed), FixtureDisk("BIG", 10001), FixtureDisk("NOSPACE", 0),
            FixtureDisk("HUGE", 32767)}));
  }
  forms::ListBox& List(const char* name) { return static_cast<forms::ListBox&>(Control(name)); }
};

TEST_F(ListsTest, DiskListShowsEveryDiskInUseWithFreeSpaceAndCount) {
  StartWithDisks();
  EXPECT_EQ(ListLines("DISKLIST"), (std::vector<std::string>{
                                       "GAMES      10000K  3",
                                       "BIG         10.0M  0",
                                       "NOSPACE        ?K  0",
                                       "HUGE        32.7M  0",
                                   }));
  EXPECT_NE(ScreenText("DISKLIST").find("GAMES      10000K  3"), std::string::npos);
  EXPECT_EQ(List("DISKLIST").list_index(), -1);  // nothing opened until a disk is chosen
  EXPECT_TRUE(ListLines("FILELIST").empty());
}

TEST_F(ListsTest, OpeningADiskListsItsFilesWithTheCommentMarker) {
  StartWithDisks();
  ClickLine("DISKLIST", 0);
  Settle();
  EXPECT_EQ(ListLines("FILELIST"),
            (std::vector<std::string>{"README.TXT      ", "CHESS.EXE    <C>", "MEMBER.TXT      "}));
  EXPECT_EQ(window_->row_map(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(window_->open_slot(), 1);
  // Choosing a file: its date and time, its directory and its comment.
  ClickLine("FILELIST", 1);
  Settle();
  EXPECT_EQ(Text("DATETIME"), "03/07/1991 @ 14:22:06");
  EXPECT_EQ(Text("DIRTEXT"), " \\GAMES\\");
  EXPECT_EQ(Text("COMMENTWINDOW"), "my chess");
  EXPECT_NE(ScreenText("COMMENTWINDOW").find("my chess"), std::string::npos);
  // A record without a date shows an empty date box.
  ClickLine("FILELIST", 2);
  Settle();
  EXPECT_EQ(Text("DATETIME"), "");
  EXPECT_EQ(Text("COMMENTWINDOW"), "");
  // Another disk empties the boxes and lists its own files (none here).
  ClickLine("DISKLIST", 1);
  Settle();
  EXPECT_TRUE(ListLines("FILELIST").empty());
  EXPECT_EQ(Text("DIRTEXT"), "");
  EXPECT_EQ(Text("DATETIME"), "");
}

TEST_F(ListsTest, ArrowKeysOpenEachDiskInTurn) {
  StartWithDisks();
  Key(term::key::kDown);
  Settle();
  EXPECT_EQ(ListLines("FILELIST").size(), 3u);
  Key(term::key::kDown);
  Settle();
  EXPECT_EQ(window_->open_slot(), 3);
  EXPECT_TRUE(ListLines("FILELIST").empty());
}

TEST_F(ListsTest, CommentFilterListsOnlyMatchingCommentsUpperCased) {
  StartWithDisks();
  window_->results_filter().kind = ResultsFilter::Kind::kComment;
  window_->results_filter().comment_argument = "CHESS";
  ClickLine("DISKLIST", 0);
  Settle();
  EXPECT_EQ(ListLines("FILELIST"), (std::vector<std::string>{"CHESS.EXE    <C>"}));
  EXPECT_EQ(window_->row_map(), (std::vector<int>{2}));
  window_->results_filter() = {ResultsFilter::Kind::kFileName, "E.T", "", {}};
  ClickLine("DISKLIST", 0);
  Settle();
  EXPECT_EQ(ListLines("FILELIST"), (std::vector<std::string>{"README.TXT  "}));
}

TEST_F(ListsTest, ADamagedBlockIsReportedAndNothingIsListed) {
  std::string bytes = testing::BuildDatabase(
      3, {FixtureDisk("GAMES", 360, {FixtureDirectory{"\\", {FixtureFile("A.TXT")}}})});
  bytes[10 + 33 * 3] = 9;  // the directory's entry count no longer matches the disk record
  Start(bytes);
  ClickLine("DISKLIST", 0);
  Settle();
  EXPECT_EQ(Message(), "Unable to read disk GAMES from database " + path_ + ".");
  EXPECT_TRUE(ListLines("FILELIST").empty());
  EXPECT_EQ(session_.database.disks_in_use_count, 1);  // the database stays open as it was
}

// A directory too long for the box shows its end; the restore still takes the whole path.
TEST_F(ListsTest, TheDirectoryBoxShowsTheEndOfALongPathAndRestoreTakesItWhole) {
  std::string host_path;
  std::string dos_path = "\\";
  for (int level = 1; level <= 11; ++level) {
    const std::string name = "LEVEL0" + std::string(level < 10 ? "0" : "") + std::to_string(level);
    host_path += (level == 1 ? "" : "/") + name;
    dos_path += name + "\\";
  }
  testing::FatImage image(dir_.File("deep.img"), "DEEP");
  image.File("F.TXT", "not this one");
  for (size_t slash = host_path.find('/'); slash != std::string::npos;
       slash = host_path.find('/', slash + 1)) {
    image.Directory(host_path.substr(0, slash));
  }
  image.Directory(host_path).File(host_path + "/F.TXT", "the deep one");
  session_.drives.Map('A', {image.path()});
  Start(testing::BuildDatabase(
      3, {FixtureDisk("DEEP", 1000,
                      {FixtureDirectory{dos_path, {FixtureFile("F.TXT", kDate, kTime)}}})}));
  ClickLine("DISKLIST", 0);
  ClickLine("FILELIST", 0);
  Settle();
  EXPECT_EQ(Text("DIRTEXT"), " ...\\LEVEL009\\LEVEL010\\LEVEL011\\");
  EXPECT_NE(ScreenText("DIRTEXT").find("...\\LEVEL009\\LEVEL010\\LEVEL011\\"), std::string::npos);

  Ctrl('R');
  Settle();
  forms::Form* restore = app_.active_form();
  ASSERT_TRUE(restore != nullptr && restore->name() == "restoreform");
  std::filesystem::create_directory(dir_.File("target"));
  restore->Get<forms::DirListBox>("Dir1").SetPath(dir_.File("target"));
  Alt('R');
  Enter();  // "Restore File?"
  Settle();
  EXPECT_EQ(testing::ReadFileBytes(dir_.File("target/F.TXT")), "the deep one");
}

TEST_F(ListsTest, FocusRules) {
  StartWithDisks();
  EXPECT_TRUE(HasFocus("DISKLIST"));  // the first control of the tab order
  // The date and directory boxes pass the focus to the File List.
  Click("DATETIME");
  Settle();
  EXPECT_TRUE(HasFocus("FILELIST"));
  Click("DIRTEXT");
  Settle();
  EXPECT_TRUE(HasFocus("FILELIST"));
  // From the status panel's last button, Tab wraps round to the Disk List.
  Control("MAXBTN").SetFocus();
  Tab();
  Settle();
  EXPECT_TRUE(HasFocus("DISKLIST"));
  // Leaving the File List while the comment window holds text goes into the comment window,
  // which (editing off) keeps the focus for reading and refuses typing.
  ClickLine("DISKLIST", 0);
  ClickLine("FILELIST", 1);
  Settle();
  Tab();
  Type("xyz");
  Settle();
  EXPECT_TRUE(HasFocus("COMMENTWINDOW"));
  EXPECT_EQ(Text("COMMENTWINDOW"), "my chess");
  // A click elsewhere goes where the user clicked.
  ClickLine("FILELIST", 1);
  Click("EDITBTN");
  Settle();
  EXPECT_TRUE(HasFocus("EDITBTN"));
  Click("EDITBTN");  // editing off again
  // An empty comment window (editing off) passes the focus on at once.
  ClickLine("FILELIST", 0);
  Click("COMMENTWINDOW");
  Settle();
  EXPECT_TRUE(HasFocus("DBBUTTON"));
  // So does an empty message box.
  window_->SetMessage("");
  Click("MESSAGE");
  Settle();
  EXPECT_TRUE(HasFocus("DBBUTTON"));
}

TEST_F(ListsTest, TheMessageBoxRefusesTyping) {
  StartWithDisks();
  window_->SetMessage("Some progress text.");
  Click("MESSAGE");
  Type("abc");
  Settle();
  EXPECT_TRUE(HasFocus("MESSAGE"));
  EXPECT_EQ(Message(), "Some progress text.");
}

}  // namespace
}  // namespace qb
