// The help viewer on the virtual screen: its layout and colours, the failure with either file
// missing, the two pages and the topic search across them, and the read-only text.
#include "ui/ez_help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "support/checkpoint_terminal.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/help_files.h"

namespace qb {
namespace {

using testing::CheckpointTerminal;
using testing::ScriptedPrompter;
using testing::TempDir;
using testing::WriteFileBytes;
using Colors = term::VirtualTerminal::Colors;

// The first pair colours the form and its labels, the second the topic list and the help text.
constexpr HelpColours kColours{{15, 2}, {11, 4}};
// Shown in the message box; the text box explains the same failure in the other wording,
// kFailedText.
constexpr char kFailedBox[] =
    "Can't find help files. QUILLBXD.IDX and QUILLBXD.HLP must be in the same directory as "
    "QUILLBXD.EXE!";
constexpr char kFailedText[] =
    "The files QUILLBXD.IDX and QUILLBXD.HLP must be in the same directory as the QUILLBXD.EXE "
    "program.";

// A help text of `first_lines` lines of 100 characters ("Filler" and a number) after the
// title "Opening", then the title "Far away" and its line: the first page ends after the
// 320th line, so with 330 lines "Far away" lies on the second page.
std::string LongHelpText(int first_lines) {
  // Three lines come before the filler, so filler i is line i + 4. With 330 fillers the 320th line
  // is "Filler 316", and "Filler 317" opens the second page.
  std::string text = "Title line\r\nOpening\r\nThe first section.\r\n";
  for (int i = 0; i < first_lines; ++i) {
    std::string line = "Filler " + std::to_string(i) + " ";
    // Pads with dots to 98 characters; the line break added next makes 100.
    line.resize(98, '.');
    text += line + "\r\n";
  }
  return text + "Far away\r\nThe last section.\r\n";
}

// A test writes its help files into dir, queues its steps and then calls Open(), which returns
// once the viewer is closed. Viewer(), List(), Text() and Topics() reach into the open form, so
// they may be used only inside a terminal.Then step.
class EZHelpTest : public ::testing::Test {
 protected:
  EZHelpTest() : app(terminal) {}

  void Open() { ShowHelp(app, prompter, kColours, {dir.path().string()}); }
  // Dereferences the active form unchecked, so the viewer must be open.
  forms::Form& Viewer() const { return *app.active_form(); }
  forms::ListBox& List() const { return Viewer().Get<forms::ListBox>("List1"); }
  forms::TextBox& Text() const { return Viewer().Get<forms::TextBox>("Text1"); }
  std::vector<std::string> Topics() const {
    std::vector<std::string> topics;
    for (int i = 0; i < List().ListCount(); ++i) topics.push_back(List().List(i));
    return topics;
  }
  // Alt+R presses "Return to Quillbox". This only queues the key: the viewer is still open for the
  // rest of the step that calls it.
  void Close() { terminal.PushKey('R', term::kAlt); }

  TempDir dir;
  CheckpointTerminal terminal;
  forms::Application app;
  ScriptedPrompter prompter;
};

TEST_F(EZHelpTest, BothFilesMissingGiveOneBoxTheErrorEntryAndTheExplanation) {
  // A single answer, as two missing files must still bring up only one box.
  prompter.Answering(Answer::kOk);
  terminal.Then([&] {
    EXPECT_EQ(Topics(), std::vector<std::string>{"Cannot find Help Files."});
    EXPECT_EQ(Text().text(), kFailedText);
    EXPECT_FALSE(prompter.busy());
    // Choosing the entry leaves the explanation.
    terminal.Enter();
    // Queued behind the Enter, so it looks at the text after the key has been handled.
    terminal.Then([&] {
      EXPECT_EQ(Text().text(), kFailedText);
      Close();
    });
  });
  Open();
  ASSERT_EQ(prompter.MessageBoxes().size(), 1u);
  EXPECT_EQ(prompter.MessageBoxes()[0].text, kFailedBox);
  EXPECT_EQ(prompter.MessageBoxes()[0].title, "Quillbox HELP Error!");
  EXPECT_EQ(prompter.MessageBoxes()[0].buttons, Buttons::kOk);
  // The second, empty message clears the loading notice.
  EXPECT_EQ(prompter.messages(), (std::vector<std::string>{"Loading Help text; please wait.", ""}));
}

TEST_F(EZHelpTest, IndexOnlyListsItsTopicsEmptyLinesIncludedThenTheErrorEntry) {
  // The empty middle line becomes an entry of its own, so three index lines and the error entry
  // give four topics.
  WriteFileBytes(dir.File("QUILLBXD.IDX"), "One\r\n\r\nTwo\r\n");
  prompter.Answering(Answer::kOk);
  terminal.Then([&] {
    EXPECT_EQ(Topics(), (std::vector<std::string>{"One", "", "Two", "Cannot find Help Files."}));
    EXPECT_EQ(Text().text(), kFailedText);
    Close();
  });
  Open();
  EXPECT_EQ(prompter.MessageBoxes().size(), 1u);
}

TEST_F(EZHelpTest, LayoutColoursAndTheFirstPage) {
  // Lower-case names on disk are found as DOS would.
  WriteFileBytes(dir.File("quillbxd.idx"), "Opening\r\nFar away\r\n");
  // This text has no "Far away", yet the topic is listed below: the list is filled from the index
  // without a look at the text.
  WriteFileBytes(dir.File("Quillbxd.HLP"), "Title line\r\nOpening\r\nThe first section.\r\n");
  terminal.Then([&] {
    const struct {
      const char* text;
      int row, col;
    } places[] = {
        {"Quillbox for DOS Help", 0, 29},
        {"Select Topic to View", 2, 4},
        {"Opening", 4, 3},
        {"Far away", 5, 3},
        {"Title line", 3, 30},
        {"Return to Quillbox", 22, 6},
    };
    for (const auto& p : places) {
      const auto at = terminal.Find(p.text);
      ASSERT_TRUE(at.has_value()) << p.text << "\n" << terminal.Dump();
      EXPECT_EQ(at->row, p.row) << p.text;
      EXPECT_EQ(at->col, p.col) << p.text;
    }
    EXPECT_EQ(terminal.ColorsAt(2, 4), (Colors{15, 2}));    // label
    EXPECT_EQ(terminal.ColorsAt(23, 40), (Colors{15, 2}));  // the form
    EXPECT_EQ(terminal.ColorsAt(4, 3), (Colors{11, 4}));    // topic list
    EXPECT_EQ(terminal.ColorsAt(3, 30), (Colors{11, 4}));   // text
    EXPECT_EQ(terminal.ColorsAt(22, 5).bg, 2);              // button: background only
    // No topic is chosen at the start, although the list has the focus.
    EXPECT_EQ(List().list_index(), -1);
    EXPECT_TRUE(List().HasFocus());
    EXPECT_EQ(Text().text(), "Title line\r\nOpening\r\nThe first section.\r\n");
    Close();
  });
  Open();
  EXPECT_TRUE(prompter.MessageBoxes().empty());
  EXPECT_EQ(prompter.messages(), (std::vector<std::string>{"Loading Help text; please wait.", ""}));
}

TEST_F(EZHelpTest, ATopicOnTheSecondPageSwitchesToItAndAFirstPageTopicSwitchesBack) {
  WriteFileBytes(dir.File("QUILLBXD.IDX"), "Opening\r\nFar away\r\nNowhere\r\n");
  const std::string help = LongHelpText(330);
  WriteFileBytes(dir.File("QUILLBXD.HLP"), help);
  // The expected pages come from the splitter itself, so this test is about which page is shown
  // and not about where the text is cut.
  const HelpPages pages = SplitHelpPages(TextLines(help));
  // Makes sure the topic really lies on the second page, without which the switch below would
  // prove nothing.
  ASSERT_NE(pages.second.find("Far away"), std::string::npos);
  terminal.Then([&] {
    EXPECT_EQ(Text().text(), pages.first);
    // Setting the index runs the click handler at once, so the new page can be checked on the next
    // line.
    List().SetListIndex(1);  // a click on "Far away"
    EXPECT_EQ(Text().text(), pages.second);
    EXPECT_EQ(Text().sel_start(), static_cast<int>(pages.second.find("Far away")));
    // The selection runs three characters past the topic, over the line break and the first letter
    // of the next line: 8 + 3 = 11 here.
    EXPECT_EQ(Text().sel_text(), "Far away\r\nT");
    EXPECT_TRUE(terminal.Contains("Far away")) << terminal.Dump();
    List().SetListIndex(0);  // "Opening", back on the first page
    EXPECT_EQ(Text().text(), pages.first);
    EXPECT_EQ(Text().sel_text(), "Opening\r\nT");
    // Lines count from 0, and "Opening" is the second line of the page.
    EXPECT_EQ(Text().top_line(), 1);  // the topic's line at the top
    // Found on neither page: the other page, the caret at its end, each click again.
    List().SetListIndex(2);
    EXPECT_EQ(Text().text(), pages.second);
    EXPECT_EQ(Text().caret(), static_cast<int>(pages.second.size()));
    EXPECT_EQ(Text().sel_length(), 0);
    // Entry 2 is already selected, so the click is fired directly; the search fails again and
    // flips back to the first page.
    List().FireClick();
    EXPECT_EQ(Text().text(), pages.first);
    Close();
  });
  Open();
}

TEST_F(EZHelpTest, TypingIntoTheTextChangesNothingWhileTheCaretMoves) {
  WriteFileBytes(dir.File("QUILLBXD.IDX"), "Opening\r\n");
  const std::string help = "Title line\r\nOpening\r\nThe first section.\r\n";
  WriteFileBytes(dir.File("QUILLBXD.HLP"), help);
  // The list has the focus when the viewer opens; one Tab moves it to the text.
  terminal.Tab();  // to Text1
  terminal.Then([&] {
    EXPECT_TRUE(Text().HasFocus());
    // Moves the caret off the start, so the check for a caret above 0 shows that movement keys
    // still work.
    terminal.PushKey(term::key::kDown);
    terminal.PushText("typed");
    terminal.PushKey(term::key::kBackspace, 0, 8);
    terminal.PushKey(term::key::kDelete);
    terminal.Enter();
    terminal.PushKey('V', term::kCtrl, 22);
    // Runs after all the editing keys queued above, so the text is compared once they have had
    // their chance to change it.
    terminal.Then([&] {
      EXPECT_EQ(Text().text(), help);
      EXPECT_GT(Text().caret(), 0);
      Close();
    });
  });
  Open();
}

TEST_F(EZHelpTest, TheShippedFilesShowEveryTopicWithItsUnderlineInView) {
  for (const char* name : {"QUILLBXD.IDX", "QUILLBXD.HLP"}) {
    std::filesystem::copy_file(std::string(QB_SOURCE_DIR) + "/help/" + name, dir.File(name));
  }
  terminal.Then([&] {
    // With an empty list the loop below would check nothing.
    ASSERT_GT(List().ListCount(), 0);
    int on_second_page = 0;
    for (int i = 0; i < List().ListCount(); ++i) {
      const std::string topic = List().List(i);
      List().SetListIndex(i);
      // The handler has changed the text box but the step is still running, so the screen must be
      // redrawn before its rows are read.
      app.Refresh();
      // Only the start is compared, because the selection reaches past the topic.
      EXPECT_TRUE(Text().sel_text().starts_with(topic)) << topic;
      // The text inside the box's border, up to the scroll bar.
      const std::vector<std::string> rows = terminal.Lines(3, 30, 19, 46);
      bool shown = false;
      // Looks at pairs of neighbouring rows, a topic and a row of as many dashes under it; the
      // bound keeps r + 1 inside the rows read.
      for (size_t r = 0; r + 1 < rows.size(); ++r) {
        shown |=
            rows[r].starts_with(topic) && rows[r + 1].starts_with(std::string(topic.size(), '-'));
      }
      EXPECT_TRUE(shown) << topic << "\n" << terminal.Dump();
      // Adds 1 when the text shown is shorter than 32000 characters, which is taken to mean the
      // second page.
      on_second_page += Text().text().size() < 32000;
    }
    // At least one topic must have led to the second page, so the page switch is tried with the
    // real files too.
    EXPECT_GT(on_second_page, 0);
    Close();
  });
  Open();
  EXPECT_TRUE(prompter.MessageBoxes().empty());
}

}  // namespace
}  // namespace qb
