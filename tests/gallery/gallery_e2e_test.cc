// The gallery end to end: the real program in tmux at 80 x 25, driven with keys and the
// mouse, the screen read back. Every step waits for text; nothing sleeps.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace qb::gallery {
namespace {

using qb::testing::TempDir;
using qb::testing::TmuxSession;

class GalleryEndToEnd : public ::testing::Test {
 protected:
  GalleryEndToEnd() {
    qb::testing::WriteFileBytes(dir.File("ALPHA.QBW"), "x");
    qb::testing::WriteFileBytes(dir.File("beta.txt"), "x");
  }
  TmuxSession Start() { return TmuxSession({QB_FORMS_GALLERY}, {.dir = dir.path().string()}); }
  TempDir dir;
};

TEST_F(GalleryEndToEnd, KeysMenusBoxesAndTheMouse) {
  TmuxSession tmux = Start();
  ASSERT_TRUE(tmux.WaitForText("Forms Gallery"));
  ASSERT_TRUE(tmux.WaitForText("Status: Ready."));
  EXPECT_TRUE(tmux.WaitForText("ALPHA.QBW"));  // the file list shows the working directory

  // Typing into the focused text box; the key-press handler drops the digit.
  tmux.SendText("Ann7");
  ASSERT_TRUE(tmux.WaitForText("Status: Name: Ann "));

  // Alt+letter of a menu title, a letter for the item, a nested modal box, a letter answer.
  tmux.SendKey("M-f");
  ASSERT_TRUE(tmux.WaitForText("Message box"));
  tmux.SendKey("m");
  ASSERT_TRUE(tmux.WaitForText("Do you like it?"));
  tmux.SendKey("y");
  ASSERT_TRUE(tmux.WaitForText("Status: Message box: Yes"));

  // F10 opens the bar; arrows and Enter choose; the check mark item toggles.
  tmux.SendKeys({"F10", "Right", "Down"});
  ASSERT_TRUE(tmux.WaitForText("Checked item"));
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("Status: Checked off"));

  // An input box, then a message box opened from its result.
  tmux.SendKey("M-f");
  ASSERT_TRUE(tmux.WaitForText("Input box"));
  tmux.SendKey("i");
  ASSERT_TRUE(tmux.WaitForText("Your name:"));
  tmux.SendText("Bob");
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("Use \"Bob\"?"));
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("Status: Input box: Bob (OK)"));

  // A list box by its label's access key; End moves to the last of 32,767 lines.
  tmux.SendKey("M-b");
  tmux.SendKey("End");
  ASSERT_TRUE(tmux.WaitForText("Status: Big list: Line 32767"));
  tmux.SendKey("Up");
  ASSERT_TRUE(tmux.WaitForText("Status: Big list: Line 32766"));

  // The mouse: the button "Two" (client row 15, column 11; the title and menu rows above).
  tmux.Click(18, 15);
  ASSERT_TRUE(tmux.WaitForText("Status: Clicked Two"));
  // A fruit: the first line inside the list's border.
  tmux.Click(4, 37);
  ASSERT_TRUE(tmux.WaitForText("Status: Fruit: Apple"));

  // Esc presses the cancel button: a question first; No keeps the gallery.
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForText("Leave the gallery?"));
  tmux.SendKey("n");
  ASSERT_TRUE(tmux.WaitForText("Status: Still here"));
  tmux.SendKey("Escape");
  ASSERT_TRUE(tmux.WaitForText("Leave the gallery?"));
  tmux.SendKey("y");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

TEST_F(GalleryEndToEnd, TheModelessWindowSharesTheLoop) {
  TmuxSession tmux = Start();
  ASSERT_TRUE(tmux.WaitForText("Status: Ready."));
  tmux.SendKey("M-f");
  ASSERT_TRUE(tmux.WaitForText("Second window"));
  tmux.SendKey("s");
  ASSERT_TRUE(tmux.WaitForText("A modeless window"));
  ASSERT_TRUE(tmux.WaitForText("Status: Second window open"));
  // A click on the gallery below gives it the keys and brings it to the top over the window.
  tmux.Click(23, 40);
  tmux.SendKey("M-o");
  ASSERT_TRUE(tmux.WaitForText("Checked item"));
  tmux.SendKey("c");
  ASSERT_TRUE(tmux.WaitForText("Status: Checked off"));
  EXPECT_TRUE(tmux.WaitForNoText("A modeless window"));
  // F6 brings it back; Enter presses its OK.
  tmux.SendKey("F6");
  ASSERT_TRUE(tmux.WaitForText("A modeless window"));
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("Status: Second window closed"));
  EXPECT_TRUE(tmux.WaitForNoText("A modeless window"));
}

}  // namespace
}  // namespace qb::gallery
