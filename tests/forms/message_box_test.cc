/*
 * Checks message and input boxes: the answer each key or click gives, the layout of the text, and
 * boxes opened from a handler. A box is modal, so its call returns only once it has been answered.
 * Input must therefore be queued before the call, or pushed by a Then checkpoint, which runs
 * inside the open box, reads the screen and sends the key that closes it. If the script runs out
 * first, the terminal throws ScriptExhausted, so a wrong script ends the test instead of hanging
 * it.
 */
#include "platform/forms/message_box.h"

#include "forms_fixture.h"
#include "platform/forms/command_button.h"
#include "platform/forms/form.h"

namespace qb::forms::testing {
namespace {

class MessageBoxTest : public FormsTest {
 protected:
  // Blocks until the box is answered, so queue the keys or a checkpoint before calling it.
  Answer Ask(Buttons buttons, Icon icon = Icon::kNone) {
    return app.MessageBox("Proceed?", "Question", buttons, icon);
  }
};

TEST_F(MessageBoxTest, KeysPressTheButtons) {
  const struct {
    Buttons buttons;
    // The lambdas capture nothing and get the fixture as an argument; they only queue keys, which
    // the box reads later.
    std::function<void(MessageBoxTest&)> keys;
    Answer expected;
  } cases[] = {
      {Buttons::kOk, [](MessageBoxTest& t) { t.Enter(); }, Answer::kOk},
      {Buttons::kOk, [](MessageBoxTest& t) { t.Escape(); }, Answer::kOk},
      {Buttons::kOkCancel, [](MessageBoxTest& t) { t.Enter(); }, Answer::kOk},
      {Buttons::kOkCancel, [](MessageBoxTest& t) { t.Escape(); }, Answer::kCancel},
      {Buttons::kYesNo, [](MessageBoxTest& t) { t.Escape(); }, Answer::kNo},
      {Buttons::kYesNo, [](MessageBoxTest& t) { t.Type("n"); }, Answer::kNo},
      {Buttons::kYesNo, [](MessageBoxTest& t) { t.Enter(); }, Answer::kYes},
      // A question whose Yes destroys data: Enter alone says No.
      {Buttons::kYesNoFocusNo, [](MessageBoxTest& t) { t.Enter(); }, Answer::kNo},
      {Buttons::kYesNoFocusNo, [](MessageBoxTest& t) { t.Type("y"); }, Answer::kYes},
      {Buttons::kYesNoFocusNo,
       [](MessageBoxTest& t) {
         // The focus starts on No, so Left reaches Yes.
         t.Key(term::key::kLeft);
         t.Enter();
       },
       Answer::kYes},
      {Buttons::kYesNoCancel, [](MessageBoxTest& t) { t.Type("Y"); }, Answer::kYes},
      {Buttons::kYesNoCancel, [](MessageBoxTest& t) { t.Escape(); }, Answer::kCancel},
      {Buttons::kYesNoCancel, [](MessageBoxTest& t) { t.Alt('N'); }, Answer::kNo},
      {Buttons::kRetryCancel, [](MessageBoxTest& t) { t.Type("r"); }, Answer::kRetry},
      {Buttons::kRetryCancel, [](MessageBoxTest& t) { t.Type("c"); }, Answer::kCancel},
      // Tab or Right moves to the next button; Enter presses the focused one.
      {Buttons::kYesNoCancel,
       [](MessageBoxTest& t) {
         // From Yes, Tab goes to No and Right goes on to Cancel.
         t.Tab();
         t.Key(term::key::kRight);
         t.Enter();
       },
       Answer::kCancel},
      {Buttons::kOkCancel,
       [](MessageBoxTest& t) {
         // Space presses the focused button just as Enter does.
         t.Tab();
         t.Key(term::key::kSpace, 0, ' ');
       },
       Answer::kCancel},
  };
  int n = 0;
  for (const auto& c : cases) {
    c.keys(*this);
    EXPECT_EQ(Ask(c.buttons), c.expected) << "case " << n;
    // The box must use up its script exactly; a leftover key would go to the next case and answer
    // the wrong box.
    EXPECT_EQ(terminal.pending_events(), 0u) << "case " << n;
    ++n;
  }
}

TEST_F(MessageBoxTest, MouseClicksAButtonAndClicksOutsideAreRefused) {
  Then([&] {
    EXPECT_TRUE(Shows("► Yes ◄"));  // the focused button
    const int row = [&] {
      for (int r = 0; r < term::kScreenHeight; ++r) {
        if (Row(r).find("< No >") != std::string::npos) return r;
      }
      return -1;
    }();
    // A failed ASSERT leaves only this lambda, not the test; no click is pushed then, and the open
    // box runs out of script.
    ASSERT_GE(row, 0);
    terminal.PushClick(0, 0);  // outside the box: a bell, nothing else
    const std::string line = Row(row);
    // Column of "No" in cells: count the glyphs before it.
    int col = 0;
    // Row returns UTF-8, so byte offsets are not columns. Continuation bytes have the form
    // 10xxxxxx and are left out: the three bytes of "►" add 1 to col, not 3.
    for (size_t i = 0; i < line.find("< No >"); ++i) col += (line[i] & 0xC0) != 0x80;
    // Two cells past the "<" is the N of "No".
    terminal.PushClick(row, col + 2);
  });
  EXPECT_EQ(Ask(Buttons::kYesNo), Answer::kNo);
  EXPECT_EQ(terminal.bells(), 1);
}

TEST_F(MessageBoxTest, TextBreaksAtLineBreaksAndShowsTitleAndIcon) {
  Then([&] {
    EXPECT_TRUE(Shows("Restore File?"));
    EXPECT_TRUE(Shows("[?]"));
    int first = -1;
    for (int r = 0; r < term::kScreenHeight && first < 0; ++r) {
      if (Row(r).find("Proceed with restoring file:   PLAY.EXE") != std::string::npos) first = r;
    }
    ASSERT_GE(first, 0);
    // Each "\r\n\r\n" ends one line and adds an empty one, so the paragraphs are two rows apart,
    // and their leading blanks are kept.
    EXPECT_NE(Row(first + 2).find("          on diskette:   GAMES"), std::string::npos);
    EXPECT_NE(Row(first + 4).find("          to directory:   /tmp"), std::string::npos);
    // A blank line between paragraphs.
    EXPECT_EQ(Row(first + 1).find("on diskette"), std::string::npos);
    Enter();
  });
  EXPECT_EQ(app.MessageBox("Proceed with restoring file:   PLAY.EXE\r\n\r\n          on "
                           "diskette:   GAMES\r\n\r\n          to directory:   /tmp",
                           "Restore File?", Buttons::kOkCancel, Icon::kQuestion),
            Answer::kOk);
}

// Only CR LF (and a CR that begins a line) breaks a line: a CR or LF inside stored text, such
// as a diskette label, is drawn as its glyph on the line it belongs to.
TEST_F(MessageBoxTest, StoredControlBytesAreGlyphsLineBreaksBreak) {
  Then([&] {
    EXPECT_TRUE(Shows("Update GAME♪S1◙X?")) << terminal.Dump();
    int first = -1;
    for (int r = 0; r < term::kScreenHeight && first < 0; ++r) {
      if (Row(r).find("Update GAME") != std::string::npos) first = r;
    }
    ASSERT_GE(first, 0);
    EXPECT_EQ(Row(first + 1).find("Next"), std::string::npos);  // the empty line of "\r\n\r"
    EXPECT_NE(Row(first + 2).find("Next"), std::string::npos);
    Enter();
  });
  // The CR after GAME and the LF after S1 stand inside text and are drawn as ♪ and ◙. The CR LF
  // after "X?" ends that line; the CR behind it begins a line, so it breaks again and leaves an
  // empty row before "Next".
  app.MessageBox("Update GAME\rS1\nX?\r\n\rNext", "", Buttons::kOk, Icon::kNone);
}

TEST_F(MessageBoxTest, LongTextIsWrappedInsideTheScreen) {
  // A run of 300 letters has no blank to break at, so it must be cut inside the word.
  const std::string text(300, 'x');
  Then([&] {
    int rows = 0;
    // The comparison yields 0 or 1, so this counts rows holding at least five x's in a run. Fewer
    // than four such rows would need about 100 letters in a row or lose some.
    for (int r = 0; r < term::kScreenHeight; ++r) rows += Row(r).find("xxxxx") != std::string::npos;
    EXPECT_GE(rows, 4);
    Enter();
  });
  EXPECT_EQ(app.MessageBox(text + " end", "", Buttons::kOk, Icon::kExclamation), Answer::kOk);
}

TEST_F(MessageBoxTest, InputBoxStartsWithTheDefaultSelected) {
  Type("new");  // replaces the selected default
  Enter();
  EXPECT_EQ(app.InputBox("Label for the diskette:", "Label", "OLD"), "new");
  // End drops the selection and puts the caret behind the default, so typing adds to it: "OLD"
  // becomes "OLD2".
  Key(term::key::kEnd);
  Type("2");
  Enter();
  EXPECT_EQ(app.InputBox("Label:", "Label", "OLD"), "OLD2");
  Type("typed");
  Escape();
  // Cancelling gives an empty string, neither the typed text nor the default. Alt+C on the Cancel
  // button below does the same.
  EXPECT_EQ(app.InputBox("Label:", "Label", "OLD"), "");
  Then([&] {
    EXPECT_TRUE(Shows("Prompt text"));
    EXPECT_TRUE(Shows("OLD"));
    EXPECT_TRUE(Shows("<  OK  >  <  Cancel  >"));
    Alt('C');
  });
  EXPECT_EQ(app.InputBox("Prompt text", "Title", "OLD"), "");
}

TEST_F(MessageBoxTest, BoxesNestInsideHandlersAndReturnWhatWasPressed) {
  // A button whose handler asks for a name, then confirms it in a message box; the form's
  // focus is where it was afterwards.
  Form form(app, "Test", "Nested");
  auto& button = form.Add<CommandButton>({.name = "go", .row = 1, .width = 10, .caption = "&Go"});
  // With a second button on the form, the focus check at the end has another control that could
  // wrongly hold the focus.
  auto& other = form.Add<CommandButton>({.name = "other", .row = 3, .width = 10});
  std::vector<std::string> log;
  // Runs inside Settle, when Alt+G is handled; the locals it captures by reference are still alive
  // then.
  button.on_click = [&] {
    const std::string name = app.InputBox("Name?", "Input", "");
    log.push_back("typed " + name);
    const Answer a = app.MessageBox("Use " + name + "?", "Confirm", Buttons::kYesNo);
    log.push_back(a == Answer::kYes ? "yes" : "no");
    const Answer b = app.MessageBox("Again?", "Confirm", Buttons::kRetryCancel);
    log.push_back(b == Answer::kRetry ? "retry" : "cancel");
  };
  form.Show();
  // One queue feeds the form and all three boxes in turn: Alt+G presses the button, "disk1" and
  // Enter answer the input box, "y" the first message box, and Escape cancels the last.
  Alt('G');
  Type("disk1");
  Enter();
  Type("y");
  Escape();
  Settle();
  EXPECT_EQ(log, (std::vector<std::string>{"typed disk1", "yes", "cancel"}));
  EXPECT_EQ(form.focused(), &button);
  EXPECT_EQ(app.active_window(), &form);
  (void)other;
}

TEST_F(MessageBoxTest, AScriptThatRunsOutInsideABoxNamesIt) {
  try {
    // Nothing is queued, so the call must leave by the exception.
    app.MessageBox("Waiting", "Stuck Box", Buttons::kOk);
    FAIL() << "the box returned without input";
  } catch (const term::ScriptExhausted& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("Waiting"), std::string::npos);  // the screen dump
    // The message also names the open box by form name and caption, which shows where a script got
    // stuck.
    EXPECT_NE(what.find("open modal: form MsgBox \"Stuck Box\""), std::string::npos);
  }
}

}  // namespace
}  // namespace qb::forms::testing
