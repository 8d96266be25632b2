// The configuration dialog on the virtual screen over the main window: filled from the
// settings, the report type buttons and their yellow mark, the drive letter, the ZIP switch,
// the printlines check, the help texts, OK, and Save with the file it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/forms/command_button.h"
#include "platform/forms/text_box.h"
#include "session/configuration_file.h"
#include "support/failing_writes.h"
#include "ui/configuration_form_fixture.h"
#include "ui/screen_colours.h"

namespace qb {
namespace {

using Colors = term::VirtualTerminal::Colors;
using testing::ConfigurationFormTest;
using testing::WriteFaults;

constexpr char kOkHelp[] =
    "OK will return you to Quillbox's main program screen with the current configuration "
    "parameters in effect for this Quillbox session.  Save will save them to disk and make them "
    "permanent.";
constexpr char kPrintlinesHelp[] =
    "Enter the number of lines you want Quillbox to print on a report page.  7 is the minimum "
    "value you can enter.";
constexpr char kDriveHelp[] = "Enter the single letter of the drive you want Quillbox to use.";
constexpr char kYellowText[] = "The selected report type is indicated by a yellow background.";

class ConfigurationDialogTest : public ConfigurationFormTest {
 protected:
  // Hides the main window's Text for the tests below: names are looked up in the configuration
  // dialog, which must be the active form. Captions of the main window are therefore read through
  // window_->form().Find.
  std::string Text(const std::string& name) {
    forms::Control& c = Cfg(name);
    if (auto* box = dynamic_cast<forms::TextBox*>(&c)) return box->text();
    return c.caption();
  }
  std::string Focused() { return Active().focused() ? Active().focused()->name() : ""; }
  int Back(const std::string& name, int index = -1) { return Cfg(name, index).back_colour(); }
  // Indices of the report type buttons on yellow.
  std::vector<int> YellowTypes() {
    std::vector<int> yellow;
    // Button indices start at 0 and report types at 1, so type 3 shows up here as index 2.
    // Returning a list lets a test catch two yellow buttons as well as none.
    for (int i = 0; i < 5; ++i) {
      if (Back("typ", i) == 14) yellow.push_back(i);
    }
    return yellow;
  }
  // Printlines typed into the box, then Enter.
  void EnterPrintlines(const std::string& text) {
    // Alt+P moves the focus to the box and empties it, so `text` is not added to the number shown
    // before.
    Alt('P');
    Type(text);
    Enter();
    Settle();
  }
};

TEST_F(ConfigurationDialogTest, OpensBesideTheMainWindowFilledFromTheSettings) {
  // Set before the window starts and with values unlike each other, so that a field filled from
  // the wrong setting shows.
  session_.settings.report_type = 3;
  session_.settings.data_drive = "C:";
  session_.settings.printlines_per_page = 66;
  session_.settings.report_body_lines = 59;
  StartWithOneDisk();
  // Some text has to stand in the message line first, or the empty message expected after opening
  // would prove nothing.
  window_->SetMessage("progress");
  OpenConfiguration();
  EXPECT_EQ(Message(), "");
  EXPECT_TRUE(Shows("Quillbox Configuration Data"));
  for (const char* text :
       {"Report Type", "Disk/File names by Name", "Disk/File names by Disk",
        "File names & Comments", "Disks/free space by Disk", "Disks/free space by Space",
        "Drive:", "ZIP:", "Printlines", "per page:", "Colors", "OK", "Save"}) {
    EXPECT_TRUE(Shows(text)) << text;
  }
  EXPECT_EQ(Active().Bounds(), (forms::Rect{0, 18, 25, 47}));
  EXPECT_EQ(YellowTypes(), std::vector<int>{2});
  EXPECT_EQ(Text("drive"), "C");
  EXPECT_EQ(Text("ZIPYN"), "No");
  // The number is shown with a blank in front, here and after each accepted entry.
  EXPECT_EQ(Text("printlines"), " 66");
  EXPECT_EQ(Focused(), "ok");
  EXPECT_EQ(Text("msg"), kOkHelp);
  // The message box's colours on the form and labels (white on green), DISKLIST's on msg.
  const forms::Rect label = Cfg("Label3").ScreenRect();
  EXPECT_EQ(terminal_.ColorsAt(label.row, label.col), (Colors{15, 2}));
  EXPECT_EQ(Cfg("typ", 0).back_colour(), 2);
  EXPECT_EQ(Cfg("printlines").back_colour(), 2);
  EXPECT_EQ(ColoursOf(Cfg("msg")), (Colors{11, 4}));

  // Beside the main window: the window takes clicks, and ZIPYN follows its ZIP button.
  ClickLine("DISKLIST", 0);
  Settle();
  EXPECT_EQ(ListLines("FILELIST").size(), 1u);
  ClickOn(Control("ZIPBTN"));
  Settle();
  // The switches hold -1 for on and 0 for off.
  EXPECT_EQ(session_.settings.archive_switch, -1);
  EXPECT_EQ(window_->form().Find("ZIPBTN")->caption(), "ZIP On");
  // Cfg reaches the dialog only while it is the active form, so the menu brings it back before
  // ZIPYN is read.
  OpenConfiguration();
  EXPECT_EQ(Text("ZIPYN"), "Yes");
  EXPECT_EQ(Back("ZIPYN"), 14);
}

TEST_F(ConfigurationDialogTest, ReportTypeButtonsMoveTheYellowMark) {
  StartWithOneDisk();
  OpenConfiguration();
  Alt('K');  // Disks/free space by Dis&k
  Settle();
  EXPECT_EQ(session_.settings.report_type, 4);
  EXPECT_EQ(YellowTypes(), std::vector<int>{3});
  EXPECT_EQ(Back("typ", 0), 2);
  EXPECT_EQ(Text("msg"), kYellowText);  // the focus went to OK, the text stays
  EXPECT_EQ(Focused(), "ok");

  // The buttons choose and do not toggle: a second click on the chosen type leaves both the
  // setting and the mark alone.
  ClickOn(Cfg("typ", 3));  // the one already chosen
  Settle();
  EXPECT_EQ(session_.settings.report_type, 4);
  EXPECT_EQ(YellowTypes(), std::vector<int>{3});
  EXPECT_EQ(Text("msg"), kYellowText);
  Alt('N');
  Settle();
  EXPECT_EQ(session_.settings.report_type, 1);
  EXPECT_EQ(YellowTypes(), std::vector<int>{0});
}

TEST_F(ConfigurationDialogTest, DriveTakesALetterFromAToP) {
  StartWithOneDisk();
  OpenConfiguration();
  Alt('V');
  Settle();
  EXPECT_EQ(Focused(), "drive");
  EXPECT_EQ(Back("drive"), 14);
  EXPECT_EQ(Text("msg"), kDriveHelp);
  // "Q" is the first letter past the range and "1" is no letter. After either one the old drive
  // stays and the focus remains in the box, so the next letter can be typed at once.
  for (const char* refused : {"Q", "1"}) {
    Type(refused);
    Settle();
    EXPECT_EQ(session_.settings.data_drive, "A:") << refused;
    EXPECT_EQ(Text("drive"), "A") << refused;
    EXPECT_EQ(Focused(), "drive") << refused;
    EXPECT_EQ(Text("msg"),
              "You entered an invalid diskette drive letter.  The letter must be between A and P.");
  }
  // A small letter is accepted. It is shown as a capital and stored with a colon, "b" becoming
  // "B:", and the focus moves on without Enter.
  Type("b");
  Settle();
  EXPECT_EQ(session_.settings.data_drive, "B:");
  EXPECT_EQ(Text("drive"), "B");
  EXPECT_EQ(Focused(), "ok");
  EXPECT_EQ(Back("drive"), 2);  // the form's background again
  // The focus moved by the dialog itself leaves msg as it was.
  EXPECT_EQ(Text("msg"),
            "You entered an invalid diskette drive letter.  The letter must be between A and P.");

  // OK closes the dialog and the drive button shows the new drive.
  Alt('O');
  Settle();
  // Active throws when there is no active form, so this also checks that another form has taken
  // over.
  EXPECT_FALSE(Active().name() == "CFGFORM");
  EXPECT_EQ(window_->form().Find("DRVBTN")->caption(), "B:");
}

TEST_F(ConfigurationDialogTest, ZipButtonFlipsTheArchiveSwitch) {
  StartWithOneDisk();
  OpenConfiguration();
  // The access key only brings the focus here; the click below is what flips the switch.
  Alt('Z');
  Settle();
  EXPECT_EQ(Focused(), "ZIPYN");
  ClickOn(Cfg("ZIPYN"));
  Settle();
  EXPECT_EQ(session_.settings.archive_switch, -1);
  EXPECT_EQ(Text("ZIPYN"), "Yes");
  EXPECT_EQ(Back("ZIPYN"), 14);
  // The main window's button follows at once, while the dialog is still open.
  EXPECT_EQ(window_->form().Find("ZIPBTN")->caption(), "ZIP On");
  EXPECT_EQ(window_->form().Find("ZIPBTN")->back_colour(), 14);
  EXPECT_EQ(Text("msg"),
            "Extraction of file names from inside ZIP, PAK, ARC, ZOO, and LZH files is now "
            "enabled.");
  EXPECT_EQ(Focused(), "ok");
  ClickOn(Cfg("ZIPYN"));
  Settle();
  EXPECT_EQ(session_.settings.archive_switch, 0);
  EXPECT_EQ(Text("ZIPYN"), "No");
  EXPECT_EQ(Back("ZIPYN"), 2);
  EXPECT_EQ(window_->form().Find("ZIPBTN")->caption(), "ZIP Off");
  EXPECT_TRUE(Text("msg").ends_with("disabled."));
}

TEST_F(ConfigurationDialogTest, PrintlinesCheck) {
  const struct {
    const char* typed;
    int printlines;    // afterwards
    const char* box;   // the box's text afterwards
    const char* help;  // msg afterwards
  } cases[] = {
      {"6", 60, "", kPrintlinesHelp},      {"32768", 60, "", kPrintlinesHelp},
      {"abc", 60, "", kPrintlinesHelp},    {"7", 7, " 7", kOkHelp},
      {"66.5", 66, " 66", kOkHelp},        {"67.5 lines", 68, " 68", kOkHelp},
      {"32767", 32767, " 32767", kOkHelp}, {"", 60, " 60", kOkHelp},
  };
  StartWithOneDisk();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    // An accepted entry stays in the settings, so each case has to start from 60 again, with 53 as
    // the matching body lines.
    session_.settings.printlines_per_page = 60;
    session_.settings.report_body_lines = 53;
    OpenConfiguration();  // filled anew
    EnterPrintlines(c.typed);
    EXPECT_EQ(session_.settings.printlines_per_page, c.printlines);
    // The report body is seven lines shorter than the page: 7 gives 0, 66 gives 59, and a refused
    // entry leaves 53.
    EXPECT_EQ(session_.settings.report_body_lines, c.printlines - 7);
    EXPECT_EQ(Text("printlines"), c.box);
    EXPECT_EQ(Text("msg"), c.help);
    EXPECT_EQ(Focused(), "printlines");
    // Closes the dialog so that the next round opens it afresh and fills it from the reset
    // settings.
    Alt('O');
    Settle();
  }
}

TEST_F(ConfigurationDialogTest, PrintlinesCheckedWhenTheBoxIsLeft) {
  StartWithOneDisk();
  OpenConfiguration();
  Alt('P');
  Settle();
  EXPECT_EQ(Text("printlines"), "");  // emptied for typing
  EXPECT_EQ(Text("msg"), kPrintlinesHelp);
  Type("70");
  // Leaving the box runs the same check as Enter, but the focus moves on. Printlines is the last
  // tab stop, so Tab wraps to OK and msg shows OK's help.
  Tab();  // round to OK
  Settle();
  EXPECT_EQ(session_.settings.printlines_per_page, 70);
  EXPECT_EQ(session_.settings.report_body_lines, 63);
  EXPECT_EQ(Text("printlines"), " 70");
  EXPECT_EQ(Focused(), "ok");
  EXPECT_EQ(Text("msg"), kOkHelp);
}

TEST_F(ConfigurationDialogTest, HelpTextsOnFocusAndMsgTakesNoTyping) {
  StartWithOneDisk();
  OpenConfiguration();
  // "ok" has to stay last: the tab walk further down starts from the control this loop leaves
  // focused.
  const std::pair<const char*, const char*> helps[] = {
      {"colors",
       "The Colors button will display the Color Selection dialog window that allows you to set "
       "Quillbox's screen colors.  Use the Save button to make your new color selections "
       "permanent."},
      {"save",
       "The Save button saves Quillbox's configuration data to the disk file QUILLBXD.CFG.  "
       "Quillbox will use these values until you change them again."},
      {"ok", kOkHelp},
  };
  for (const auto& [control, help] : helps) {
    Active().SetFocus(&Cfg(control));
    Settle();
    EXPECT_EQ(Text("msg"), help) << control;
  }
  // Tab order: OK, Colors, Save, msg, the five report types, drive, ZIP, printlines.
  std::vector<std::string> order;
  // Eleven steps from OK visit each of the other stops once; a twelfth would return to OK.
  for (int i = 0; i < 11; ++i) {
    Tab();
    Settle();
    const forms::Control* c = Active().focused();
    // A control outside an array has a negative index and is listed by name alone, so only the
    // report type buttons get a number.
    order.push_back(c->name() + (c->index() >= 0 ? std::to_string(c->index()) : ""));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"colors", "save", "msg", "typ0", "typ1", "typ2",
                                             "typ3", "typ4", "drive", "ZIPYN", "printlines"}));
  // msg is a tab stop and takes the focus, yet typing and Enter must leave its text as it is.
  Active().SetFocus(&Cfg("msg"));
  const std::string before = Text("msg");
  Type("x");
  Enter();
  Settle();
  EXPECT_EQ(Text("msg"), before);
}

TEST_F(ConfigurationDialogTest, ShownAgainAfterOkItShowsTheSettingsInForce) {
  StartWithOneDisk();
  OpenConfiguration();
  Alt('O');
  Settle();
  // Changed behind the closed dialog, so the new values can appear only if opening reads the
  // settings again.
  session_.settings.report_type = 5;
  session_.settings.data_drive = "D:";
  OpenConfiguration();
  EXPECT_EQ(YellowTypes(), std::vector<int>{4});
  EXPECT_EQ(Text("drive"), "D");
}

TEST_F(ConfigurationDialogTest, SaveWritesTheSettingsAndTheWindowsColours) {
  StartWithOneDisk();
  OpenConfiguration();
  // Alt+S chooses a report type here; saving is Alt+A.
  Alt('S');  // report type 5
  Alt('V');
  Type("c");
  Alt('Z');
  // Alt+Z has only moved the focus to ZIPYN, and Enter then presses it.
  Enter();  // archive on
  EnterPrintlines("70");
  Settle();
  ApplyItemColours(*window_, session_, ColourItem::kDataWindows, {14, 1});
  // Set on the control and not in the settings. The 12,5 in the expected file shows that Save
  // takes the colours from the window.
  window_->form().Find("MESSAGE")->SetColours(12, 5);  // as the window shows them, not settings
  session_.settings.comment_editing_switch = -1;
  Alt('A');
  Settle();
  const std::string saved = "Current configuration data saved to QUILLBXD.CFG OK.";
  EXPECT_EQ(Text("msg"), saved + "  Select the OK button to return to Quillbox.");
  EXPECT_EQ(Message(), saved);
  // The first line holds path, drive, body lines, report type, archive switch and editing switch.
  // The page length is not written as such: 70 printlines appear as 63. Six lines of foreground
  // and background follow, each ended by CR and LF.
  EXPECT_EQ(
      testing::ReadFileBytes(ConfigFile()),
      "\"" + path_ + "\",\"C:\",63,5,-1,-1\r\n0,8\r\n12,5\r\n14,1\r\n14,1\r\n0,7\r\n15,1\r\n");

  // The next start reads it all back.
  Settings next;
  const ConfigurationRead read = ReadConfigurationFile(ConfigFile(), next);
  ASSERT_TRUE(read.complete);
  EXPECT_EQ(read.database_path, path_);
  EXPECT_EQ(next.data_drive, "C:");
  EXPECT_EQ(next.report_body_lines, 63);
  EXPECT_EQ(next.report_type, 5);
  EXPECT_EQ(next.archive_switch, -1);
  EXPECT_EQ(next.comment_editing_switch, -1);
  EXPECT_EQ(next.colours, ShownColours(*window_));
}

TEST_F(ConfigurationDialogTest, FailedSaveKeepsTheFileThatWasThere) {
  // Differs from what the session would save, so a file that was even partly overwritten is
  // noticed.
  const std::string before =
      "\"OLD.QBW\",\"A:\",53,1,0,0\r\n0,8\r\n15,2\r\n11,4\r\n11,4\r\n0,7\r\n";
  StartWithOneDisk();
  OpenConfiguration();
  Alt('K');
  Settle();
  int faulted = 0;
  for (const WriteFaults::Mode mode : {WriteFaults::Mode::kFail, WriteFaults::Mode::kStop}) {
    // Fault the first step of the save, then the second, and so on until fault `n` is not reached,
    // which means the save ran to its end. The break skips the increment, so `faulted` counts only
    // saves that were really hit.
    for (int n = 1;; ++n, ++faulted) {
      SCOPED_TRACE(std::to_string(n));
      // Written again each round, because the round without a fault that ends the first mode has
      // replaced the file.
      testing::WriteFileBytes(ConfigFile(), before);
      Cfg("msg").SetCaption("");
      {
        // The inner block ends the life of `faults` before the file is read back for the
        // comparison.
        WriteFaults faults("quillbxd", n, mode);
        Alt('A');
        Settle();
        if (!faults.reached()) break;
      }
      EXPECT_EQ(Text("msg"), "Unable to access QUILLBXD.CFG.  Probable disk full.");
      EXPECT_EQ(testing::ReadFileBytes(ConfigFile()), before);
      // A failed save does not undo the choice: report type 4 stays in force for the session.
      EXPECT_EQ(session_.settings.report_type, 4);
    }
  }
  EXPECT_GE(faulted, 4);  // the write and the sync, each failed and stopped
  EXPECT_EQ(Text("msg").substr(0, 20), "Current configuratio");  // no fault: saved
}

TEST_F(ConfigurationDialogTest, SaveRefusesAPathTheFileCannotHold) {
  StartWithOneDisk();
  OpenConfiguration();
  // The file keeps the path between double quotes on its first line, so a quote or either line
  // break character inside it would end the field or the line too early.
  for (const char* path : {"/tmp/a\"b.QBW", "/tmp/a\nb.QBW", "/tmp/a\rb.QBW"}) {
    session_.database_path = path;
    Alt('A');
    Settle();
    EXPECT_EQ(Text("msg"),
              "QUILLBXD.CFG cannot hold a database path or drive with a double quote or a line "
              "break in it.  The configuration was not saved.");
    // This test never saves successfully, so no file may appear: the refusal has to leave not even
    // an empty one behind.
    EXPECT_FALSE(std::filesystem::exists(ConfigFile()));
  }
}

}  // namespace
}  // namespace qb
