// Every form of the program, one row each: Tab and Shift+Tab go round all the controls the user
// works with and come back to where they started, and at 24 rows (the 25th left out) nothing
// of a form but its border is lost. A form added later joins with a row of kForms.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "database/fixture_bytes.h"
#include "database/open_database.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "session/session.h"
#include "support/checkpoint_terminal.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/create_database_form.h"
#include "ui/ez_help.h"
#include "ui/file_open_dialog.h"
#include "ui/main_window.h"

namespace qb {
namespace {

constexpr ColourPair kMessageColours{15, 2};

// The main window over a database of one disk, WORK: A.TXT without a comment, B.TXT with one.
class Harness {
 public:
  Harness() : app(terminal) {
    session.drives.UseMap({});
    session.database_path = dir.File("D.QBW");
    session.database_name = "D.QBW";
    session.database_directory = dir.path().string();
    testing::WriteFileBytes(
        session.database_path,
        testing::BuildDatabase(
            5, {testing::FixtureDisk(
                   "WORK", 360,
                   {testing::FixtureDirectory{"\\",
                                              {testing::FixtureFile("A.TXT"),
                                               testing::FixtureFile("B.TXT", 0, 0, "a note")}}})}));
    window = std::make_unique<MainWindow>(app, session);
    EXPECT_TRUE(OpenDatabase(session, *window));
  }

  void Key(int code, int shift = 0, uint8_t ch = 0) { terminal.PushKey(code, shift, ch); }
  // Row `row` of a main-window list clicked.
  void ClickLine(const char* list, int row) {
    const forms::Rect r = window->form().Find(list)->ScreenRect();
    terminal.AdvanceClock(1000);
    terminal.PushClick(r.row + 1 + row, r.col + 2);
  }
  // The main window runs until a checkpoint quits it.
  void RunMainWindow() { app.Run(window->form()); }

  testing::TempDir dir;
  testing::CheckpointTerminal terminal;
  forms::Application app;
  Session session;
  testing::ScriptedPrompter prompter;
  std::unique_ptr<MainWindow> window;
};

struct FormCase {
  const char* name;
  // Scripts the way to the form: clicks, keys, checkpoints that set things up.
  std::function<void(Harness&)> prepare;
  // Shows the form (the script so far leads to it) and returns when a checkpoint closed it.
  std::function<void(Harness&)> open;
  // Closes it, from a checkpoint.
  std::function<void(Harness&)> close;
  // The focus as Tab moves it round, from where it starts; the control after the last is the
  // first again. A control that is disabled (its command not in this build) is passed over.
  std::vector<std::string> cycle;
};

void PrintTo(const FormCase& form, std::ostream* out) {
  *out << form.name;
}

void QuitProgram(Harness& h) {
  h.terminal.PushQuit();
}
void PressEscape(Harness& h) {
  h.terminal.Escape();
}

const FormCase kForms[] = {
    {"main window, nothing chosen",
     [](Harness&) {},
     [](Harness& h) { h.RunMainWindow(); },
     QuitProgram,
     {"disklist", "filelist", "dbbutton", "ZIPBtn", "freebtn", "EditBtn", "maxbtn"}},
    {"main window, a commented file chosen and a message shown",
     [](Harness& h) {
       h.ClickLine("disklist", 0);
       h.ClickLine("filelist", 1);
       h.terminal.Then([&h] { h.window->SetMessage("Something to read."); });
     },
     [](Harness& h) { h.RunMainWindow(); },
     QuitProgram,
     {"filelist", "commentwindow", "message", "dbbutton", "ZIPBtn", "freebtn", "EditBtn", "maxbtn",
      "disklist"}},
    {"main window, editing on and a file without a comment chosen",
     [](Harness& h) {
       h.session.settings.comment_editing_switch = -1;
       h.ClickLine("disklist", 0);
       h.ClickLine("filelist", 0);
       h.terminal.Then([&h] { h.window->form().Find("disklist")->SetFocus(); });
     },
     [](Harness& h) { h.RunMainWindow(); },
     QuitProgram,
     // The edit begun says so in the message box, which can then be read.
     {"disklist", "filelist", "commentwindow", "message", "dbbutton", "ZIPBtn", "freebtn",
      "EditBtn", "maxbtn"}},
    {"restore dialog",
     [](Harness& h) {
       h.ClickLine("disklist", 0);
       h.ClickLine("filelist", 0);
       h.Key('R', term::kCtrl, 18);
     },
     [](Harness& h) { h.RunMainWindow(); },
     QuitProgram,
     {"restorebtn", "Cancelbtn", "Drive1", "Dir1"}},
    {"configuration dialog",
     [](Harness& h) { h.Key('C', term::kAlt, 0); },
     [](Harness& h) { h.RunMainWindow(); },
     QuitProgram,
     {"ok", "colors", "save", "msg", "typ", "typ", "typ", "typ", "typ", "drive", "ZIPYN",
      "printlines"}},
    {"colour dialog",
     [](Harness& h) {
       h.Key('C', term::kAlt, 0);
       h.Key('L', term::kAlt, 0);
     },
     [](Harness& h) { h.RunMainWindow(); },
     QuitProgram,
     {"colorbtn", "colorbtn", "colorbtn", "colorbtn", "colorbtn", "FGBtn", "BGBtn", "pctColors",
      "cmdColorOK", "Quitbutton"}},
    {"screen report",
     [](Harness& h) {
       h.ClickLine("disklist", 0);
       h.Key('S', term::kCtrl, 19);
     },
     [](Harness& h) { h.RunMainWindow(); },
     QuitProgram,
     {"scrndata", "Text", "Command1"}},
    {"help viewer",
     [](Harness&) {},
     [](Harness& h) {
       ShowHelp(h.app, h.prompter, {kMessageColours, kMessageColours},
                {std::string(QB_SOURCE_DIR) + "/help"});
     },
     PressEscape,
     {"List1", "Text1", "Command1"}},
    {"file-open dialog",
     [](Harness&) {},
     [](Harness& h) {
       std::string name = "D.QBW", directory = h.dir.path().string();
       bool cancelled = false;
       FileOpen(h.app, kMessageColours, name, directory, "*.QBW", "Open a Quillbox Database",
                cancelled);
     },
     PressEscape,
     {"filOpenList", "drvOpenList", "dirOpenList", "cmdOpenOK", "cmdOpenCancel"}},
    {"make-a-database dialog",
     [](Harness&) {},
     [](Harness& h) { RunCreateDatabaseForm(h.app, h.prompter, kMessageColours); },
     PressEscape,
     {"databasename", "databasesize", "ok", "cancel"}},
    {"question with three buttons",
     [](Harness&) {},
     [](Harness& h) { h.app.MessageBox("Update?", "Quillbox", Buttons::kYesNoCancel); },
     PressEscape,
     {"Yes", "No", "Cancel"}},
    {"input box",
     [](Harness&) {},
     [](Harness& h) { h.app.InputBox("Disk name?", "Label"); },
     PressEscape,
     {"text", "OK", "Cancel"}},
};

std::string FocusedName(const forms::Application& app) {
  const forms::Form* form = app.active_form();
  if (form == nullptr || form->focused() == nullptr) return "(none)";
  return form->focused()->name();
}

class FormKeyboardTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormKeyboardTest, TabAndShiftTabGoRoundEveryControl) {
  const FormCase& form = GetParam();
  Harness h;
  form.prepare(h);
  std::vector<std::string> cycle, forward, backward;
  // Once the form is up: its usable controls, then once round forwards and once round
  // backwards, each back at the start.
  h.terminal.Then([&] {
    for (const std::string& name : form.cycle) {
      const forms::Control* c = h.app.active_form()->Find(name);
      if (c == nullptr || c->CanFocus()) cycle.push_back(ToUpper(name));
    }
    const size_t n = cycle.size();
    for (size_t i = 0; i <= 2 * n; ++i) {
      h.terminal.Then([&h, &forward, &backward, i, n] {
        (i <= n ? forward : backward).push_back(ToUpper(FocusedName(h.app)));
        if (i < n) h.terminal.Tab();
        if (i >= n && i < 2 * n) h.Key(term::key::kTab, term::kShift, 0);
      });
    }
    h.terminal.Then([&] { form.close(h); });
  });
  form.open(h);

  std::vector<std::string> round = cycle;
  ASSERT_FALSE(round.empty());
  round.push_back(round.front());
  EXPECT_EQ(forward, round);
  std::vector<std::string> back(round.rbegin(), round.rend());
  back.erase(back.begin());
  EXPECT_EQ(backward, back);
}

// A terminal of 24 rows shows rows 0 to 23: row 24 may hold border and blanks, nothing more.
bool OnlyBorder(uint8_t ch) {
  return ch == ' ' || (ch >= 0xB3 && ch <= 0xDA);
}

TEST_P(FormKeyboardTest, OnlyBorderIsLostAtTwentyFourRows) {
  const FormCase& form = GetParam();
  Harness h;
  form.prepare(h);
  h.terminal.Then([&] {
    std::string lost;
    for (int col = 0; col < term::kScreenWidth; ++col) {
      const uint8_t ch = h.terminal.screen().At(term::kScreenHeight - 1, col).ch;
      if (!OnlyBorder(ch)) lost += ch;
    }
    EXPECT_EQ(lost, "") << h.terminal.Dump();
    form.close(h);
  });
  form.open(h);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, FormKeyboardTest, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<FormCase>& info) {
                           std::string name;
                           for (const char c : std::string(info.param.name)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace qb
