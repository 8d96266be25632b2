// The screen report window on the virtual screen: its layout per type, the lines, the keys,
// the comment box of type 3, and the main window after it is closed.
#include "ui/screen_report_form.h"

#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "report/report_fixture.h"
#include "support/checkpoint_terminal.h"
#include "support/scripted_prompter.h"
#include "ui/main_window_fixture.h"

namespace qb {
namespace {

using testing::CheckpointTerminal;
using testing::DosDate;
using testing::ScriptedPrompter;

// Show returns only when the report window has closed. The checks are therefore queued with Then
// before the call and run while the window is open, and the last step has to press Escape.
class ScreenReportFormTest : public testing::ReportFixture {
 protected:
  // Valid only inside a queued step, while the report is the active form.
  forms::Form& Window() { return *app_.active_form(); }
  forms::Control& Get(const char* name) { return *Window().Find(name); }
  forms::ListBox& List() { return Window().Get<forms::ListBox>("scrndata"); }
  std::string Focused() { return Window().focused() ? Window().focused()->name() : ""; }
  void Show(int type) {
    session_.settings.report_type = static_cast<int16_t>(type);
    ShowScreenReport(app_, session_, prompter_);
  }

  CheckpointTerminal terminal_;
  forms::Application app_{terminal_};
  ScriptedPrompter prompter_;
};

TEST_F(ScreenReportFormTest, LayoutPerType) {
  Open({{"GAMES", 360, {{"\\", {{"B.TXT", DosDate(1991, 3, 7), 0, "tax"}, {"A.EXE"}}}}}});
  // A column of -1 means that the type has no date and time labels, and the test then expects the
  // date label hidden.
  const struct {
    int type, width, list_width, header1_col, header2_col, date_col, time_col;
    const char *header1, *header2;
  } cases[] = {
      {1, 58, 52, 5, 40, 22, 32, "File Name", "Disk Name"},
      {2, 58, 52, 5, 17, 34, 45, "Disk Name", "File Name"},
      {3, 76, 70, 5, 30, -1, -1, "File Name", "Comment (or blank if none)"},
      {4, 38, 32, 5, 21, -1, -1, "Disk Name", "Free Space"},
      {5, 38, 32, 5, 19, -1, -1, "Free Space", "Disk Name"},
  };
  for (const auto& c : cases) {
    // Capturing c by reference works because the step runs within Show, before the loop moves on
    // to the next case.
    terminal_.Then([&] {
      SCOPED_TRACE(c.type);
      EXPECT_EQ(Window().caption(), "Quillbox Screen Report");
      EXPECT_EQ(Window().Bounds().width, c.width);
      EXPECT_EQ(Window().Bounds().height, 23);
      EXPECT_EQ(Window().Bounds().row, 1);
      EXPECT_EQ(List().width(), c.list_width);
      // Type 3 gives up one row of the list, the type that also shows the comment box.
      EXPECT_EQ(List().height(), c.type == 3 ? 14 : 15);
      EXPECT_EQ(Get("header1").caption(), c.header1);
      EXPECT_EQ(Get("header1").col(), c.header1_col);
      EXPECT_EQ(Get("header1").width(), static_cast<int>(std::string(c.header1).size()));
      EXPECT_EQ(Get("header2").caption(), c.header2);
      EXPECT_EQ(Get("header2").col(), c.header2_col);
      EXPECT_EQ(Get("datelabel").visible(), c.date_col >= 0);
      if (c.date_col >= 0) {
        EXPECT_EQ(Get("datelabel").col(), c.date_col);
        EXPECT_EQ(Get("timelabel").col(), c.time_col);
      }
      EXPECT_EQ(Get("Text").visible(), c.type == 3);
      EXPECT_EQ(Focused(), "scrndata");
      // The database has one disk with two files: types 1 to 3 list files and give two lines,
      // types 4 and 5 list disks and give one.
      EXPECT_EQ(List().ListCount(), c.type >= 4 ? 1 : 2);
      EXPECT_TRUE(terminal_.Contains("Close")) << terminal_.Dump();
      // Colours: the window as MESSAGE, the list as the Disk List.
      using Colors = term::VirtualTerminal::Colors;
      const forms::Rect list = List().ScreenRect();
      // One row down and three columns in lies inside the border, on the first line of the list.
      EXPECT_EQ(terminal_.ColorsAt(list.row + 1, list.col + 3), (Colors{11, 4}));
      EXPECT_EQ(Window().back_colour(), 2);
      terminal_.Escape();
    });
    Show(c.type);
    // The second, empty message clears the waiting text once the report is done.
    EXPECT_EQ(prompter_.messages(),
              (std::vector<std::string>{"Creating screen report.  Please wait...", ""}));
    // A new prompter starts with no messages, so the next type is compared with its own two only.
    prompter_ = ScriptedPrompter();
  }
}

TEST_F(ScreenReportFormTest, KeysMoveThroughTheLinesOnScreen) {
  // Four disks of 25 files make 100 lines, so the last index is 99 and the last file F0100.
  Open(testing::NumberedDisks(4, 25));
  // Keys pushed in one step take effect after it ends, so each result is checked in the next step.
  terminal_.Then([&] {
    EXPECT_TRUE(terminal_.Contains("F0001")) << terminal_.Dump();
    terminal_.PushKey(term::key::kEnd);
  });
  terminal_.Then([&] {
    EXPECT_EQ(List().list_index(), 99);
    EXPECT_TRUE(terminal_.Contains("F0100")) << terminal_.Dump();
    EXPECT_FALSE(terminal_.Contains("F0001"));
    terminal_.PushKey(term::key::kHome);
    terminal_.PushKey(term::key::kPageDown);
    terminal_.PushKey(term::key::kDown);
  });
  terminal_.Then([&] {
    // 13 lines show inside the border; a page moves 12.
    EXPECT_EQ(List().list_index(), 12 + 1);
    // Indexes count from 0 and file names from 1, so index 13 is F0014. The line starts with a
    // blank, which makes six characters.
    EXPECT_EQ(List().text().substr(0, 6), " F0014");
    terminal_.Escape();
  });
  Show(1);
}

TEST_F(ScreenReportFormTest, TypeThreeShowsTheChosenCommentAndSkipsAnEmptyBox) {
  Open({{"GAMES", 360, {{"\\", {{"B.TXT", 0, 0, "tax 1991"}, {"A.EXE"}}}}}});
  terminal_.Then([&] {
    auto& text = Window().Get<forms::TextBox>("Text");
    terminal_.PushKey(term::key::kDown);  // selects A.EXE: no comment
    terminal_.Then([&] {
      EXPECT_EQ(text.text(), "");
      // With the comment box empty, Tab must go past it to the button.
      terminal_.Tab();
      terminal_.Then([&] {
        EXPECT_EQ(Focused(), "Command1");
        List().SetFocus();
        terminal_.PushKey(term::key::kDown);
        terminal_.Then([&] {
          EXPECT_EQ(text.text(), "B.TXT         <C> = tax 1991");
          // Now the box holds text, so the same Tab stops there; the typed x must leave the text
          // unchanged.
          terminal_.Tab();
          terminal_.PushText("x");
          terminal_.Then([&] {
            EXPECT_EQ(Focused(), "Text");
            EXPECT_EQ(text.text(), "B.TXT         <C> = tax 1991");
            terminal_.Escape();
          });
        });
      });
    });
  });
  Show(3);
}

TEST_F(ScreenReportFormTest, RefusalsWithoutDisks) {
  // The only disk record is a deleted one, so the database is open but has no disk to report.
  Open({{testing::kDeleted}});
  prompter_.Answering(Answer::kOk).Answering(Answer::kOk);
  EXPECT_FALSE(MayShowScreenReport(session_, prompter_));
  // An empty name stands for no open database. The disk table is still empty, so the second
  // message also shows that this check comes before the one for disks.
  session_.database_name.clear();
  session_.settings.report_type = 4;
  EXPECT_FALSE(MayShowScreenReport(session_, prompter_));
  const auto boxes = prompter_.MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "The current database is empty -- nothing to report!");
  EXPECT_EQ(boxes[1].text, "You must open a database -- there is nothing to report!");
  for (const auto& box : boxes) {
    EXPECT_EQ(box.title, "Message");
    EXPECT_EQ(box.icon, Icon::kQuestion);
  }
}

class ScreenReportInWindowTest : public testing::MainWindowTest {};

TEST_F(ScreenReportInWindowTest, ClosingEmptiesTheFileListAndItsBoxes) {
  // The file has a date, a time and a comment, so that the boxes checked at the end have something
  // to lose.
  Start(testing::BuildDatabase(
      2, {testing::FixtureDisk("GAMES", 360,
                               {{"\\", {{"A.EXE", testing::kDate, testing::kTime, "note"}}}})}));
  ClickLine("DISKLIST", 0);
  ClickLine("FILELIST", 0);
  Settle();
  // Without these two checks, the test would also pass if the clicks had never filled anything.
  ASSERT_FALSE(ListLines("FILELIST").empty());
  ASSERT_FALSE(Text("DATETIME").empty());
  // The menu choice and Escape are queued together: the report opens and closes within the one
  // Settle.
  Menu('A', 'S');
  Escape();
  Settle();
  EXPECT_TRUE(ListLines("FILELIST").empty());
  EXPECT_EQ(Text("DATETIME"), "");
  EXPECT_EQ(Text("DIRTEXT"), "");
  EXPECT_EQ(Text("COMMENTWINDOW"), "");
  EXPECT_EQ(Message(), "");
}

}  // namespace
}  // namespace qb
