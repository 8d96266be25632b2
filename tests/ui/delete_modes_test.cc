// The Delete Disks and Delete Files modes on the virtual screen: their warnings, check marks
// and messages, the Del keys that switch a mode on for one action, and what deleting a disk
// leaves in the file.
#include <gtest/gtest.h>

#include "platform/forms/menu_bar.h"
#include "ui/main_window_fixture.h"

namespace qb {
namespace {

using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;

class DeleteModesTest : public testing::MainWindowTest {
 protected:
  // GAMES: 4 records in the directories \ and \A\ (paths of 1 and 3), comments of 10 and 7
  // bytes; WORK without files; dead counters 5 and 7.
  void StartWithTwoDisks() {
    Start(testing::BuildDatabase(
        4,
        {FixtureDisk("GAMES", 360,
                     {FixtureDirectory{
                          "\\", {FixtureFile("A.TXT", 0, 0, "ten bytes!"), FixtureFile("B.TXT")}},
                      FixtureDirectory{
                          "\\A\\", {FixtureFile("C.TXT", 0, 0, "seven!!"), FixtureFile("D.TXT")}}}),
         FixtureDisk("WORK", 720)},
        5, 7));
  }
  bool Checked(const char* item) { return window_->form().menu_bar().FindItem(item)->checked; }
};

TEST_F(DeleteModesTest, DeleteDisksItemAsksBeforeSwitchingOnAndNotBeforeSwitchingOff) {
  StartWithTwoDisks();
  Menu('A', 'D');
  Enter();  // OK in the warning
  Settle();
  ASSERT_EQ(window_->boxes.size(), 1u);
  EXPECT_EQ(window_->boxes[0].title, "Delete Disks?");
  EXPECT_EQ(window_->boxes[0].text,
            "WARNING!\r\n\r\nYou have specified that you want to delete disks from the "
            "Quillbox database.\r\n\r\nSelect the OK Button to enable Delete Disks mode, or the "
            "Cancel Button to return to normal operation.");
  EXPECT_EQ(window_->boxes[0].buttons, Buttons::kOkCancel);
  EXPECT_EQ(terminal_.bells(), 1);
  EXPECT_TRUE(window_->delete_disks_mode());
  EXPECT_TRUE(Checked("deletedisks"));
  EXPECT_EQ(Message(),
            "You have enabled the Delete Disks function.  You can disable it by re-selecting "
            "the Action -- Delete Disks menu item.");

  Menu('A', 'D');
  Settle();
  EXPECT_EQ(window_->boxes.size(), 1u);  // no question
  EXPECT_FALSE(window_->delete_disks_mode());
  EXPECT_FALSE(Checked("deletedisks"));
  EXPECT_EQ(Message(),
            "The Delete Disks function is now disabled.  Quillbox is now in normal mode.");

  Menu('A', 'D');
  Escape();  // Cancel: the mode stays off; the message box as the menu title left it
  Settle();
  EXPECT_FALSE(window_->delete_disks_mode());
  EXPECT_FALSE(Checked("deletedisks"));
  EXPECT_EQ(Message(), "");
}

TEST_F(DeleteModesTest, DeleteFilesItemEndsTheResultsFilterEitherWay) {
  StartWithTwoDisks();
  window_->results_filter().kind = ResultsFilter::Kind::kFileName;
  Menu('A', 'F');
  Key('F', 0, 'f');  // the second item with that letter
  Enter();
  Enter();
  Settle();
  EXPECT_EQ(window_->boxes.back().title, "Enable Delete Files Mode?");
  EXPECT_EQ(window_->boxes.back().text,
            "WARNING!\r\n\r\nYou have specified that you want to delete files from the "
            "Quillbox database.  \r\n\r\nSelect the OK Button to enable Delete Files mode, or "
            "the Cancel Button to return to normal operation.");
  EXPECT_TRUE(window_->DeleteFilesMode());
  EXPECT_TRUE(Checked("deletefiles"));
  EXPECT_EQ(window_->results_filter().kind, ResultsFilter::Kind::kNone);
  EXPECT_EQ(Message(),
            "You have enabled the Delete Files function.  You can disable it by re-selecting "
            "the Action -- Delete Files menu item.");
  window_->results_filter().kind = ResultsFilter::Kind::kComment;
  Menu('A', 'F');
  Key('F', 0, 'f');  // the second item with that letter
  Enter();
  Settle();
  EXPECT_FALSE(window_->DeleteFilesMode());
  EXPECT_FALSE(Checked("deletefiles"));
  EXPECT_EQ(window_->results_filter().kind, ResultsFilter::Kind::kNone);
  EXPECT_EQ(Message(),
            "The Delete files function is now disabled.  Quillbox is now in normal mode.");
}

TEST_F(DeleteModesTest, DelInTheDiskListDeletesTheChosenDiskWithTheModeOff) {
  StartWithTwoDisks();
  ClickLine("DISKLIST", 0);
  Key(term::key::kDelete);
  Key('Y', 0, 'y');
  Settle();
  ASSERT_EQ(window_->boxes.size(), 1u);
  EXPECT_EQ(window_->boxes[0].title, "Delete GAMES?");
  EXPECT_EQ(window_->boxes[0].text, "Do you really want to delete disk GAMES from the data base?");
  EXPECT_EQ(window_->boxes[0].buttons, Buttons::kYesNoFocusNo);
  // The mode is off again, its item unchecked.
  EXPECT_FALSE(window_->delete_disks_mode());
  EXPECT_FALSE(Checked("deletedisks"));
  // In the file: the slot freed, the counters raised by 4 records and 2 x 4 + 1 + 3 + 10 + 7.
  std::unique_ptr<Session> fresh = Reopen();
  EXPECT_EQ(fresh->database.disk(1).disk_name, "nullnullnul");
  EXPECT_EQ(fresh->database.disk(1).data_position, -1);
  EXPECT_EQ(fresh->database.dead_file_records, 5 + 4);
  EXPECT_EQ(fresh->database.dead_bytes, 7 + 29);
  // On the screen: the list without it, the new figures, no files.
  EXPECT_EQ(ListLines("DISKLIST"), (std::vector<std::string>{"WORK         720K  0"}));
  EXPECT_TRUE(ListLines("FILELIST").empty());
  EXPECT_EQ(Text("USEDPANEL"), "1");
}

TEST_F(DeleteModesTest, InDeleteDisksModeEveryChosenDiskIsOfferedAndNoKeepsIt) {
  StartWithTwoDisks();
  Menu('A', 'D');
  Enter();
  Settle();
  const std::string before = testing::ReadFileBytes(path_);
  ClickLine("DISKLIST", 0);
  Key('N', 0, 'n');
  Settle();
  EXPECT_EQ(window_->boxes.back().title, "Delete GAMES?");
  EXPECT_EQ(testing::ReadFileBytes(path_), before);
  EXPECT_EQ(ListLines("DISKLIST").size(), 2u);
  EXPECT_EQ(ListLines("FILELIST").size(), 4u);  // opened and listed
  ClickLine("DISKLIST", 1);
  Key('Y', 0, 'y');
  Settle();
  EXPECT_EQ(window_->boxes.back().title, "Delete WORK?");
  EXPECT_EQ(ListLines("DISKLIST"), (std::vector<std::string>{"GAMES        360K  4"}));
  EXPECT_TRUE(window_->delete_disks_mode());  // the mode stays on
}

// In the modes where choosing acts, the arrow keys only select and show: Down through the Disk
// List in Delete Disks mode asks nothing, Enter on the disk then offers it; in Delete Files
// mode and with editing on, moving through the File List deletes nothing and leaves the focus
// in the list.
TEST_F(DeleteModesTest, AKeyboardMoveOnlyShowsTheEntryEnterActs) {
  StartWithTwoDisks();
  Menu('A', 'D');
  Enter();
  Settle();
  const size_t boxes = window_->boxes.size();
  Control("DISKLIST").SetFocus();
  Key(term::key::kDown);
  Settle();
  EXPECT_EQ(window_->boxes.size(), boxes);
  EXPECT_EQ(ListLines("FILELIST").size(), 4u);  // GAMES opened and listed
  Key(term::key::kDown);
  Key(term::key::kUp);
  Enter();
  Key('N', 0, 'n');
  Settle();
  ASSERT_EQ(window_->boxes.size(), boxes + 1);
  EXPECT_EQ(window_->boxes.back().title, "Delete GAMES?");
  Menu('A', 'D');  // off again
  Settle();

  Menu('A', 'F');
  Key('F', 0, 'f');  // the second item with that letter
  Enter();
  Enter();  // OK in the warning
  session_.settings.comment_editing_switch = -1;
  Settle();
  const size_t before = window_->boxes.size();
  Control("FILELIST").SetFocus();
  Key(term::key::kDown);
  Key(term::key::kDown);
  Settle();
  EXPECT_EQ(window_->boxes.size(), before);
  EXPECT_TRUE(HasFocus("FILELIST"));
  EXPECT_EQ(Text("DIRTEXT"), " \\");
  EXPECT_EQ(Text("COMMENTWINDOW"), "");  // B.TXT's, shown
  Key(term::key::kUp);
  Settle();
  EXPECT_EQ(Text("COMMENTWINDOW"), "ten bytes!");
  EXPECT_TRUE(HasFocus("FILELIST"));
  Enter();
  Key('N', 0, 'n');
  Settle();
  ASSERT_GT(window_->boxes.size(), before);
  EXPECT_EQ(window_->boxes.back().title, "Delete \\A.TXT?");
}

TEST_F(DeleteModesTest, DelInTheFileListStartsTheDeletionWithTheModeOff) {
  StartWithTwoDisks();
  ClickLine("DISKLIST", 0);
  ClickLine("FILELIST", 2);
  Key(term::key::kDelete);
  Key('N', 0, 'n');  // No: the diskette is not touched
  Settle();
  ASSERT_FALSE(window_->boxes.empty());
  EXPECT_EQ(window_->boxes.back().title, "Delete \\A\\C.TXT?");
  EXPECT_FALSE(window_->DeleteFilesMode());
  EXPECT_EQ(ListLines("FILELIST").size(), 4u);
}

// A deletion refused in Delete Files mode leaves the chosen file's own comment in the window,
// so an edit begun then saves onto that file what it already had.
TEST_F(DeleteModesTest, ARefusedDeletionLeavesTheChosenFilesComment) {
  StartWithTwoDisks();
  session_.settings.comment_editing_switch = -1;
  ClickLine("DISKLIST", 0);
  ClickLine("FILELIST", 0);  // A.TXT: "ten bytes!"
  Settle();
  ASSERT_EQ(Text("COMMENTWINDOW"), "ten bytes!");
  Menu('A', 'F');
  Key('F', 0, 'f');  // the second item with that letter
  Enter();
  Enter();                   // OK: Delete Files mode
  ClickLine("FILELIST", 3);  // D.TXT, no comment
  Key('N', 0, 'n');          // not deleted
  Settle();
  ASSERT_EQ(window_->boxes.back().title, "Delete \\A\\D.TXT?");
  EXPECT_EQ(Text("COMMENTWINDOW"), "");
  Click("COMMENTWINDOW");
  Enter();
  Settle();
  EXPECT_EQ(ListLines("FILELIST")[3], "D.TXT       " + std::string(4, ' '));
}

}  // namespace
}  // namespace qb
