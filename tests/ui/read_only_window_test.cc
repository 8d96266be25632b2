// The main window over a database opened for reading only: comment edits take no typing and
// say why, deleting a disk is refused with the reason before its question, and the file stays
// as it was.
#include <gtest/gtest.h>

#include "ui/main_window_fixture.h"

namespace qb {
namespace {

using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;

class ReadOnlyWindowTest : public testing::MainWindowTest {
 protected:
  void StartReadOnly() {
    Start(testing::BuildDatabase(
        4, {FixtureDisk("WORK", 360,
                        {FixtureDirectory{"\\", {FixtureFile("A.TXT", 0, 0, "old note")}}})}));
    // As OpenDatabase leaves a file it could open for reading only.
    session_.database.read_only_reason = "you have no permission to write it";
    bytes_ = testing::ReadFileBytes(path_);
  }
  std::string bytes_;
};

constexpr char kWhy[] =
    "Database D.QBW is open for reading only: you have no permission to write it.";

TEST_F(ReadOnlyWindowTest, CommentsTakeNoTypingAndSayWhy) {
  StartReadOnly();
  ClickLine("DISKLIST", 0);
  ClickLine("FILELIST", 0);
  Key(term::key::kInsert);
  Type("new");
  Settle();
  EXPECT_EQ(Text("COMMENTWINDOW"), "old note");
  EXPECT_EQ(Message().rfind(kWhy, 0), 0u) << Message();
  Enter();
  Settle();
  EXPECT_EQ(Message().rfind(kWhy, 0), 0u) << Message();
  EXPECT_TRUE(HasFocus("FILELIST"));
  EXPECT_EQ(testing::ReadFileBytes(path_), bytes_);
}

TEST_F(ReadOnlyWindowTest, DeletingADiskIsRefusedBeforeItsQuestion) {
  StartReadOnly();
  ClickLine("DISKLIST", 0);
  Key(term::key::kDelete);
  Enter();  // OK in the refusal
  Settle();
  ASSERT_EQ(window_->boxes.size(), 1u);
  EXPECT_EQ(window_->boxes[0].title, "Read-Only Database");
  EXPECT_EQ(window_->boxes[0].text.rfind(kWhy, 0), 0u);
  EXPECT_EQ(terminal_.bells(), 1);
  EXPECT_EQ(ListLines("DISKLIST").size(), 1u);
  EXPECT_EQ(testing::ReadFileBytes(path_), bytes_);
}

}  // namespace
}  // namespace qb
