// The status panel on the virtual screen: the open database's figures, the no-database state,
// the ZIP, Edit and drive buttons with their messages and colours.
#include <gtest/gtest.h>

#include "platform/forms/label.h"
#include "ui/main_window_fixture.h"

namespace qb {
namespace {

using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;

class StatusPanelTest : public testing::MainWindowTest {
 protected:
  // Three disks in use in 5 slots (one deleted between them), 20 dead records, 100 dead bytes.
  void StartWithThreeDisks() {
    Start(testing::BuildDatabase(
        5,
        {FixtureDisk("GAMES", 360, {FixtureDirectory{"\\", {FixtureFile("A.EXE")}}}),
         FixtureDisk(testing::kDeleted), FixtureDisk("BIG", 12345),
         FixtureDisk("WORK", 10, {FixtureDirectory{"\\", {FixtureFile("B.DOC")}}})},
        20, 100));
  }
  // Fills `drive` on the button and in the settings, as the configuration would.
  void SetDrive(const std::string& drive) {
    session_.settings.data_drive = drive;
    window_->RefreshStatusPanel();
    Settle();
  }
};

TEST_F(StatusPanelTest, ShowsTheFiguresOfTheOpenDatabase) {
  StartWithThreeDisks();
  const Database& db = session_.database;
  // 10 + 5 x 33 + two blocks of 4 + 1 + 20 bytes = 225 bytes: a data area of 50 bytes, of which
  // 20 x 20 + 100 = 500 bytes are dead: 1000 %.
  ASSERT_EQ(db.wasted_space_percentage, 1000);
  const struct {
    const char* control;
    const char* shown;
  } cases[] = {
      {"DBBUTTON", "D.QBW"}, {"USEDPANEL", "3"}, {"FREEBTN", "1000%"},  {"SIZEPANEL", "2K"},
      {"MAXBTN", "5"},       {"DRVBTN", "A:"},   {"ZIPBTN", "ZIP Off"}, {"EDITBTN", "Edit Off"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(ScreenText(c.control).find(c.shown), std::string::npos) << c.control << " shows\n"
                                                                      << ScreenText(c.control);
  }
}

// The true size, also past what a 16-bit field could hold, in M where K no longer fits.
TEST_F(StatusPanelTest, ShowsTheTrueSizeOfALargeDatabase) {
  std::string bytes = testing::BuildDatabase(5, {FixtureDisk("BIG", 12345)});
  bytes.resize(40'000'000);
  Start(bytes);
  EXPECT_EQ(Text("SIZEPANEL"), "38.1M");
  EXPECT_NE(ScreenText("SIZEPANEL").find("38.1M"), std::string::npos) << ScreenText("SIZEPANEL");
}

TEST_F(StatusPanelTest, WithoutADatabaseShowsNoNameAndZeros) {
  StartWithoutDatabase();
  EXPECT_EQ(Text("DBBUTTON"), "");
  EXPECT_EQ(Text("USEDPANEL"), "0");
  EXPECT_EQ(Text("FREEBTN"), "0%");
  EXPECT_EQ(Text("SIZEPANEL"), "0K");
  EXPECT_EQ(Text("MAXBTN"), "0");
  EXPECT_TRUE(ListLines("DISKLIST").empty());
}

TEST_F(StatusPanelTest, ZipButtonFlipsTheArchiveSwitch) {
  StartWithThreeDisks();
  const forms::Rect zip = Control("ZIPBTN").ScreenRect();
  // The last cell inside: the caption of the focused button is drawn inverted.
  const int inside_col = zip.col + zip.width - 2;
  Click("ZIPBTN");
  Settle();
  EXPECT_EQ(session_.settings.archive_switch, -1);
  EXPECT_EQ(Message(), "Archive filename extraction is now enabled.");
  EXPECT_EQ(Text("ZIPBTN"), "ZIP On");
  EXPECT_EQ(terminal_.ColorsAt(zip.row + 1, inside_col).bg, 14);
  Click("ZIPBTN");
  Settle();
  EXPECT_EQ(session_.settings.archive_switch, 0);
  EXPECT_EQ(Message(), "Archive filename extraction is now disabled.");
  EXPECT_EQ(Text("ZIPBTN"), "ZIP Off");
  EXPECT_EQ(terminal_.ColorsAt(zip.row + 1, inside_col).bg, 7);  // the frame's background
}

TEST_F(StatusPanelTest, EditButtonStoredOnStartsYellowAndTurnsOffToTheFileList) {
  session_.settings.comment_editing_switch = -1;
  StartWithThreeDisks();
  const forms::Rect edit = Control("EDITBTN").ScreenRect();
  EXPECT_EQ(Text("EDITBTN"), "Edit On");
  EXPECT_EQ(terminal_.ColorsAt(edit.row + 1, edit.col + 1).bg, 14);
  EXPECT_EQ(Message(), "");  // loading shows the state without announcing it
  Click("EDITBTN");
  Settle();
  EXPECT_EQ(Text("EDITBTN"), "Edit Off");
  EXPECT_EQ(Message(), "Comment editing is now disabled.");
  EXPECT_EQ(terminal_.ColorsAt(edit.row + 1, edit.col + 1).bg, 7);
  EXPECT_TRUE(HasFocus("FILELIST"));
  // The Action menu's item does the same.
  Menu('A', 'C');
  Settle();
  EXPECT_EQ(session_.settings.comment_editing_switch, -1);
  EXPECT_EQ(Message(), "Comment editing is now enabled.");
}

TEST_F(StatusPanelTest, DriveButtonStepsTheLetterAndWrapsRound) {
  StartWithThreeDisks();
  const struct {
    const char* before;
    term::MouseButton button;
    const char* after;
  } cases[] = {
      {"A:", term::MouseButton::kLeft, "B:"},
      {"P:", term::MouseButton::kLeft, "A:"},
      {"A:", term::MouseButton::kRight, "P:"},
      {"C:", term::MouseButton::kRight, "B:"},
  };
  for (const auto& c : cases) {
    SetDrive(c.before);
    Click("DRVBTN", c.button);
    Settle();
    EXPECT_EQ(session_.settings.data_drive, c.after) << c.before;
    EXPECT_EQ(Text("DRVBTN"), c.after);
    EXPECT_EQ(Control("DRVBTN").back_colour(), 7);
    EXPECT_EQ(Message(),
              "Clicking with mouse's left button increases the Data Drive letter by one; "
              "clicking with the right button decreases it by one.");
  }
}

TEST_F(StatusPanelTest, DriveButtonIsYellowWhileTheButtonIsHeld) {
  StartWithThreeDisks();
  const forms::Rect r = Control("DRVBTN").ScreenRect();
  terminal_.PushMouse(term::MouseButton::kLeft, term::MouseAction::kPress, r.row + 1, r.col + 2);
  Settle();
  EXPECT_EQ(Control("DRVBTN").back_colour(), 14);
  EXPECT_EQ(terminal_.ColorsAt(r.row + 1, r.col + 2).bg, 14);
}

TEST_F(StatusPanelTest, ConfiguredColoursReachTheirControls) {
  session_.settings.colour(ColourRole::kMainWindow) = {15, 1};
  session_.settings.colour(ColourRole::kStatusFrame) = {0, 3};
  session_.settings.colour(ColourRole::kCommentWindow) = {20, -4};  // unchecked in the file
  StartWithThreeDisks();
  for (ColourRole role :
       {ColourRole::kMainWindow, ColourRole::kStatusFrame, ColourRole::kCommentWindow}) {
    window_->ApplyColours(role);
  }
  window_->form().Unload();
  window_->form().Show();
  Settle();
  for (const char* name : {"DISKLABEL", "LABEL5", "LABEL6", "DATETIME", "DIRTEXT"}) {
    EXPECT_EQ(Control(name).fore_colour(), 15) << name;
    EXPECT_EQ(Control(name).back_colour(), 1) << name;
  }
  EXPECT_EQ(window_->form().back_colour(), 1);
  EXPECT_EQ(Control("DISKLIST").back_colour(), 4);  // not configured: as designed
  EXPECT_EQ(Control("COMMENTWINDOW").fore_colour(), 15);
  EXPECT_EQ(Control("COMMENTWINDOW").back_colour(), 0);
  // The database button and the switches take the frame's background.
  EXPECT_EQ(Control("DBBUTTON").back_colour(), 3);
  EXPECT_EQ(Control("ZIPBTN").back_colour(), 3);
  EXPECT_EQ(Control("EDITBTN").back_colour(), 3);
}

}  // namespace
}  // namespace qb
