/*
 * Exercises the life of a form, from load through activation and painting to unload, together with
 * the application loop that drives it. Tests queue keys and clicks on a scripted terminal and then
 * let a loop consume them: Run, ShowModal, a message box, DoEvents or Settle. Handlers record what
 * happened in local logs and counters. A call that opens a modal box does not return until the box
 * closes, so whatever is to end it, be it a key, a posted task or a quit, must be arranged before
 * the box opens.
 */
#include "platform/forms/form.h"

#include <algorithm>

#include "forms_fixture.h"
#include "platform/forms/command_button.h"
#include "platform/forms/label.h"
#include "platform/forms/text_box.h"

namespace qb::forms::testing {
namespace {

// Provides a main window with one text box and an exit button. Clicking the button unloads the
// form, which is also what makes app.Run(main) return.
class FormTest : public FormsTest {
 protected:
  FormTest() : main(app, "mainmenu", "Main Window") {
    text = &main.Add<TextBox>({.name = "message", .row = 1, .col = 1, .width = 20});
    exit = &main.Add<CommandButton>(
        {.name = "exit", .row = 3, .col = 1, .height = 3, .width = 10, .caption = "E&xit"});
    exit->on_click = [this] { main.Unload(); };
  }
  Form main;
  TextBox* text;
  CommandButton* exit;
};

TEST_F(FormTest, RunLoadsShowsAndEndsWhenTheMainFormIsUnloaded) {
  std::vector<std::string> log;
  main.on_load = [&] { log.push_back("load"); };
  main.on_paint = [&] { log.push_back("paint"); };
  main.on_unload = [&] { log.push_back("unload"); };
  // The input is queued before Run, which blocks. Alt+X presses the exit button and unloads the
  // form, so without it the loop would have nothing to end it.
  Type("hi");
  Alt('X');
  app.Run(main);
  EXPECT_EQ(log, (std::vector<std::string>{"load", "paint", "unload"}));
  EXPECT_EQ(text->text(), "hi");
  EXPECT_FALSE(main.loaded());
  EXPECT_FALSE(main.shown());
}

TEST_F(FormTest, ModelessFormsShareTheLoopAndAClickActivates) {
  Form about(app, "aboutform", "About", {2, 1, 10, 40});
  auto& ok = about.Add<CommandButton>(
      {.name = "okbtn", .row = 5, .col = 15, .height = 3, .width = 10, .caption = "&OK"});
  ok.on_click = [&] { about.Unload(); };
  int activations = 0;
  main.on_activate = [&] { ++activations; };
  main.Show();
  about.Show();
  EXPECT_EQ(app.active_window(), &about);
  // A click on the main window (below the about box) gives it the keys and brings it to the
  // top, where the user sees what is chosen there; the about box waits behind it.
  terminal.PushClick(20, 40);
  Type("x");
  Settle();
  EXPECT_EQ(app.active_window(), &main);
  EXPECT_EQ(text->text(), "x");
  EXPECT_FALSE(Shows("About"));
  EXPECT_TRUE(about.shown());
  // F6 brings the about box back to the top; Enter presses its OK.
  Key(term::key::kF1 + 5);
  Settle();
  EXPECT_TRUE(Shows("About"));
  Enter();
  Settle();
  EXPECT_FALSE(about.shown());
  EXPECT_EQ(app.active_window(), &main);
  EXPECT_EQ(activations, 3);  // first Show, the click, and when the about box went away
}

TEST_F(FormTest, F6ReachesEveryShownFormInTurn) {
  Form config(app, "CFGFORM", "Configuration", {2, 1, 10, 40});
  Form restore(app, "RESTORE", "Restore", {4, 30, 10, 40});
  for (Form* f : {&config, &restore}) {
    f->Add<TextBox>({.name = "t", .row = 1, .col = 1, .width = 10});
  }
  main.Show();
  config.Show();
  restore.Show();
  std::vector<std::string> visited;
  // Six presses go round three forms twice. Only membership is checked, not order: an F6 that
  // merely swapped the two topmost forms would leave one name out of `visited`.
  for (int i = 0; i < 6; ++i) {
    Key(term::key::kF1 + 5);
    Settle();
    visited.push_back(app.active_form()->name());
  }
  for (const char* name : {"mainmenu", "CFGFORM", "RESTORE"}) {
    EXPECT_NE(std::find(visited.begin(), visited.end(), name), visited.end()) << name;
  }
}

TEST_F(FormTest, DefaultAndCancelButtonsTakeEnterAndEsc) {
  Form dialog(app, "frmCmnDlg", "Open", {3, 10, 12, 50});
  auto& name = dialog.Add<TextBox>({.name = "txt", .row = 1, .col = 1, .width = 20});
  auto& ok = dialog.Add<CommandButton>(
      {.name = "ok", .row = 3, .col = 1, .height = 3, .width = 10, .caption = "&OK"});
  auto& cancel = dialog.Add<CommandButton>(
      {.name = "cancel", .row = 3, .col = 12, .height = 3, .width = 10, .caption = "&Cancel"});
  std::vector<std::string> log;
  ok.on_click = [&] { log.push_back("ok " + name.text()); };
  cancel.on_click = [&] {
    log.push_back("cancel");
    dialog.Hide();
  };
  dialog.SetDefaultButton(&ok);
  dialog.SetCancelButton(&cancel);
  // The focus stays in the text box throughout: "a" goes into it, while Enter and Esc are passed
  // to the default and cancel buttons. The keys are queued first because ShowModal blocks until
  // the cancel handler hides the dialog.
  Type("a");
  Enter();
  Escape();
  dialog.ShowModal();  // returns when hidden
  EXPECT_EQ(log, (std::vector<std::string>{"ok a", "cancel"}));
  // Hide only takes the form off the screen; unlike Unload, it leaves the form loaded.
  EXPECT_TRUE(dialog.loaded());
}

TEST_F(FormTest, AFormUnloadedDuringItsOwnNestedBoxIsDestroyedAfterTheBoxReturns) {
  bool destroyed = false;
  // Reports its own destruction through a reference, so the flag has to outlive the form.
  struct Watched : Form {
    Watched(Application& a, bool& d) : Form(a, "restoreform", "Restore", {3, 5, 10, 40}), d_(d) {}
    ~Watched() override { d_ = true; }
    bool& d_;
  };
  // The application takes ownership, so it decides when the unloaded form is deleted. Deleting it
  // inside Unload would destroy the button whose handler is still running.
  Form& dialog = app.Adopt(std::make_unique<Watched>(app, destroyed));
  auto& go = dialog.Add<CommandButton>(
      {.name = "go", .row = 1, .col = 1, .height = 1, .width = 10, .caption = "&Go"});
  bool still_alive_after_box = false;
  go.on_click = [&] {
    // Something unloads the form while this handler waits in a message box...
    app.Post([&] { dialog.Unload(); });
    app.MessageBox("Working", "", Buttons::kOk);
    // ...yet the form and its controls are still there when the box returns.
    still_alive_after_box = !destroyed && go.caption() == "&Go";
  };
  main.Show();
  dialog.Show();
  Alt('G');
  Then([&] {
    EXPECT_FALSE(dialog.shown());  // the posted unload ran inside the box's loop
    EXPECT_FALSE(destroyed);
    Enter();
  });
  Settle();
  EXPECT_TRUE(still_alive_after_box);
  // F12 has no job of its own here; it just gives the loop an event to handle after the handler
  // has returned, by which time the form must have been deleted.
  Key(term::key::kF1 + 11);  // one more turn of the loop
  Settle();
  EXPECT_TRUE(destroyed);
}

TEST_F(FormTest, UncoveringAFormPaintsItAgain) {
  int paints = 0;
  main.on_paint = [&] { ++paints; };
  main.Show();
  Settle();
  EXPECT_EQ(paints, 1);
  // Queued ahead of the box, which would otherwise wait for an answer. Its closing uncovers the
  // main form and causes the second paint.
  Enter();
  app.MessageBox("over it", "");
  Settle();
  EXPECT_EQ(paints, 2);
  // Here the count is checked without a Settle, so the repaint has to happen before RunOutside
  // returns.
  app.RunOutside([] {});  // back from a child shell
  EXPECT_EQ(paints, 3);
  terminal.PushResize();
  Settle();
  EXPECT_EQ(paints, 4);
}

TEST_F(FormTest, PostedTasksRunInOrderBeforeTheNextInput) {
  std::vector<std::string> log;
  text->on_key_press = [&](KeyPressArgs&) { log.push_back("key"); };
  main.Show();
  app.Post([&] {
    log.push_back("first");
    // A task posted from within a task goes to the back of the queue, so it runs after "second".
    // It still runs before the waiting key, because the queue is emptied before input is read.
    app.Post([&] { log.push_back("third"); });
  });
  app.Post([&] { log.push_back("second"); });
  Type("k");
  Settle();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third", "key"}));
}

TEST_F(FormTest, TheHourglassShowsTheScreenAtOnce) {
  main.Show();
  Settle();
  text->SetText("Reading diskette...");
  // Counted after SetText and with no Settle in between, so the one extra flush comes from
  // SetPointer itself. This lets a message appear before long work that never returns to the loop.
  const int before = terminal.flushes();
  app.SetPointer(Pointer::kHourglass);
  EXPECT_EQ(terminal.flushes(), before + 1);
  EXPECT_TRUE(Shows("Reading diskette..."));
  EXPECT_EQ(app.pointer(), Pointer::kHourglass);
  app.SetPointer(Pointer::kDefault);
  EXPECT_EQ(app.pointer(), Pointer::kDefault);
  text->SetMousePointer(Pointer::kArrow);
  EXPECT_EQ(text->mouse_pointer(), Pointer::kArrow);
}

TEST_F(FormTest, DoEventsRunsWaitingInputDuringLongWork) {
  int clicks = 0;
  auto& stop = main.Add<CommandButton>(
      {.name = "stop", .row = 8, .col = 1, .height = 1, .width = 10, .caption = "&Stop"});
  stop.on_click = [&] { ++clicks; };
  main.Show();
  // Queued once, so the first DoEvents delivers the click and the later two find no input. The
  // final text, from block 2, is on the screen without a Settle, so DoEvents also redraws.
  Alt('S');
  for (int block = 0; block < 3; ++block) {
    text->SetText(std::to_string(block * 50) + "% complete.");
    app.DoEvents();
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Shows("100% complete."));
}

TEST_F(FormTest, QuitUnloadsEveryFormAndEndsEveryLoop) {
  Form other(app, "CFGFORM", "Config", {0, 18, 25, 47});
  bool other_unloaded = false;
  other.on_unload = [&] { other_unloaded = true; };
  main.on_load = [&] { other.Show(); };
  // A quit (the terminal's quit event does the same) while a modal box is open.
  text->on_key_press = [&](KeyPressArgs&) {
    // The quit is posted before the box opens and runs inside the box's loop. It has to end that
    // inner loop first, so that this handler can return and Run can end too.
    app.Post([&] { app.Quit(); });
    app.MessageBox("nested", "");
  };
  Type("q");
  app.Run(main);
  EXPECT_TRUE(other_unloaded);
  EXPECT_FALSE(main.loaded());
}

// A button, or a label used as one, clicks on every press and release however quick; a
// control that has a double-click handler gets the double click instead.
TEST_F(FormTest, QuickSecondClicksOnButtonsAndLabelsAreClicksToo) {
  auto& drive = main.Add<Label>({.name = "DrvBtn", .row = 8, .col = 1, .width = 4});
  std::vector<std::string> log;
  // Replaces the fixture's handler, which would unload the main form on the first click.
  exit->on_click = [&] { log.push_back("button"); };
  drive.on_click = [&] { log.push_back("label"); };
  main.Show();
  Settle();
  const Rect b = exit->ScreenRect();
  const Rect d = drive.ScreenRect();
  // The button is three rows high; row + 1 is its middle row, where the caption is.
  terminal.PushClick(b.row + 1, b.col + 2);
  terminal.AdvanceClock(100);
  terminal.PushClick(b.row + 1, b.col + 2);
  terminal.AdvanceClock(100);
  terminal.PushClick(d.row, d.col, term::MouseButton::kRight);
  terminal.AdvanceClock(100);
  terminal.PushClick(d.row, d.col, term::MouseButton::kRight);
  Settle();
  EXPECT_EQ(log, (std::vector<std::string>{"button", "button", "label", "label"}));
  drive.on_dbl_click = [&] { log.push_back("label double"); };
  // A long pause keeps the next click from being paired with the earlier ones. With a double-click
  // handler set, the first click logs "label" and the quick second one only "label double", which
  // makes 4 + 2 = 6 entries.
  terminal.AdvanceClock(1000);
  terminal.PushClick(d.row, d.col);
  terminal.AdvanceClock(100);
  terminal.PushClick(d.row, d.col);
  Settle();
  EXPECT_EQ(log.back(), "label double");
  EXPECT_EQ(log.size(), 6u);
}

TEST_F(FormTest, TheTerminalsQuitEndsNestedBoxesAndTheMainLoop) {
  // Starts with a text InputBox would not return here, so the empty string at the end proves that
  // the box was opened and came back cancelled.
  std::string typed = "not asked";
  text->on_key_press = [&](KeyPressArgs&) { typed = app.InputBox("Name?", "Nested"); };
  Type("q");
  // Comes after the "q", so it is read by the input box's loop, not by the main one. That single
  // event must end both, and none may be left over.
  terminal.PushQuit();
  app.Run(main);
  EXPECT_EQ(typed, "");  // the box ended as cancelled
  EXPECT_FALSE(main.loaded());
  EXPECT_EQ(terminal.pending_events(), 0u);
}

TEST_F(FormTest, TheCloseBoxUnloads) {
  Form dialog(app, "dlg", "Dialog", {5, 10, 8, 30});
  bool unloaded = false;
  dialog.on_unload = [&] { unloaded = true; };
  // Row 5 is the dialog's top border, and column 12 is two cells in from its left edge at 10,
  // where the close box is. ShowModal returns only because this click is already waiting.
  terminal.PushClick(5, 12);
  dialog.ShowModal();
  EXPECT_TRUE(unloaded);
}

}  // namespace
}  // namespace qb::forms::testing
