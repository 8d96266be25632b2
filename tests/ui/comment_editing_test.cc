// Comment editing in the main window, down to the bytes of the database file: single edits with
// Ins, the editing switch, Enter and Esc, the dead-bytes rules and failures to read or write.
#include <gtest/gtest.h>

#include "database/disk_block.h"
#include "platform/forms/text_box.h"
#include "ui/main_window_fixture.h"

namespace qb {
namespace {

using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;

class CommentEditingTest : public testing::MainWindowTest {
 protected:
  // WORK: A.TXT without a comment, B.TXT with a 10-byte one, C.TXT with a 4-byte one; the file
  // is 258 bytes long, the comments at 241 and 253.
  static std::string Database() {
    return testing::BuildDatabase(
        5, {FixtureDisk(
               "WORK", 360,
               {FixtureDirectory{"\\",
                                 {FixtureFile("A.TXT"), FixtureFile("B.TXT", 0, 0, "ten bytes!"),
                                  FixtureFile("C.TXT", 0, 0, "four")}}})});
  }
  // Opens WORK and chooses file `row`.
  void Choose(int row) {
    ClickLine("DISKLIST", 0);
    ClickLine("FILELIST", row);
    Settle();
  }
  void SetComment(const std::string& text) {
    static_cast<forms::TextBox&>(Control("COMMENTWINDOW")).SetText(text);
  }
  void EditingOn() {
    Click("EDITBTN");
    Settle();
  }
  int32_t DeadBytes() { return Reopen()->database.dead_bytes; }
  int32_t CommentPosition(int record) {
    std::unique_ptr<Session> fresh = Reopen();
    return LoadDisk(fresh->database, 1).files.at(record).comment_position;
  }
  std::string FileBytes() { return testing::ReadFileBytes(path_); }
};

TEST_F(CommentEditingTest, InsAllowsOneEditWhileEditingIsOff) {
  Start(Database());
  Choose(0);
  Key(term::key::kInsert);
  Settle();
  EXPECT_TRUE(HasFocus("COMMENTWINDOW"));
  EXPECT_EQ(Text("EDITBTN"), "Edit On");
  EXPECT_EQ(Message(), "Comment editing is now enabled.");
  Type("hello");
  Enter();
  Settle();
  // A file without a comment: the record appended at the end, nothing dead.
  EXPECT_EQ(StoredComment(1, 0), "hello");
  EXPECT_EQ(CommentPosition(0), 259);
  EXPECT_EQ(DeadBytes(), 0);
  EXPECT_EQ(ListLines("FILELIST")[0], "A.TXT        <C>");
  // The single edit is over: the switch is off again and says so.
  EXPECT_FALSE(window_->single_edit());
  EXPECT_EQ(Text("EDITBTN"), "Edit Off");
  EXPECT_EQ(Message(), "Comment editing is now disabled.");
  EXPECT_TRUE(HasFocus("FILELIST"));
}

// Leaving the window with Tab ends nothing; when the edit begins again it is still the one
// single edit, and its end puts the switch back to off, not to the on it showed meanwhile.
TEST_F(CommentEditingTest, ASingleEditResumedAfterTabStillEndsWithEditingOff) {
  Start(Database());
  Choose(0);
  Key(term::key::kInsert);
  Tab();  // out of the comment window, on to the File List
  Settle();
  ASSERT_FALSE(HasFocus("COMMENTWINDOW"));
  EXPECT_TRUE(window_->single_edit());
  ClickLine("FILELIST", 0);  // choosing the file again resumes the edit
  Settle();
  ASSERT_TRUE(HasFocus("COMMENTWINDOW"));
  Type("hello");
  Enter();
  Settle();
  EXPECT_EQ(StoredComment(1, 0), "hello");
  EXPECT_FALSE(window_->single_edit());
  EXPECT_EQ(session_.settings.comment_editing_switch, 0);
  EXPECT_EQ(Text("EDITBTN"), "Edit Off");
}

TEST_F(CommentEditingTest, DeadBytesFollowTheOldAndNewLengths) {
  const struct {
    int row;
    const char* text;
    int32_t dead_added;
    int32_t position;  // 0: removed
    const char* line;
  } cases[] = {
      {1, "tiny", 6, 241, "B.TXT        <C>"},           // shorter: written in place
      {1, "ten bytes?", 0, 241, "B.TXT        <C>"},     // same length: in place, nothing dead
      {1, "", 10, 0, "B.TXT           "},                // removed
      {2, "four and more", 4, 259, "C.TXT        <C>"},  // longer: appended
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    window_.reset();
    session_.settings.comment_editing_switch = 0;
    Start(Database());
    EditingOn();
    Choose(c.row);
    EXPECT_TRUE(HasFocus("COMMENTWINDOW"));
    SetComment(c.text);
    Enter();
    Settle();
    EXPECT_EQ(DeadBytes(), c.dead_added);
    EXPECT_EQ(CommentPosition(c.row), c.position);
    if (c.position != 0) {
      EXPECT_EQ(StoredComment(1, c.row), c.text);
    }
    EXPECT_EQ(ListLines("FILELIST")[c.row], c.line);
    EXPECT_EQ(StoredComment(1, 3 - c.row), c.row == 1 ? "four" : "ten bytes!");
    EXPECT_TRUE(HasFocus("FILELIST"));
  }
}

TEST_F(CommentEditingTest, EscAndAnEmptyEnterWriteNothing) {
  Start(Database());
  const std::string before = FileBytes();
  Choose(0);
  Key(term::key::kInsert);
  Type("not kept");
  Escape();
  Settle();
  EXPECT_EQ(FileBytes(), before);
  EXPECT_TRUE(HasFocus("FILELIST"));
  EXPECT_EQ(Text("EDITBTN"), "Edit Off");
  EXPECT_EQ(Text("COMMENTWINDOW"), "not kept");  // until another file is chosen
  // Enter in the empty window of a file without a comment.
  EditingOn();
  Choose(0);
  Enter();
  Settle();
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(CommentEditingTest, TextLeftUnsavedNeverCountsAsStored) {
  Start(Database());
  EditingOn();
  Choose(2);  // "four"
  Type("more ");
  Tab();  // leaves the window: nothing saved
  Settle();
  Click("COMMENTWINDOW");  // back: the edit begins anew with "more four" shown
  Enter();
  Settle();
  // Written as a longer text (appended), not in place over the bytes after the 4-byte record.
  EXPECT_EQ(StoredComment(1, 2), "more four");
  EXPECT_EQ(CommentPosition(2), 259);
  EXPECT_EQ(DeadBytes(), 4);
  EXPECT_EQ(StoredComment(1, 1), "ten bytes!");
}

TEST_F(CommentEditingTest, AnEditNeedsAChosenFile) {
  Start(Database());
  ClickLine("DISKLIST", 0);
  Settle();
  Control("FILELIST").SetFocus();
  Key(term::key::kInsert);  // nothing chosen in the File List
  Settle();
  EXPECT_EQ(terminal_.bells(), 1);
  EXPECT_EQ(Message(), "You must select a file before entering comment text.");
  EXPECT_TRUE(HasFocus("DISKLIST"));
}

TEST_F(CommentEditingTest, AnUnreadableCommentIsReportedAndNotOverwritten) {
  testing::Bytes bytes;
  bytes.Raw(Database());
  bytes.PatchI32(175 + 4 + 1 + 20 + 16, 100000);  // B.TXT's comment points past the end
  Start(bytes.str());
  const std::string before = FileBytes();
  Choose(1);
  EXPECT_EQ(Message(), "Unable to read the comment of B.TXT from database " + path_ + ".");
  Key(term::key::kInsert);
  Type("new");
  Enter();
  Settle();
  EXPECT_EQ(Message(), "Unable to save the comment of B.TXT in database " + path_ + ".");
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(ListLines("FILELIST")[1], "B.TXT        <C>");
}

}  // namespace
}  // namespace qb
