// The program and its terminal in tmux: a terminal of 24 rows shows the window less its bottom
// border, a larger one shows it centred (the mouse follows), a smaller one shows a notice that
// Ctrl+C or F10/Alt+F then X still leave; quit signals end with 128 + the signal once the
// terminal is back; standard output that is no terminal is refused; a paste is text.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace qb {
namespace {

using testing::QuillboxBinary;
using testing::TempDir;
using testing::TmuxSession;

constexpr char kTitle[] = "Quillbox for DOS Version 8.00";

// The demo folder of tools/make-demo.sh, the program started there at `width` x `height` and
// waited for.
class TerminalSizeTest : public ::testing::Test {
 protected:
  void Start(int width, int height) {
    testing::RunOk({"sh", std::string(QB_SOURCE_DIR) + "/tools/make-demo.sh", dir.path()});
    TmuxSession::Options options;
    options.dir = dir.path().string();
    options.env = {{"QUILLBOX_DRIVE_A", dir.File("floppies")}};
    options.width = width;
    options.height = height;
    tmux = std::make_unique<TmuxSession>(std::vector<std::string>{QuillboxBinary()}, options);
    ASSERT_TRUE(tmux->WaitForText("Edit Off"));
  }
  // The first row and column where `text` shows, or (-1, -1).
  std::pair<int, int> Where(const std::string& text) {
    const std::vector<std::string> lines = tmux->Lines();
    for (size_t r = 0; r < lines.size(); ++r) {
      const size_t at = lines[r].find(text);
      if (at == std::string::npos) continue;
      // Columns count characters; the lines are UTF-8 (the borders are several bytes each).
      int col = 0;
      for (size_t i = 0; i < at; ++i) col += (static_cast<uint8_t>(lines[r][i]) & 0xC0) != 0x80;
      return {static_cast<int>(r), col};
    }
    return {-1, -1};
  }

  TempDir dir;
  std::unique_ptr<TmuxSession> tmux;
};

TEST_F(TerminalSizeTest, TwentyFourRowsShowAllButTheBottomBorder) {
  Start(80, 24);
  EXPECT_EQ(Where(kTitle).first, 0);
  const std::vector<std::string> lines = tmux->Lines();
  ASSERT_GE(lines.size(), 24u);
  // Row 23 is the comment window's lower edge; the window's own bottom border is left out.
  EXPECT_NE(lines[23].find("└──"), std::string::npos) << tmux->Capture();
  EXPECT_EQ(tmux->Capture().find("enlarge"), std::string::npos);
  tmux->SendKey("M-f");
  ASSERT_TRUE(tmux->WaitForText("Exit"));
  tmux->SendKey("x");
  EXPECT_EQ(tmux->WaitForExit(), 0);
}

TEST_F(TerminalSizeTest, ALargerTerminalShowsTheScreenCentredAndTheMouseFollows) {
  Start(100, 31);
  // (31 - 25) / 2 = 3 rows and (100 - 80) / 2 = 10 columns round it.
  const auto title = Where(kTitle);
  EXPECT_EQ(title.first, 3) << tmux->Capture();
  const auto edit = Where("Edit Off");
  ASSERT_GE(edit.first, 0);
  EXPECT_GE(edit.second, 10 + 50);  // inside the status panel, 50 columns in
  // The terminal round the screen is the desktop, not the terminal's default colours.
  EXPECT_NE(tmux->ColorsAt(0, 0).bg, -1);
  tmux->Click(edit.first, edit.second + 2);
  EXPECT_TRUE(tmux->WaitForText("Edit On"));
  EXPECT_TRUE(tmux->WaitForText("Comment editing is now"));
}

TEST_F(TerminalSizeTest, TheNoticeStillLetsTheUserLeave) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
  } ways[] = {{"Ctrl+C", {"C-c"}}, {"F10 then X", {"F10", "x"}}, {"Alt+F then X", {"M-f", "x"}}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Start(80, 24);
    tmux->Resize(70, 20);
    ASSERT_TRUE(tmux->WaitForText("Please enlarge the terminal to 80 x 24 (now 70 x 20)."));
    tmux->SendKeys(way.keys);
    EXPECT_EQ(tmux->WaitForExit(), 0);
    EXPECT_EQ(tmux->CaptureWithHistory().find("enlarge"), std::string::npos);
    tmux.reset();
  }
}

TEST_F(TerminalSizeTest, AQuitSignalEndsWithItsStatusOnceTheTerminalIsBack) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(signal);
    Start(80, 25);
    ASSERT_EQ(kill(tmux->ProgramPid(), signal), 0);
    EXPECT_EQ(tmux->WaitForExit(), 128 + signal);
    EXPECT_EQ(tmux->CaptureWithHistory().find(kTitle), std::string::npos)
        << "still on the program's screen";
    tmux.reset();
  }
}

// A paste (tmux paste-buffer -p sends it bracketed, as terminals do) is text for the focused
// box: its line break is no Enter, so the dialog stays and the name box holds one line.
TEST_F(TerminalSizeTest, APasteIsTextForTheFocusedBox) {
  Start(80, 25);
  tmux->SendKey("M-u");
  ASSERT_TRUE(tmux->WaitForText("Make a Database"));
  tmux->SendKey("m");
  ASSERT_TRUE(tmux->WaitForText("Create a Quillbox for DOS Database"));
  tmux->Tmux({"set-buffer", "ab\ncd"});
  tmux->Tmux({"paste-buffer", "-p", "-t", "qb"});
  EXPECT_TRUE(tmux->WaitForText("ab cd"));
  EXPECT_TRUE(tmux->WaitForText("Create a Quillbox for DOS Database"));
}

TEST(TerminalOutputEndToEnd, StandardOutputThatIsNoTerminalIsRefused) {
  TempDir dir;
  TmuxSession::Options options;
  options.dir = dir.path().string();
  TmuxSession tmux({"sh", "-c", "exec \"$0\" > out.txt", QuillboxBinary()}, options);
  EXPECT_EQ(tmux.WaitForExit(), 1);
  EXPECT_NE(tmux.CaptureWithHistory().find("quillbox: standard output is not a terminal"),
            std::string::npos)
      << tmux.CaptureWithHistory();
  EXPECT_EQ(testing::ReadFileBytes(dir.File("out.txt")), "");
}

}  // namespace
}  // namespace qb
