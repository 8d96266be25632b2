/*
 * Tests the restore dialog against a diskette image mapped as drive A and a target directory in a
 * temporary folder. Each test sets the selection that the dialog asks for through a callback,
 * shows the dialog, picks a path and starts the restore with Alt+R. Questions go to a scripted
 * prompter, so their answers must be queued before the keys that raise them are run. Results are
 * checked in the dialog's boxes, on the screen and in the files written.
 */
#include "ui/restore_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "database/create_database.h"
#include "database/open_database.h"
#include "forms/forms_fixture.h"
#include "platform/forms/dir_list_box.h"
#include "platform/forms/drive_list_box.h"
#include "platform/forms/form.h"
#include "platform/forms/text_box.h"
#include "support/diskette_images.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using forms::TextBox;

constexpr ColourPair kMessageColours{15, 2};

class RestoreFormTest : public forms::testing::FormsTest {
 protected:
  // The callback reads the member when it is called, so a test can change the selection while the
  // dialog is open, as a user does in the main window behind it.
  RestoreFormTest()
      : dialog(
            app, session, prompter, [this] { return selection; }, kMessageColours) {
    testing::FatImage image(dir.File("t.img"), "GAMES1");
    image.Directory("GAMES")
        .File("GAMES/PLAY.EXE", std::string(5000, 'p'))
        .File("SAMPLE.QBW", "a catalogue on the diskette");
    // The empty map comes first, so that the drives set up on the user's machine play no part and
    // A is the image.
    session.drives.UseMap({});
    session.drives.Map('A', {image.path()});
    std::filesystem::create_directory(target());
  }

  std::string target() const { return dir.File("target"); }
  forms::Form& form() { return dialog.form(); }
  std::string Text(const char* name) { return form().Get<TextBox>(name).text(); }
  std::string Focused() { return form().focused() ? form().focused()->name() : ""; }
  // The status box shows its text whole, on two lines.
  void ExpectTwoLines(const std::string& first, const std::string& second) {
    // The positions prove the wrap: the second part must start one row below the first, in the
    // same column.
    const auto at = terminal.Find(first);
    ASSERT_TRUE(at.has_value()) << first;
    const auto next = terminal.Find(second);
    ASSERT_TRUE(next.has_value()) << second;
    EXPECT_EQ(next->row, at->row + 1) << terminal.Dump();
    EXPECT_EQ(next->col, at->col);
  }

  testing::TempDir dir;
  Session session;
  testing::ScriptedPrompter prompter;
  RestoreSelection selection;
  // Declared last because it is built from the members above: they must exist before it and
  // outlive it.
  RestoreForm dialog;
};

TEST_F(RestoreFormTest, TakesUpTheMainWindowsSelectionWhenClicked) {
  dialog.Show();
  Settle();
  EXPECT_TRUE(Shows("Restore From Floppy Disk To Hard Disk"));
  for (const char* text :
       {"Filename to be restored:", "Path to which file will be restored:",
        "Floppy Disk needed for restore:", "Status of Restore:", "Restore", "Close"}) {
    EXPECT_TRUE(Shows(text)) << text;
  }
  EXPECT_EQ(Text("status"), "No file to restore.");
  EXPECT_EQ(Text("path"), "");
  EXPECT_EQ(Focused(), "restorebtn");  // the file-name box passes the focus on
  const auto label = terminal.Find("Status of Restore:");
  ASSERT_TRUE(label.has_value());
  EXPECT_EQ(terminal.ColorsAt(label->row, label->col), (term::VirtualTerminal::Colors{15, 2}));

  // These are whole lines as the main window's lists show them. The dialog has to cut off the
  // comment marker, the free space and the file count, leaving PLAY.EXE and GAMES1.
  selection = {"PLAY.EXE     <C>", "GAMES1       1213K  2", " \\GAMES\\"};
  const forms::Rect bounds = form().Bounds();
  // One row above the bottom edge: a form at row 2 with height 22 ends at row 23 and is clicked at
  // row 22.
  terminal.PushClick(bounds.row + bounds.height - 2, bounds.col + 2);  // the form's surface
  Settle();
  EXPECT_EQ(Text("filename"), "PLAY.EXE");
  EXPECT_EQ(Text("diskname"), "GAMES1");
  EXPECT_EQ(Text("status"), "Select path to restore to.");

  // No Settle follows, so the path and status boxes must be updated within SetPath itself.
  form().Get<forms::DirListBox>("Dir1").SetPath(target());
  EXPECT_EQ(Text("path"), target());
  EXPECT_EQ(Text("status"), "Ready to restore file.");
}

TEST_F(RestoreFormTest, TheBoxesPassTheFocusOn) {
  dialog.Show();
  Settle();
  // Each pair names the box given the focus and the control that must hold it once SetFocus
  // returns.
  const std::pair<const char*, const char*> moves[] = {{"diskname", "Cancelbtn"},
                                                       {"path", "Dir1"},
                                                       {"status", "Cancelbtn"},
                                                       {"filename", "restorebtn"}};
  for (const auto& [from, to] : moves) {
    form().SetFocus(form().Find(from));
    EXPECT_EQ(Focused(), to) << from;
  }
}

TEST_F(RestoreFormTest, RestoresTheSelectedFileIntoTheChosenDirectory) {
  // The padding and the leading space of the directory are part of the list and box texts, and the
  // restore must work in spite of them.
  selection = {"PLAY.EXE    ", "GAMES1     ", " \\GAMES\\"};
  dialog.Show();
  Settle();
  form().Get<forms::DirListBox>("Dir1").SetPath(target());
  prompter.Answering(Answer::kOk);
  Alt('R');
  Settle();
  EXPECT_EQ(testing::ReadFileBytes(target() + "/PLAY.EXE"), std::string(5000, 'p'));
  EXPECT_EQ(Text("status"), "Restore operation completed O.K.");
  EXPECT_EQ(prompter.Message(), "File PLAY.EXE restored to path " + target() + " O.K.");
  Settle();
  // The sentence has 32 characters and breaks after the first 27, so this checks the drawing,
  // which the box's text alone would not show.
  ExpectTwoLines("Restore operation completed", "O.K.");

  // Another file chosen in the main window meanwhile: the restore takes it, with its own
  // directory; an archive member has no file and cannot be opened.
  selection = {"INNER.TXT", "GAMES1", " \\"};
  prompter.Answering(Answer::kOk);
  Alt('R');
  Settle();
  EXPECT_EQ(Text("filename"), "INNER.TXT");
  EXPECT_EQ(Text("status"), "Can't open source or target file.  Wrong disk?");
  Settle();
  ExpectTwoLines("Can't open source or target", "file.  Wrong disk?");

  Alt('C');
  Settle();
  EXPECT_FALSE(form().shown());
  dialog.Show();  // loaded anew: the path is empty again
  Settle();
  EXPECT_EQ(Text("path"), "");
  EXPECT_EQ(Text("status"), "Select path to restore to.");
}

// In the open database's folder, a diskette's file of the database's name does not replace
// it, and another file is replaced only on Yes: a refusal or a No leaves the files and the
// status as they were.
TEST_F(RestoreFormTest, TheOpenDatabaseAndUnconfirmedFilesAreLeftAlone) {
  // A prompter of its own keeps the messages of creating and opening the database out of the list
  // checked below.
  testing::ScriptedPrompter quiet;
  ASSERT_TRUE(CreateDatabase(target(), 3, "SAMPLE.QBW", quiet));
  session.database_path = target() + "/SAMPLE.QBW";
  ASSERT_TRUE(OpenDatabase(session, quiet));
  // Taken after the open, so that a later difference can only come from the restore attempts.
  const std::string database = testing::ReadFileBytes(target() + "/SAMPLE.QBW");
  testing::WriteFileBytes(target() + "/PLAY.EXE", "mine");

  selection = {"SAMPLE.QBW  ", "GAMES1     ", " \\"};
  dialog.Show();
  Settle();
  form().Get<forms::DirListBox>("Dir1").SetPath(target());
  Settle();
  // The first OK confirms the restore, the second closes the refusal.
  prompter.Answering(Answer::kOk).Answering(Answer::kOk);
  Alt('R');
  Settle();
  EXPECT_EQ(prompter.MessageBoxes().back().text,
            "File SAMPLE.QBW would replace the open database.  Open another database before "
            "restoring a file in its place.");
  EXPECT_EQ(Text("status"), "Ready to restore file.");

  selection = {"PLAY.EXE    ", "GAMES1     ", " \\GAMES\\"};
  // OK confirms the restore again; No answers the question about replacing the file.
  prompter.Answering(Answer::kOk).Answering(Answer::kNo);
  Alt('R');
  Settle();
  EXPECT_EQ(prompter.MessageBoxes().back().buttons, Buttons::kYesNoFocusNo);
  EXPECT_EQ(Text("status"), "Ready to restore file.");
  EXPECT_EQ(testing::ReadFileBytes(target() + "/SAMPLE.QBW"), database);
  EXPECT_EQ(testing::ReadFileBytes(target() + "/PLAY.EXE"), "mine");
  // Two answers were queued for each attempt. One left over would mean that an expected box never
  // appeared.
  EXPECT_TRUE(prompter.AllAnswersUsed());
}

TEST_F(RestoreFormTest, ADriveThatCannotBeReadKeepsTheDirectory) {
  dialog.Show();
  Settle();
  auto& drive = form().Get<forms::DriveListBox>("Drive1");
  auto& directory = form().Get<forms::DirListBox>("Dir1");
  // X points to a directory that was never created, so reading it fails. The other drive is the
  // one to fall back to.
  drive.SetDrives({{"/", "/"}, {"X", dir.File("missing")}});
  directory.SetPath(target());
  // Queued beforehand because the error box is raised inside SetDrive, before it returns.
  prompter.Answering(Answer::kOk);
  drive.SetDrive("X");
  ASSERT_EQ(prompter.MessageBoxes().size(), 1u);
  EXPECT_EQ(prompter.MessageBoxes()[0].text, "Selected drive not ready.");
  EXPECT_EQ(prompter.MessageBoxes()[0].title, "Drive Error");
  EXPECT_EQ(directory.path(), target());
  EXPECT_EQ(drive.drive(), "/");
}

}  // namespace
}  // namespace qb
