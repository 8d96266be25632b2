// The configuration dialog in tmux at 80 x 25: report type, drive and a colour changed, Save,
// leave; the next run starts with them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_when.h"
#include "platform/terminal/dos_colors.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace qb {
namespace {

using testing::KeyWhen;
using testing::QuillboxBinary;
using testing::TempDir;
using testing::TmuxSession;

// The cell where `text` starts on the screen; (-1, -1) when it is not there.
std::pair<int, int> Where(const TmuxSession& tmux, const std::string& text) {
  const std::vector<std::string> lines = tmux.Lines();
  for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
    const size_t at = lines[row].find(text);
    if (at == std::string::npos) continue;
    int col = 0;  // cells before it: UTF-8 lead bytes
    for (size_t i = 0; i < at; ++i) col += (static_cast<uint8_t>(lines[row][i]) & 0xC0) != 0x80;
    return {row, col};
  }
  return {-1, -1};
}

constexpr int kDiskListRow = 5, kDiskListCol = 10;  // a cell inside the Disk List

TEST(ConfigurationEndToEnd, SavedSettingsAndColoursAreInForceInTheNextRun) {
  TempDir dir;
  const std::string folder = dir.path().string();
  testing::RunOk({"sh", std::string(QB_SOURCE_DIR) + "/tools/make-demo.sh", folder});
  TmuxSession::Options options;
  options.dir = folder;
  options.env = {{"QUILLBOX_DRIVE_A", folder + "/floppies"}};
  {
    TmuxSession tmux({QuillboxBinary()}, options);
    KeyWhen(tmux, "SAMPLE.QBW", "M-c");
    ASSERT_TRUE(tmux.WaitForText("Quillbox Configuration Data"));
    KeyWhen(tmux, "OK will return you", "M-k");  // Disks/free space by Dis&k
    KeyWhen(tmux, "The selected report type is", "M-v");
    KeyWhen(tmux, "Enter the single letter", "b");
    ASSERT_TRUE(tmux.WaitFor(
        [&](const std::string&) {
          const auto [row, col] = Where(tmux, "Drive:");
          return row >= 0 && tmux.Lines()[row + 2].find(" B ") != std::string::npos;
        },
        "drive B in the dialog"));

    // Colors: the Disk List and File List on magenta.
    tmux.SendKey("M-l");
    ASSERT_TRUE(tmux.WaitForText("Define Quillbox Screen Colors"));
    tmux.SendKey("M-d");
    KeyWhen(tmux, "Data Windows", "M-l");  // the palette, marked on red (4)
    tmux.SendKey("Right");                 // magenta (5)
    tmux.SendKey("M-o");
    tmux.SendKey("M-c");
    ASSERT_TRUE(tmux.WaitForText("Quillbox Configuration Data"));
    ASSERT_TRUE(tmux.WaitForNoText("Define Quillbox Screen Colors"));
    tmux.SendKey("M-a");
    ASSERT_TRUE(tmux.WaitForText("Current configuration"));
    tmux.SendKey("M-o");
    ASSERT_TRUE(tmux.WaitForNoText("Quillbox Configuration Data"));
    EXPECT_EQ(tmux.ColorsAt(kDiskListRow, kDiskListCol).bg, term::kDosToCurses[5]);
    tmux.SendKey("M-f");
    KeyWhen(tmux, "Exit", "x");
    EXPECT_EQ(tmux.WaitForExit(), 0);
  }
  EXPECT_EQ(testing::ReadFileBytes(dir.File("quillbxd.cfg")),
            "\"SAMPLE.QBW\",\"B:\",53,4,-1,0\r\n14,8\r\n15,2\r\n11,5\r\n11,5\r\n0,7\r\n15,1\r\n");

  TmuxSession tmux({QuillboxBinary()}, options);
  ASSERT_TRUE(tmux.WaitForText("SAMPLE.QBW"));
  ASSERT_TRUE(tmux.WaitForText("B:"));  // the drive button
  EXPECT_EQ(tmux.ColorsAt(kDiskListRow, kDiskListCol).bg, term::kDosToCurses[5]);
  tmux.SendKey("M-c");
  ASSERT_TRUE(tmux.WaitForText("Disks/free space by Disk"));
  const auto [row, col] = Where(tmux, "Disks/free space by Disk");
  EXPECT_EQ(tmux.ColorsAt(row, col).bg, term::kDosToCurses[14]);  // the yellow mark
  const auto [other_row, other_col] = Where(tmux, "Disk/File names by Name");
  EXPECT_EQ(tmux.ColorsAt(other_row, other_col).bg, term::kDosToCurses[2]);
  tmux.SendKey("M-o");
  ASSERT_TRUE(tmux.WaitForNoText("Quillbox Configuration Data"));
  tmux.SendKey("M-f");
  KeyWhen(tmux, "Exit", "x");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

// The palette's bright colours: real ones where the terminal has 16, their dim partners on a
// terminal of 8.
struct PaletteCase {
  const char* term;
  int bright_blue;   // what box 9 shows
  int bright_white;  // box 15
};

class PaletteEndToEnd : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteEndToEnd, BrightColoursWhereTheTerminalHasThem) {
  TempDir dir;
  const std::string folder = dir.path().string();
  testing::RunOk({"sh", std::string(QB_SOURCE_DIR) + "/tools/make-demo.sh", folder});
  TmuxSession::Options options;
  options.dir = folder;
  options.term = GetParam().term;
  TmuxSession tmux({QuillboxBinary()}, options);
  KeyWhen(tmux, "SAMPLE.QBW", "M-c");
  KeyWhen(tmux, "Quillbox Configuration Data", "M-l");
  ASSERT_TRUE(tmux.WaitForText("Define Quillbox Screen Colors"));
  // Box i of the palette: the form's client area from (1, 1), the palette at (6, 1) in it,
  // its frame at (1, 1) inside that, the box at (2 * (i / 4), 4 * (i % 4)) inside the frame.
  auto box = [&](int i) { return tmux.ColorsAt(9 + 2 * (i / 4), 4 + 4 * (i % 4)); };
  EXPECT_EQ(box(1).bg, term::kDosToCurses[1]);
  EXPECT_EQ(box(9).bg, GetParam().bright_blue);
  EXPECT_EQ(box(15).bg, GetParam().bright_white);
  tmux.SendKey("M-c");
  KeyWhen(tmux, "Quillbox Configuration Data", "M-o");
  ASSERT_TRUE(tmux.WaitForNoText("Quillbox Configuration Data"));
  tmux.SendKey("M-f");
  KeyWhen(tmux, "Exit", "x");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Terms, PaletteEndToEnd,
                         ::testing::Values(PaletteCase{"tmux-256color", 12, 15},
                                           PaletteCase{"xterm", 4, 7}));

}  // namespace
}  // namespace qb
