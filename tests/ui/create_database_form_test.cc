/*
 * Drives the Create Database dialog on a virtual terminal and checks the choice it returns, the
 * message boxes shown and the file written. Keys and clicks are queued before the dialog is run,
 * because the call returns only once the dialog has closed. Steps given to terminal.Then run while
 * it is open, after the input queued ahead of them, and may queue more. Every script therefore has
 * to end in a cancel or an accepted OK. Answers for the message boxes are queued on the prompter
 * in the same way, ahead of the box that needs them.
 */
#include "ui/create_database_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/forms/form.h"
#include "support/checkpoint_terminal.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::CheckpointTerminal;
using testing::ScriptedPrompter;

// Foreground 15 on background 2. The layout test compares the screen with these same numbers, so
// both must change together.
constexpr ColourPair kMessageColours{15, 2};
constexpr char kInvalidNumber[] = "You entered an invalid number of diskettes.";

// The name is put in as the message shows it, which is in upper case: typing "my data" is matched
// with InvalidName("MY DATA").
std::string InvalidName(const std::string& name) {
  return name + " is an invalid database (file) name.\r\n\r\nPlease try again.";
}

class CreateDatabaseFormTest : public ::testing::Test {
 protected:
  CreateDatabaseFormTest() : app(terminal) {}

  NewDatabaseChoice Run() { return RunCreateDatabaseForm(app, prompter, kMessageColours); }
  // The focused control of the open dialog.
  std::string Focused() const {
    // With no dialog open or no control focused the result is empty, so a test in the wrong state
    // fails its comparison instead of dereferencing null.
    const forms::Form* form = app.active_form();
    return form != nullptr && form->focused() != nullptr ? form->focused()->name() : "";
  }
  // Comparing the whole list, in order, catches an extra or repeated box as well as a wrong text.
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& p : prompter.MessageBoxes()) texts.push_back(p.text);
    return texts;
  }

  // Declared before app, since members are built in declaration order and app takes the terminal
  // in its constructor.
  CheckpointTerminal terminal;
  forms::Application app{terminal};
  ScriptedPrompter prompter;
};

TEST_F(CreateDatabaseFormTest, LayoutAndColoursFollowTheMessageBox) {
  terminal.Then([&] {
    EXPECT_EQ(Focused(), "databasename");
    const struct {
      const char* text;
      int row, col;
    } places[] = {
        {"Create a Quillbox for DOS Database", 3, 16},  // centred in the title bar
        {"Database name:", 5, 6},
        {"Enter an 8 character name for", 5, 26},
        {"Number of disks", 10, 6},
        {"in new database:", 11, 6},
        {"Enter the number of diskettes", 10, 27},
        {"OK", 16, 22},
        {"Cancel", 16, 42},
    };
    // The assertion leaves the lambda when a text is missing, so `at` is dereferenced only when it
    // holds a position.
    for (const auto& p : places) {
      const auto at = terminal.Find(p.text);
      ASSERT_TRUE(at.has_value()) << p.text << "\n" << terminal.Dump();
      EXPECT_EQ(at->row, p.row) << p.text;
      EXPECT_EQ(at->col, p.col) << p.text;
    }
    // Text boxes framed at their places (the focused one double-lined).
    EXPECT_EQ(terminal.Lines(6, 7, 1, 13)[0], "╔═══════════╗");
    // Lines takes row, column, height and width: here one row of 8 cells from row 12, column 7.
    EXPECT_EQ(terminal.Lines(12, 7, 1, 8)[0], "┌──────┐");
    using Colors = term::VirtualTerminal::Colors;
    EXPECT_EQ(terminal.ColorsAt(5, 6), (Colors{15, 2}));   // label
    EXPECT_EQ(terminal.ColorsAt(7, 8), (Colors{15, 2}));   // text box
    EXPECT_EQ(terminal.ColorsAt(9, 40), (Colors{15, 2}));  // the form itself
    EXPECT_EQ(terminal.ColorsAt(16, 17).bg, 2);            // button: background only
    EXPECT_NE(terminal.ColorsAt(16, 17).fg, 15);
    terminal.Escape();
  });
  // A cancel is reported through slot_count, so callers must test it before using the file name.
  EXPECT_EQ(Run().slot_count, kCreateCancelled);
}

TEST_F(CreateDatabaseFormTest, EnterInEachBoxAcceptsAndMovesOn) {
  // Size first: the focus goes back to the name, then on to OK.
  terminal.Tab();
  // A fraction is rounded, not cut off: 12.6 gives 13 slots below.
  terminal.PushText("12.6");
  terminal.Enter();
  terminal.Then([&] {
    EXPECT_EQ(Focused(), "databasename");
    terminal.PushText("mydata1");
    terminal.Enter();
  });
  terminal.Then([&] {
    EXPECT_EQ(Focused(), "ok");
    terminal.Enter();
  });
  const NewDatabaseChoice choice = Run();
  EXPECT_EQ(choice.file_name, "MYDATA1.QBW");
  EXPECT_EQ(choice.slot_count, 13);
  // Tab left the name box while it was still empty, and no box appeared: leaving a box does not
  // check it, Enter does.
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(CreateDatabaseFormTest, RefusedValuesKeepTheFocusInTheirBox) {
  // The names fail on a space, a dot, a ninth character and being empty; the sizes on zero, not
  // being a number, a minus sign and being too large.
  const struct {
    bool size_box;
    const char* typed;
    std::string message;
  } cases[] = {
      {false, "my data", InvalidName("MY DATA")},
      {false, "my.dat", InvalidName("MY.DAT")},
      {false, "NINECHARS", InvalidName("NINECHARS")},
      {false, "", InvalidName("")},
      {true, "0", kInvalidNumber},
      {true, "word", kInvalidNumber},
      {true, "-5", kInvalidNumber},
      {true, "40000", kInvalidNumber},
  };
  for (const auto& c : cases) {
    // All cases share one fixture, so a new prompter is copied in to drop the boxes, bells and
    // answers of the case before.
    ScriptedPrompter fresh;
    prompter = fresh;
    prompter.Answering(Answer::kOk);
    if (c.size_box) terminal.Tab();
    terminal.PushText(c.typed);
    terminal.Enter();
    terminal.Then([&] {
      EXPECT_EQ(Focused(), c.size_box ? "databasesize" : "databasename") << c.typed;
      terminal.Escape();
    });
    EXPECT_EQ(Run().slot_count, kCreateCancelled) << c.typed;
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message}) << c.typed;
    EXPECT_EQ(prompter.bells(), 1) << c.typed;
  }
}

TEST_F(CreateDatabaseFormTest, OkRunsThePendingChecksNameFirst) {
  // One answer for each of the two boxes that a single OK brings up.
  prompter.Answering(Answer::kOk).Answering(Answer::kOk);
  terminal.PushKey('K', term::kAlt);  // O&K with both boxes empty
  terminal.Then([&] {
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{InvalidName(""), kInvalidNumber}));
    EXPECT_EQ(Focused(), "databasename");
    // A valid name now; OK checks only the size, which is still refused.
    prompter.Answering(Answer::kOk);
    terminal.PushText("disks");
    terminal.PushClick(16, 20);  // the OK button
  });
  terminal.Then([&] {
    // Two boxes from the first OK and one from the second: the new name passed without a message.
    EXPECT_EQ(MessageTexts().size(), 3u);
    EXPECT_EQ(MessageTexts().back(), kInvalidNumber);
    EXPECT_EQ(Focused(), "databasesize");
    terminal.PushText("50");
    terminal.PushClick(16, 20);  // quickly after the last click: still a click
  });
  const NewDatabaseChoice choice = Run();
  EXPECT_EQ(choice.file_name, "DISKS.QBW");
  EXPECT_EQ(choice.slot_count, 50);
}

TEST_F(CreateDatabaseFormTest, AnEditedNameIsCheckedAgainOnOk) {
  // An accepted name that is then changed must not slip through OK unchecked.
  prompter.Answering(Answer::kOk);
  terminal.PushText("abc");
  terminal.Enter();
  terminal.PushText("10");
  terminal.Enter();  // both accepted; the focus is on OK
  terminal.PushKey(term::key::kTab, term::kShift);
  terminal.PushKey(term::key::kTab, term::kShift);
  // End puts the caret behind the accepted name, so the typed " x" makes "ABC X" rather than going
  // in elsewhere.
  terminal.PushKey(term::key::kEnd);
  terminal.PushText(" x");
  terminal.PushKey('K', term::kAlt);
  terminal.Then([&] {
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{InvalidName("ABC X")});
    EXPECT_EQ(Focused(), "databasename");
    terminal.Escape();
  });
  EXPECT_EQ(Run().slot_count, kCreateCancelled);
}

TEST_F(CreateDatabaseFormTest, LabelClicksFocusTheirBoxes) {
  terminal.PushClick(10, 8);  // Labelsize
  terminal.Then([&] {
    EXPECT_EQ(Focused(), "databasesize");
    terminal.PushClick(5, 8);  // Labelname
  });
  terminal.Then([&] {
    EXPECT_EQ(Focused(), "databasename");
    terminal.PushClick(3, 6);  // the close box: a cancel
  });
  EXPECT_EQ(Run().slot_count, kCreateCancelled);
}

TEST_F(CreateDatabaseFormTest, ClosedAfterBothWereAcceptedIsStillACancel) {
  terminal.PushText("abc");
  terminal.Enter();
  terminal.PushText("10");
  terminal.Enter();
  // Both values are already accepted here, so the cancel has to replace a slot count of 10.
  terminal.PushKey('N', term::kAlt);  // Ca&ncel
  const NewDatabaseChoice choice = Run();
  EXPECT_EQ(choice.slot_count, kCreateCancelled);
}

TEST_F(CreateDatabaseFormTest, MakeDatabaseWritesIntoTheMakeDirectoryOrReportsTheCancel) {
  ::qb::testing::TempDir make_dir, other_dir;
  Session session;
  session.make_directory = make_dir.path().string();
  session.database_directory = other_dir.path().string();  // another database opened since
  session.database_path = other_dir.File("OTHER.QBW");

  terminal.Escape();
  EXPECT_FALSE(MakeDatabase(session, prompter, app, kMessageColours));
  EXPECT_EQ(prompter.Message(), "Make a Database function cancelled.");
  EXPECT_TRUE(std::filesystem::is_empty(make_dir.path()));

  // Answers the box that reports the new database; the cancelled run before it needed no answer.
  prompter.Answering(Answer::kOk);
  terminal.PushText("mydata1");
  terminal.Enter();
  terminal.PushText("50");
  terminal.Enter();
  terminal.Enter();  // OK
  EXPECT_TRUE(MakeDatabase(session, prompter, app, kMessageColours));
  // Pins the size on disk of a new database with 50 slots, so a change to the file layout shows up
  // here.
  EXPECT_EQ(std::filesystem::file_size(make_dir.File("MYDATA1.QBW")), 1660u);
  EXPECT_TRUE(std::filesystem::is_empty(other_dir.path()));
  EXPECT_EQ(MessageTexts().back(), "New database MYDATA1.QBW created O.K.");
}

}  // namespace
}  // namespace qb
