// The ncurses backend end to end: the probe program runs in tmux at 80 x 25, gets real key
// and mouse bytes, and the screen (text, colours, cursor) is read back.
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string>

#include "base/cp437.h"
#include "platform/terminal/dos_colors.h"
#include "support/tmux_session.h"

namespace qb::term {
namespace {

using qb::testing::TmuxMouseButton;
using qb::testing::TmuxSession;

class TerminalProbeTest : public ::testing::Test {
 protected:
  TerminalProbeTest() : tmux_({QB_TERMINAL_PROBE}) {}
  void SetUp() override { ASSERT_TRUE(tmux_.WaitForText("Terminal probe")); }

  // The number of the last event the probe echoed.
  int LastEventNumber() {
    const std::string screen = tmux_.Capture();
    static const std::regex kNumber("#([0-9]+) ");
    int last = 0;
    for (auto it = std::sregex_iterator(screen.begin(), screen.end(), kNumber);
         it != std::sregex_iterator(); ++it) {
      last = std::max(last, std::stoi((*it)[1]));
    }
    return last;
  }

  // Waits for the probe to echo `events` as the next events, one per line.
  bool ExpectNext(int after, const std::vector<std::string>& events) {
    bool ok = true;
    for (size_t i = 0; i < events.size(); ++i) {
      ok = tmux_.WaitForText("#" + std::to_string(after + 1 + i) + " " + events[i]) && ok;
    }
    return ok;
  }

  TmuxSession tmux_;
};

TEST_F(TerminalProbeTest, DrawsEveryCp437ByteAsItsGlyph) {
  const std::vector<std::string> lines = tmux_.Lines();
  ASSERT_GE(lines.size(), 18u);
  for (int hi = 0; hi < 16; ++hi) {
    std::string bytes;
    for (int lo = 0; lo < 16; ++lo) bytes += static_cast<char>(hi * 16 + lo);
    const std::string expected = std::string(1, "0123456789ABCDEF"[hi]) + " " + Cp437ToUtf8(bytes);
    EXPECT_EQ(lines[2 + hi].substr(0, expected.size()), expected) << "row of 0x" << hi << "0";
  }
  ASSERT_GE(lines.size(), 25u);
  const std::string corner = "┘";
  EXPECT_TRUE(lines[24].size() >= corner.size() &&
              lines[24].compare(lines[24].size() - corner.size(), corner.size(), corner) == 0)
      << lines[24];
  EXPECT_EQ(tmux_.ColorsAt(24, 79).bg, 1);  // DOS 4 red
}

TEST_F(TerminalProbeTest, ShowsDosColoursAsTerminalColours) {
  // Row 2 + n shows "Fg n" (foreground n on black) at column 24 and "Bg n" at column 30.
  for (int n = 0; n < 16; ++n) {
    const TmuxSession::CellColors fg = tmux_.ColorsAt(2 + n, 24);
    const TmuxSession::CellColors bg = tmux_.ColorsAt(2 + n, 30);
    EXPECT_EQ(fg.fg, kDosToCurses[n]) << "DOS foreground " << n;
    EXPECT_EQ(fg.bg, n == 0 ? 7 : 0) << "DOS foreground " << n;
    EXPECT_EQ(bg.bg, kDosToCurses[n]) << "DOS background " << n;
  }
  // Spot checks of the swap: DOS 1 blue is ANSI 4, DOS 4 red is ANSI 1, DOS 14 yellow is 11.
  EXPECT_EQ(tmux_.ColorsAt(3, 30).bg, 4);
  EXPECT_EQ(tmux_.ColorsAt(6, 30).bg, 1);
  EXPECT_EQ(tmux_.ColorsAt(16, 24).fg, 11);
  // DOS black is real black, never the terminal's default colour.
  EXPECT_EQ(tmux_.ColorsAt(2, 20).bg, 0);
  EXPECT_EQ(tmux_.ColorsAt(2, 20).fg, 7);
  // Cells whose colour tmux carries over from the line above, and the blue title bar's
  // trailing blanks, read back as drawn.
  for (int row = 2; row < 18; ++row) {
    EXPECT_EQ(tmux_.ColorsAt(row, 0).fg, 7) << "row " << row;
    EXPECT_EQ(tmux_.ColorsAt(row, 0).bg, 0) << "row " << row;
  }
  EXPECT_EQ(tmux_.ColorsAt(0, 79).bg, 4);
  EXPECT_EQ(tmux_.ColorsAt(0, 79).fg, 15);
}

TEST_F(TerminalProbeTest, DecodesKeys) {
  struct Case {
    const char* tmux_key;
    const char* event;
  };
  const Case cases[] = {
      {"Up", "key=38 shift=0 char=0"},     {"Down", "key=40 shift=0 char=0"},
      {"Left", "key=37 shift=0 char=0"},   {"Right", "key=39 shift=0 char=0"},
      {"Home", "key=36 shift=0 char=0"},   {"End", "key=35 shift=0 char=0"},
      {"PPage", "key=33 shift=0 char=0"},  {"NPage", "key=34 shift=0 char=0"},
      {"IC", "key=45 shift=0 char=0"},     {"DC", "key=46 shift=0 char=0"},
      {"F1", "key=112 shift=0 char=0"},    {"F10", "key=121 shift=0 char=0"},
      {"F12", "key=123 shift=0 char=0"},   {"S-F3", "key=114 shift=1 char=0"},
      {"Enter", "key=13 shift=0 char=13"}, {"Tab", "key=9 shift=0 char=9"},
      {"BTab", "key=9 shift=1 char=0"},    {"BSpace", "key=8 shift=0 char=8"},
      {"M-x", "key=88 shift=4 char=0"},    {"M-X", "key=88 shift=5 char=0"},
      {"M-1", "key=49 shift=4 char=0"},    {"C-x", "key=88 shift=2 char=24"},
      {"C-a", "key=65 shift=2 char=1"},    {"C-Left", "key=37 shift=2 char=0"},
      {"S-Up", "key=38 shift=1 char=0"},   {"M-Right", "key=39 shift=4 char=0"},
      {"C-DC", "key=46 shift=2 char=0"},   {"C-Home", "key=36 shift=2 char=0"},
  };
  for (const Case& c : cases) {
    const int last = LastEventNumber();
    tmux_.SendKey(c.tmux_key);
    EXPECT_TRUE(ExpectNext(last, {c.event})) << c.tmux_key;
  }
}

TEST_F(TerminalProbeTest, EscapeAloneIsEscapeAndTypedTextBecomesCp437) {
  int last = LastEventNumber();
  tmux_.SendKey("Escape");
  EXPECT_TRUE(ExpectNext(last, {"key=27 shift=0 char=27"}));

  // é and ü are CP437 0x82 and 0x81; € is not in CP437 and gives nothing.
  last = LastEventNumber();
  tmux_.SendText("éü€Az");
  EXPECT_TRUE(ExpectNext(last, {"key=0 shift=0 char=130", "key=0 shift=0 char=129",
                                "key=65 shift=1 char=65", "key=90 shift=0 char=122"}));
  EXPECT_TRUE(tmux_.WaitForText("Typed: éüAz"));
  // The caret stands where the probe put it, after the typed text.
  const TmuxSession::Cursor cursor = tmux_.CursorPosition();
  EXPECT_EQ(cursor.row, 24);
  EXPECT_EQ(cursor.col, 11);
  EXPECT_TRUE(cursor.visible);
}

TEST_F(TerminalProbeTest, MousePressAndReleaseAtACell) {
  int last = LastEventNumber();
  tmux_.Click(5, 10);
  tmux_.Click(7, 3, TmuxMouseButton::kRight);
  EXPECT_TRUE(
      ExpectNext(last, {"mouse left press row=5 col=10", "mouse left release row=5 col=10",
                        "mouse right press row=7 col=3", "mouse right release row=7 col=3"}));
  // A quick click whose press and release come in one read: ncurses merges them and keeps
  // only the release; both must still arrive.
  last = LastEventNumber();
  tmux_.SendText("\033[M )(\033[M#)(");
  EXPECT_TRUE(ExpectNext(last, {"mouse left press row=7 col=8", "mouse left release row=7 col=8"}));
  last = LastEventNumber();
  tmux_.SendMouse(TmuxMouseButton::kWheelDown, true, 1, 1);
  EXPECT_TRUE(ExpectNext(last, {"mouse wheeldown press row=1 col=1"}));
}

TEST_F(TerminalProbeTest, SmallTerminalShowsANoticeUntilItGrows) {
  tmux_.Resize(60, 20);
  ASSERT_TRUE(tmux_.WaitForText("Please enlarge the terminal to 80 x 24 (now 60 x 20)."));
  // No hit-testing and no keys while the screen is not shown: nothing unseen is answered.
  tmux_.Click(1, 1);
  tmux_.SendText("q");
  tmux_.SendKey("Escape");
  tmux_.SendKey("Home");
  tmux_.Resize(80, 25);
  ASSERT_TRUE(tmux_.WaitForText("Terminal probe"));
  EXPECT_TRUE(tmux_.WaitForText("resize"));
  const std::string screen = tmux_.Capture();
  EXPECT_EQ(screen.find("mouse"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("key="), std::string::npos) << screen;
  EXPECT_EQ(screen.find("enlarge"), std::string::npos) << screen;
  // The glyph table is whole again.
  EXPECT_NE(screen.find("C └┴┬├─┼╞╟╚╔╩╦╠═╬╧"), std::string::npos) << screen;
}

TEST_F(TerminalProbeTest, GivesTheTerminalToAChildAndTakesItBack) {
  tmux_.SendKey("F5");
  ASSERT_TRUE(tmux_.WaitForText("outside: press Enter"));
  // What went to standard error while the screen was up is shown once it is put away.
  EXPECT_TRUE(tmux_.WaitForText("probe: written to standard error"));
  EXPECT_EQ(tmux_.Capture().find("Terminal probe"), std::string::npos);
  tmux_.SendKey("Enter");
  ASSERT_TRUE(tmux_.WaitForText("Terminal probe"));
  EXPECT_TRUE(tmux_.WaitForText("B ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"));
  EXPECT_TRUE(tmux_.WaitForNoText("outside: press Enter"));
  const int last = LastEventNumber();
  tmux_.SendKey("Down");
  EXPECT_TRUE(ExpectNext(last, {"key=40 shift=0 char=0"}));
}

TEST_F(TerminalProbeTest, CtrlCMeantForTheChildDoesNotQuit) {
  tmux_.SendKey("F5");
  ASSERT_TRUE(tmux_.WaitForText("outside: press Enter"));
  // In cooked mode Ctrl+C signals the whole foreground group, the probe included; it breaks
  // the probe's read of a line here, and must not end the program.
  tmux_.SendKey("C-c");
  ASSERT_TRUE(tmux_.WaitForText("Terminal probe"));
  const int last = LastEventNumber();
  tmux_.SendKey("Up");
  EXPECT_TRUE(ExpectNext(last, {"key=38 shift=0 char=0"}));
}

TEST_F(TerminalProbeTest, QuitRestoresTheTerminalAndShowsStandardError) {
  tmux_.SendKey("C-q");
  ASSERT_TRUE(tmux_.WaitForText("probe ended after"));
  EXPECT_EQ(tmux_.WaitForExit(), 0);
  const std::string screen = tmux_.CaptureWithHistory();
  EXPECT_NE(screen.find("probe: written to standard error"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Terminal probe"), std::string::npos) << "still on the probe's screen";
}

TEST_F(TerminalProbeTest, FatalSignalStillRestoresTheTerminal) {
  tmux_.SendKey("F9");
  EXPECT_EQ(tmux_.WaitForExit(), 128 + SIGABRT);
  const std::string screen = tmux_.CaptureWithHistory();
  EXPECT_NE(screen.find("probe: written to standard error"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Terminal probe"), std::string::npos) << "still on the probe's screen";
}

TEST_F(TerminalProbeTest, TermSignalQuitsThroughTheEventLoop) {
  ASSERT_EQ(kill(tmux_.ProgramPid(), SIGTERM), 0);
  ASSERT_TRUE(tmux_.WaitForText("probe ended after"));
  EXPECT_EQ(tmux_.WaitForExit(), 0);
}

TEST(TerminalProbeEightColoursTest, BrightForegroundIsBoldAndBrightBackgroundItsDimPartner) {
  TmuxSession::Options options;
  options.term = "xterm";  // 8 colours, 64 pairs
  TmuxSession tmux({QB_TERMINAL_PROBE}, options);
  ASSERT_TRUE(tmux.WaitForText("Terminal probe"));
  for (int n = 0; n < 16; ++n) {
    const TmuxSession::CellColors fg = tmux.ColorsAt(2 + n, 24);
    const TmuxSession::CellColors bg = tmux.ColorsAt(2 + n, 30);
    EXPECT_EQ(fg.fg, kDosToCurses[n & 7]) << "DOS foreground " << n;
    EXPECT_EQ(fg.bold, n >= 8) << "DOS foreground " << n;
    EXPECT_EQ(bg.bg, kDosToCurses[n & 7]) << "DOS background " << n;
  }
  // Dim text on the bright background of its hue stays readable ("Bg 8": black on dark grey).
  EXPECT_EQ(tmux.ColorsAt(10, 30).fg, 7);
  // Every glyph still drawn, colour pairs being scarce.
  EXPECT_TRUE(tmux.WaitForText("B ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"));
  // Under an xterm TERM the mouse comes as SGR reports.
  tmux.Click(12, 70, TmuxMouseButton::kRight);
  EXPECT_TRUE(tmux.WaitForText("#1 mouse right press row=12 col=70"));
  EXPECT_TRUE(tmux.WaitForText("#2 mouse right release row=12 col=70"));
}

}  // namespace
}  // namespace qb::term
