// Drive, directory and file list boxes on a scratch folder.
#include <filesystem>

#include "base/text.h"
#include "forms_fixture.h"
#include "platform/forms/dir_list_box.h"
#include "platform/forms/drive_list_box.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/form.h"
#include "platform/host/io_error.h"
#include "support/temp_dir.h"

namespace qb::forms::testing {
namespace {

namespace fs = std::filesystem;
using qb::testing::TempDir;
using qb::testing::WriteFileBytes;

// Gives each test a fresh folder tree and three list boxes on one form. The root holds three
// visible files, two visible folders and one hidden entry of each kind; CAT holds one file and the
// folder OLD. The boxes are not linked to each other, so a test sets the path of each box it uses.
class FileListsTest : public FormsTest {
 protected:
  FileListsTest() : form(app, "frmCmnDlg", "Open") {
    // The tests compare paths as plain strings, so any symbolic link in the temporary folder's
    // path is resolved first.
    root = fs::canonical(dir.path()).string();
    // This also makes CAT itself, which must exist before CAT/ARCHIVE.QBW is written below.
    fs::create_directories(root + "/CAT/OLD");
    fs::create_directories(root + "/games");
    fs::create_directories(root + "/.hidden");
    for (const char* f : {"DISKS.QBW", "b.qbw", "notes.txt", "CAT/ARCHIVE.QBW", ".secret.qbw"}) {
      WriteFileBytes(root + "/" + f, "x");
    }
    files = &form.Add<FileListBox>(
        {.name = "filOpenList", .row = 5, .col = 1, .height = 11, .width = 16});
    dirs = &form.Add<DirListBox>(
        {.name = "dirOpenList", .row = 7, .col = 19, .height = 9, .width = 30});
    drives = &form.Add<DriveListBox>(
        {.name = "drvOpenList", .row = 6, .col = 19, .height = 1, .width = 16});
  }
  std::vector<std::string> Lines(const ListBox& list) const {
    std::vector<std::string> out;
    for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
    return out;
  }

  // Declared first, so the folder exists before the constructor body uses it and is removed only
  // after the form and its controls are gone.
  TempDir dir;
  std::string root;
  Form form;
  FileListBox* files;
  DirListBox* dirs;
  DriveListBox* drives;
};

TEST_F(FileListsTest, FileListShowsMatchingFilesCaseBlind) {
  int path_changes = 0, pattern_changes = 0;
  files->on_path_change = [&] { ++path_changes; };
  files->on_pattern_change = [&] {
    ++pattern_changes;
    // Calling SetPattern from its own handler ends by itself, because setting the same pattern
    // again raises no event. "*.qbw" fires once, "*.QBW" fires once more, and the third call
    // changes nothing.
    files->SetPattern(ToUpper(files->pattern()));  // as the open dialog does
  };
  files->SetPath(root);
  // The order ignores case, so "b.qbw" comes before "DISKS.QBW", and the folders CAT and games do
  // not appear.
  EXPECT_EQ(Lines(*files), (std::vector<std::string>{"b.qbw", "DISKS.QBW", "notes.txt"}));
  files->SetPattern("*.qbw");
  EXPECT_EQ(files->pattern(), "*.QBW");
  EXPECT_EQ(Lines(*files), (std::vector<std::string>{"b.qbw", "DISKS.QBW"}));
  // A semicolon separates alternatives; a file is listed if it matches one of them, which brings
  // notes.txt back beside the two .qbw files.
  files->SetPattern("*.txt;*.QBW");
  EXPECT_EQ(files->ListCount(), 3);
  files->SetPath("CAT");  // relative to where it is
  EXPECT_EQ(files->path(), root + "/CAT");
  EXPECT_EQ(path_changes, 2);
  EXPECT_EQ(pattern_changes, 4);  // each lower-case pattern, then its upper-cased form
  EXPECT_THROW(files->SetPath(root + "/missing"), IoError);
  EXPECT_EQ(files->path(), root + "/CAT");  // unchanged after the failure
}

// One call has four outcomes, depending on the text: an existing name is chosen, a wildcard
// becomes the pattern, a leading folder also changes the path, and an unknown name does nothing.
// Callers tell the last case by the empty file_name().
TEST_F(FileListsTest, SettingTheFileNameMovesFiltersOrChooses) {
  files->SetPath(root);
  std::vector<std::string> log;
  files->on_click = [&] { log.push_back("click " + files->file_name()); };
  files->on_dbl_click = [&] { log.push_back("dbl " + files->file_name()); };
  // The events carry the name as it is on disk, not as it was typed, and the click comes before
  // the double-click.
  files->SetFileName("disks.qbw");  // an existing file, case-blind: chosen as a double-click
  EXPECT_EQ(log, (std::vector<std::string>{"click DISKS.QBW", "dbl DISKS.QBW"}));
  files->SetFileName("*.TXT");
  EXPECT_EQ(files->pattern(), "*.TXT");
  files->SetFileName("CAT/*.QBW");
  EXPECT_EQ(files->path(), root + "/CAT");
  EXPECT_EQ(Lines(*files), std::vector<std::string>{"ARCHIVE.QBW"});
  log.clear();
  files->SetFileName("NOPE.QBW");  // nothing happens: the caller says "File not found"
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(files->file_name(), "");
}

TEST_F(FileListsTest, KeyboardMovesInTheFileListAreClicks) {
  files->SetPath(root);
  std::vector<std::string> log;
  files->on_click = [&] { log.push_back(files->file_name()); };
  form.Show();
  files->SetFocus();
  // Nothing is selected at first, so the first Down lands on entry 0 and the second on entry 1.
  // Each move raises its own click.
  Key(term::key::kDown);
  Key(term::key::kDown);
  Settle();
  EXPECT_EQ(log, (std::vector<std::string>{"b.qbw", "DISKS.QBW"}));
}

TEST_F(FileListsTest, DirectoryListShowsTheWayDownAndOpensWithEnter) {
  dirs->SetPath(root + "/CAT");
  const int depth = static_cast<int>(std::count(root.begin(), root.end(), '/'));
  std::vector<std::string> lines = Lines(*dirs);
  ASSERT_EQ(static_cast<int>(lines.size()), depth + 1 + 1 + 1);  // "/", the way down, CAT, OLD
  EXPECT_EQ(lines.front(), "/");
  EXPECT_EQ(lines[depth + 1], std::string(depth + 1, ' ') + "CAT");
  EXPECT_EQ(lines.back(), std::string(depth + 2, ' ') + "OLD");
  EXPECT_EQ(dirs->text(), lines[depth + 1]);  // the open directory is highlighted
  std::vector<std::string> log;
  dirs->on_click = [&] { log.push_back("click " + dirs->highlighted_path()); };
  dirs->on_change = [&] { log.push_back("change " + dirs->path()); };
  form.Show();
  dirs->SetFocus();
  Key(term::key::kDown);  // highlights OLD, does not open it
  Enter();                // opens it
  Key(term::key::kUp);
  Key(term::key::kSpace, 0, ' ');  // back up to CAT
  Settle();
  // Moving the highlight raises a click and leaves path() alone; only Enter or Space opens the
  // folder and raises a change. Hence the strict click, change, click, change order.
  EXPECT_EQ(log,
            (std::vector<std::string>{"click " + root + "/CAT/OLD", "change " + root + "/CAT/OLD",
                                      "click " + root + "/CAT", "change " + root + "/CAT"}));
  EXPECT_THROW(dirs->SetPath(root + "/nothing"), IoError);
  EXPECT_EQ(dirs->path(), root + "/CAT");
}

TEST_F(FileListsTest, ADirectoryThatCannotBeOpenedIsReportedAndTheListStays) {
  dirs->SetPath(root + "/CAT");
  form.Show();
  dirs->SetFocus();
  Key(term::key::kDown);  // OLD, which goes away before it is opened
  // The Down key must be handled while OLD still exists, so that it is highlighted; only then is
  // the folder removed behind the list's back.
  Settle();
  fs::remove(root + "/CAT/OLD");
  // By default: the bell and a message box titled with the form's caption.
  Enter();
  // These checks run while the message box is open, and the Enter inside them closes it. Without
  // that key the box would keep waiting.
  Then([&] {
    EXPECT_EQ(terminal.bells(), 1);
    EXPECT_EQ(app.active_window()->Describe(), "form MsgBox \"Open\"");
    EXPECT_TRUE(Shows(root + "/CAT/OLD"));
    Enter();
  });
  Settle();
  EXPECT_EQ(dirs->path(), root + "/CAT");
  // A caller's hook reports it in its own words instead.
  std::vector<std::string> failures;
  dirs->on_open_failure = [&](const std::string& description) { failures.push_back(description); };
  // The failed open left the list as it was, with OLD still highlighted, so the same key tries the
  // same missing folder again. The bell count stays at 1 because the hook replaces both the bell
  // and the box.
  Enter();
  Settle();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find(root + "/CAT/OLD"), std::string::npos);
  EXPECT_EQ(terminal.bells(), 1);
  EXPECT_EQ(dirs->path(), root + "/CAT");
}

TEST_F(FileListsTest, AQuickSecondClickOnTheScrollBarScrollsAndOpensNothing) {
  // Ten subfolders plus the lines leading down to them are more than a box nine rows high can
  // show, so there is something to scroll.
  for (int i = 0; i < 10; ++i) fs::create_directories(root + "/many/D" + std::to_string(i));
  dirs->SetPath(root + "/many");
  form.Show();
  dirs->SetFocus();
  Key(term::key::kDown);  // highlights D0
  Settle();
  // Remembered rather than written as a number, because the first visible line depends on how deep
  // the temporary folder lies.
  const int top = dirs->top_index();
  const Rect r = dirs->ScreenRect();
  // The arrow sits in the box's last column, one row above the bottom border. Two clicks this
  // close together would open a folder if they counted as a double-click on a line; here each must
  // scroll by one.
  terminal.PushClick(r.bottom() - 2, r.right() - 1);  // the down arrow, twice quickly
  terminal.AdvanceClock(100);
  terminal.PushClick(r.bottom() - 2, r.right() - 1);
  Settle();
  EXPECT_EQ(dirs->top_index(), top + 2);
  EXPECT_EQ(dirs->path(), root + "/many");
  EXPECT_EQ(dirs->highlighted_path(), root + "/many/D0");
}

TEST_F(FileListsTest, HiddenEntriesAreLeftOut) {
  dirs->SetPath(root);
  for (const std::string& line : Lines(*dirs)) EXPECT_EQ(line.find(".hidden"), std::string::npos);
  files->SetPath(root);
  for (const std::string& line : Lines(*files)) EXPECT_EQ(line.find(".secret"), std::string::npos);
}

TEST_F(FileListsTest, NonAsciiNamesShowInCp437AndKeepTheirHostName) {
  // Three cases of turning a host name into CP437: a character that has a code there, one that has
  // none, and a byte that is not valid UTF-8. The last two each show as a single "?".
  WriteFileBytes(root + "/caf\xC3\xA9.qbw", "x");   // é exists in CP437 (0x82)
  WriteFileBytes(root + "/\xE2\x82\xAC.qbw", "x");  // € does not
  WriteFileBytes(root + "/bad\xFF.qbw", "x");       // not UTF-8
  files->SetPath(root);
  files->SetPattern("*.QBW");
  const std::vector<std::string> lines = Lines(*files);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "caf\x82.qbw"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "?.qbw"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "bad?.qbw"), lines.end());
  // The entry is found by its displayed text, so the test does not depend on where it sorts.
  // file_name() must then give back the original UTF-8 bytes, since the CP437 form would not name
  // the file on the host.
  for (int i = 0; i < files->ListCount(); ++i) {
    if (files->List(i) == "caf\x82.qbw") files->SetListIndex(i);
  }
  EXPECT_EQ(files->file_name(), "caf\xC3\xA9.qbw");
}

TEST_F(FileListsTest, DrivesAreStartingPointsThatRememberTheirDirectory) {
  // T lies inside "/", so both drives hold root + "/CAT"; the next call shows that the closer one,
  // T, is picked.
  drives->SetDrives({{"/", "/"}, {"T", root}});
  int changes = 0;
  drives->on_change = [&] { ++changes; };
  drives->SetDrive(root + "/CAT");  // a path picks the drive that holds it
  EXPECT_EQ(drives->drive(), "T");
  EXPECT_EQ(drives->DriveDirectory(), root + "/CAT");
  drives->SetDrive("/");
  EXPECT_EQ(drives->DriveDirectory(), "/");
  drives->SetDrive("T");
  EXPECT_EQ(drives->DriveDirectory(), root + "/CAT");  // kept while on the other drive
  // An unknown drive is ignored without an error or an event, which leaves the count at 3, one for
  // each SetDrive before it.
  drives->SetDrive("no such drive");
  EXPECT_EQ(drives->drive(), "T");
  EXPECT_EQ(changes, 3);
  // The keyboard: Up and Down change the drive; Enter drops the list down.
  form.Show();
  drives->SetFocus();
  // Up goes from T to "/", the fourth change. In the dropped-down list, Down and Enter go back to
  // T, the fifth.
  Key(term::key::kUp);
  Enter();
  Then([&] {
    EXPECT_TRUE(Shows("T"));
    Key(term::key::kDown);
    Enter();
  });
  Settle();
  EXPECT_EQ(drives->drive(), "T");
  EXPECT_EQ(changes, 5);
}

}  // namespace
}  // namespace qb::forms::testing
