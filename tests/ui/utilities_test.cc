// The Utilities menu's Compress, Expand and the two sorts on the virtual screen, from their
// menu items, the status panel's buttons and the Disk List's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/main_window_fixture.h"

namespace qb {
namespace {

using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;

class UtilitiesTest : public testing::MainWindowTest {
 protected:
  // Three disks in use in 5 slots (one deleted between them), 20 dead records.
  void StartWithThreeDisks() {
    // BIG has no directories and carries -1 where GAMES has 360 and WORK has 10; the Ctrl+F sort
    // below orders the disks by these values.
    Start(testing::BuildDatabase(
        5,
        {FixtureDisk("GAMES", 360,
                     {FixtureDirectory{"\\", {FixtureFile("A.EXE", 0, 0, "the game")}}}),
         FixtureDisk(testing::kDeleted), FixtureDisk("BIG", -1),
         FixtureDisk("WORK", 10, {FixtureDirectory{"\\", {FixtureFile("B.DOC")}}})},
        20, 0));
  }
  // Keeps the first eleven characters of a line, so the expected names are padded with blanks to
  // that width.
  std::vector<std::string> DiskNames() {
    std::vector<std::string> names;
    for (const std::string& line : ListLines("DISKLIST")) names.push_back(line.substr(0, 11));
    return names;
  }
};

TEST_F(UtilitiesTest, TheWastedSpaceButtonCompresses) {
  StartWithThreeDisks();
  // Opens GAMES first; the check that its File List is filled gives meaning to the later check
  // that compressing emptied it.
  ClickLine("DISKLIST", 0);
  Settle();
  ASSERT_FALSE(ListLines("FILELIST").empty());
  // The 20 dead records make the figure non-zero beforehand, so the 0% below must come from the
  // compression.
  EXPECT_NE(Text("FREEBTN"), "0%");
  Click("FREEBTN");
  Settle();
  EXPECT_EQ(Message(), "Database D.QBW compressed O.K.");
  EXPECT_EQ(Text("FREEBTN"), "0%");
  EXPECT_EQ(Control("FREEBTN").back_colour(), 7);
  EXPECT_TRUE(HasFocus("DISKLIST"));
  EXPECT_TRUE(ListLines("FILELIST").empty());
  EXPECT_EQ(DiskNames(), (std::vector<std::string>{"GAMES      ", "BIG        ", "WORK       "}));
  // Read through Reopen() instead of the window's own session, to check the stored result and not
  // just the display.
  EXPECT_EQ(Reopen()->database.dead_file_records, 0);
  EXPECT_TRUE(window_->boxes.empty());
}

TEST_F(UtilitiesTest, TheSlotCountButtonExpandsAndRefusesTooFew) {
  StartWithThreeDisks();
  Click("MAXBTN");
  // The new count must exceed the present 5, so 4 is refused. The first Enter submits it and the
  // second closes the refusal box.
  Type("4");
  Enter();
  Enter();  // the refusal
  Settle();
  // An ASSERT, because reading boxes[0] from an empty vector would be undefined behaviour.
  ASSERT_EQ(window_->boxes.size(), 1u);
  EXPECT_EQ(window_->boxes[0].text,
            "You entered an invalid number of diskettes.  The number must be greater than 5.");
  EXPECT_EQ(Text("MAXBTN"), "5");
  EXPECT_EQ(Control("MAXBTN").back_colour(), 7);

  // The same command from its menu item; 12 is above 5 and is accepted.
  Menu('U', 'E');
  Type("12");
  Enter();
  Settle();
  EXPECT_EQ(Message(), "Database D.QBW expanded O.K.");
  EXPECT_EQ(Text("MAXBTN"), "12");
  EXPECT_EQ(Control("MAXBTN").back_colour(), 7);
  EXPECT_TRUE(HasFocus("DISKLIST"));
  EXPECT_EQ(Reopen()->database.slot_count, 12);
}

TEST_F(UtilitiesTest, SortsFromTheMenuAndTheDiskListKeys) {
  StartWithThreeDisks();
  // Puts the focus on the Disk List, which takes the Ctrl keys, and opens GAMES so that the sort
  // can be seen to empty the File List.
  ClickLine("DISKLIST", 0);
  Ctrl('N');
  Settle();
  EXPECT_EQ(Message(), "Disk name sort complete.");
  EXPECT_EQ(DiskNames(), (std::vector<std::string>{"BIG        ", "GAMES      ", "WORK       "}));
  EXPECT_TRUE(ListLines("FILELIST").empty());
  Ctrl('F');
  Settle();
  // As text -1 sorts before 10 (the minus sign before the digit) and 360 last.
  EXPECT_EQ(DiskNames(), (std::vector<std::string>{"BIG        ", "WORK       ", "GAMES      "}));
  // Starts from the order Ctrl+F left, BIG, WORK, GAMES, so the menu's name sort has to swap the
  // last two.
  Menu('U', 'N');
  Settle();
  EXPECT_EQ(DiskNames(), (std::vector<std::string>{"BIG        ", "GAMES      ", "WORK       "}));
  const auto reopened = Reopen();
  EXPECT_EQ(reopened->database.disk(4).disk_name, "???????????");  // the deleted slot is gone
}

TEST_F(UtilitiesTest, WithoutADatabaseTheCommandsSaySo) {
  StartWithoutDatabase();
  for (const char* button : {"FREEBTN", "MAXBTN"}) {
    // Emptied on each pass; otherwise the box from FREEBTN would still be there and the count for
    // MAXBTN would be 2.
    window_->boxes.clear();
    Click(button);
    // Closes the notice, after which the button must show background 7 again.
    Enter();
    Settle();
    ASSERT_EQ(window_->boxes.size(), 1u) << button;
    EXPECT_EQ(window_->boxes[0].title, "No Open Database");
    EXPECT_EQ(Control(button).back_colour(), 7);
  }
}

}  // namespace
}  // namespace qb
