// The whole program in tmux at 80 x 25: starting without a database, making and opening one,
// cataloguing a box of diskettes from a changer folder, a comment and a deleted disk that are
// still there in the next run, and the screen after start-up against the window's design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_when.h"
#include "platform/forms/caption.h"
#include "platform/forms/geometry.h"
#include "platform/terminal/dos_colors.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "ui/main_window_layout.h"

namespace qb {
namespace {

using testing::KeyWhen;
using testing::QuillboxBinary;
using testing::TempDir;
using testing::TmuxSession;

// The demo folder of tools/make-demo.sh: SAMPLE.QBW, quillbxd.cfg and floppies/.
void MakeDemo(const std::string& dir) {
  testing::RunOk({"sh", std::string(QB_SOURCE_DIR) + "/tools/make-demo.sh", dir});
}

TmuxSession::Options In(const std::string& dir) {
  TmuxSession::Options options;
  options.dir = dir;
  options.env = {{"QUILLBOX_DRIVE_A", dir + "/floppies"}};
  return options;
}

std::string Quillbox(const std::vector<std::string>& args, const std::string& dir) {
  std::vector<std::string> argv = {QuillboxBinary()};
  argv.insert(argv.end(), args.begin(), args.end());
  return testing::RunOk(argv, dir);
}

// Escape, then waits for the screen to change, so the next key is not read as Alt+key.
void Escape(TmuxSession& tmux) {
  const std::string before = tmux.Capture();
  tmux.SendKey("Escape");
  tmux.WaitForChange(before);
}

TEST(MainWindowEndToEnd, EmptyFolderShowsTheOpenFailureThenMakesAndOpensADatabase) {
  TempDir dir;
  TmuxSession::Options options = In(dir.path().string());
  options.env.push_back({"SHELL", "/bin/sh"});
  TmuxSession tmux({QuillboxBinary()}, options);
  ASSERT_TRUE(tmux.WaitForText("Error opening or reading database SAMPLE.QBW."));
  EXPECT_TRUE(tmux.WaitForText("Please select a different database for use."));
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForNoText("Please select a different database"));
  EXPECT_TRUE(tmux.WaitForText("Quillbox for DOS Version 8.00"));
  EXPECT_TRUE(tmux.WaitForText("Edit Off"));

  // Utilities > Make a Database: MYDB with 20 slots.
  tmux.SendKey("M-u");
  KeyWhen(tmux, "Make a Database", "m");
  ASSERT_TRUE(tmux.WaitForText("Create a Quillbox for DOS Database"));
  tmux.SendText("mydb");
  tmux.SendKey("Enter");
  tmux.SendText("20");
  tmux.SendKey("Enter");
  tmux.SendKey("Enter");  // OK
  KeyWhen(tmux, "New database MYDB.QBW created O.K.", "Enter");
  ASSERT_TRUE(tmux.WaitForNoText("created O.K."));
  EXPECT_EQ(testing::ReadFileBytes(dir.File("MYDB.QBW")).size(), 10u + 33 * 20);

  // File > Open a Database: the file list holds MYDB.QBW; Enter on it opens it.
  tmux.SendKey("M-f");
  KeyWhen(tmux, "Open a Database", "o");
  ASSERT_TRUE(tmux.WaitForText("Open a Quillbox Database"));
  tmux.SendKey("Down");
  KeyWhen(tmux, "MYDB.QBW", "Enter");
  ASSERT_TRUE(tmux.WaitForNoText("Open a Quillbox Database"));
  EXPECT_TRUE(tmux.WaitForText("MYDB.QBW"));
  EXPECT_TRUE(tmux.WaitForText(" 20 "));  // the slot count

  // File > Dos Shell: the shell has the terminal until exit; then the window is back.
  tmux.SendKey("M-f");
  KeyWhen(tmux, "Dos Shell", "d");
  ASSERT_TRUE(tmux.WaitForText("Type exit to return to Quillbox."));
  tmux.SendText("exit");
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForNoText("Type exit to return to Quillbox."));
  EXPECT_TRUE(tmux.WaitForText("MYDB.QBW"));
  EXPECT_TRUE(tmux.WaitForText(" 20 "));

  tmux.SendKey("M-f");
  KeyWhen(tmux, "Exit", "x");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

TEST(MainWindowEndToEnd, CataloguesCommentsDeletesAndFindsItAllInTheNextRun) {
  TempDir dir;
  const std::string folder = dir.path().string();
  MakeDemo(folder);
  {
    TmuxSession tmux({QuillboxBinary()}, In(folder));
    ASSERT_TRUE(tmux.WaitForText("SAMPLE.QBW"));
    // Ins in the Disk List: three diskettes of the box, then Cancel.
    tmux.SendKey("IC");
    for (const char* disk : {"GAMES", "LETTERS", "UTILS"}) {
      KeyWhen(tmux, "Load Diskette for Update", "Enter");
      ASSERT_TRUE(tmux.WaitForText(std::string("Disk ") + disk + " added to"));
    }
    ASSERT_TRUE(tmux.WaitForText("Load Diskette for Update"));
    Escape(tmux);
    ASSERT_TRUE(tmux.WaitForNoText("Load Diskette for Update"));
    EXPECT_TRUE(tmux.WaitForText("GAMES       1453K  8"));
    EXPECT_TRUE(tmux.WaitForText("LETTERS      722K  9"));
    EXPECT_TRUE(tmux.WaitForText("UTILS       1210K  11"));

    // Open GAMES, choose its first file and give it a comment with Ins.
    tmux.SendKey("Home");
    ASSERT_TRUE(tmux.WaitForText("GAMES.ZIP"));
    tmux.SendKey("Tab");
    tmux.SendKey("Home");
    KeyWhen(tmux, "03/16/1994 @ 09:00:00", "IC");
    ASSERT_TRUE(tmux.WaitForText("enabled."));  // "Comment editing is now enabled.", wrapped
    tmux.SendText("Both board games");
    tmux.SendKey("Enter");
    ASSERT_TRUE(tmux.WaitForText("GAMES.ZIP    <C>"));
    EXPECT_TRUE(tmux.WaitForText("disabled."));

    // Delete LETTERS: click its line, then Del and Yes.
    const std::vector<std::string> lines = tmux.Lines();
    int row = -1;
    for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
      if (lines[r].find("LETTERS      722K") != std::string::npos) row = r;
    }
    ASSERT_GE(row, 0);
    tmux.Click(row, 5);
    tmux.SendKey("DC");
    KeyWhen(tmux, "Do you really want to delete disk LETTERS from the data base?", "y");
    ASSERT_TRUE(tmux.WaitForNoText("LETTERS"));

    tmux.SendKey("M-f");
    KeyWhen(tmux, "Exit", "x");
    EXPECT_EQ(tmux.WaitForExit(), 0);
  }

  // In the file.
  const std::string disks = Quillbox({"disks", "SAMPLE.QBW"}, folder);
  EXPECT_NE(disks.find("GAMES"), std::string::npos);
  EXPECT_EQ(disks.find("LETTERS"), std::string::npos) << disks;
  EXPECT_NE(Quillbox({"files", "SAMPLE.QBW", "GAMES"}, folder).find("Both board games"),
            std::string::npos);

  // And on the screen of the next run.
  TmuxSession tmux({QuillboxBinary()}, In(folder));
  ASSERT_TRUE(tmux.WaitForText("GAMES       1453K  8"));
  EXPECT_TRUE(tmux.WaitForText("UTILS       1210K  11"));
  EXPECT_FALSE(tmux.Capture().find("LETTERS") != std::string::npos);
  tmux.SendKey("Home");
  ASSERT_TRUE(tmux.WaitForText("GAMES.ZIP    <C>"));
  tmux.SendKey("Tab");
  tmux.SendKey("Home");
  EXPECT_TRUE(tmux.WaitForText("Both board games"));
}

// Where a control of the design lands on the screen: the client area starts under the title
// and the menu bar, one column in; the status panel's controls are inside its frame's edge.
forms::Rect ScreenRect(const forms::ControlSpec& d, const forms::ControlSpec& frame) {
  if (d.container.empty()) return {2 + d.row, 1 + d.col, d.height, d.width};
  return {2 + frame.row + 1 + d.row, 1 + frame.col + 1 + d.col, d.height, d.width};
}

// The UTF-8 glyphs of a screen line, one string per cell.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  for (size_t i = 0; i < line.size();) {
    size_t n = 1;
    while (i + n < line.size() && (static_cast<uint8_t>(line[i + n]) & 0xC0) == 0x80) ++n;
    cells.push_back(line.substr(i, n));
    i += n;
  }
  cells.resize(80, " ");
  return cells;
}

// The colours of every cell from `capture -e`, whose escapes carry their state from one line
// to the next: (fg, bg) in the terminal's numbers, -1 for its default.
std::vector<std::vector<std::pair<int, int>>> ScreenColours(const std::string& capture) {
  std::vector<std::vector<std::pair<int, int>>> rows(1);
  int fg = -1, bg = -1;
  for (size_t i = 0; i < capture.size();) {
    if (capture[i] == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    if (capture.compare(i, 2, "\033[") == 0) {
      const size_t end = capture.find('m', i);
      std::vector<int> p;
      for (size_t at = i + 2; at <= end;) {
        const size_t next = std::min(capture.find(';', at), end);
        p.push_back(std::atoi(capture.substr(at, next - at).c_str()));
        at = next + 1;
      }
      for (size_t k = 0; k < p.size(); ++k) {
        const int n = p[k];
        if (n == 0) fg = bg = -1;
        if (n >= 30 && n <= 37) fg = n - 30;
        if (n >= 90 && n <= 97) fg = n - 90 + 8;
        if (n >= 40 && n <= 47) bg = n - 40;
        if (n >= 100 && n <= 107) bg = n - 100 + 8;
        if (n == 39) fg = -1;
        if (n == 49) bg = -1;
        if ((n == 38 || n == 48) && k + 2 < p.size() && p[k + 1] == 5) {
          (n == 38 ? fg : bg) = p[k + 2];
          k += 2;
        }
      }
      i = end + 1;
      continue;
    }
    size_t n = 1;
    while (i + n < capture.size() && (static_cast<uint8_t>(capture[i + n]) & 0xC0) == 0x80) ++n;
    rows.back().push_back({fg, bg});
    i += n;
  }
  for (auto& row : rows) row.resize(80, {-1, -1});
  return rows;
}

TEST(MainWindowEndToEnd, ScreenAfterStartUpFollowsTheDesign) {
  TempDir dir;
  const std::string folder = dir.path().string();
  MakeDemo(folder);
  TmuxSession tmux({QuillboxBinary()}, In(folder));
  ASSERT_TRUE(tmux.WaitForText("SAMPLE.QBW"));
  ASSERT_TRUE(tmux.WaitForText("ZIP On"));
  const std::vector<std::string> lines = tmux.Lines();
  ASSERT_GE(lines.size(), 25u);
  const auto colours = ScreenColours(tmux.Capture(true));
  ASSERT_GE(colours.size(), 25u);
  std::vector<std::vector<std::string>> screen;
  for (int r = 0; r < 25; ++r) screen.push_back(Cells(lines[r]));
  auto text_at = [&](int row, int col, size_t n) {
    std::string out;
    for (size_t i = 0; i < n && col + i < 80; ++i) out += screen[row][col + i];
    return out;
  };

  EXPECT_NE(lines[0].find("Quillbox for DOS Version 8.00"), std::string::npos);
  EXPECT_EQ(text_at(1, 3, 4), "File");
  // The desktop colours of start-up: a blue title bar, a magenta menu bar in bright white.
  EXPECT_EQ(colours[0][40].second, term::kDosToCurses[1]);
  EXPECT_EQ(colours[1][70],
            std::make_pair(int{term::kDosToCurses[15]}, int{term::kDosToCurses[5]}));

  const forms::ControlSpec* frame = nullptr;
  for (const MainWindowControl& c : MainWindowControls()) {
    if (c.control.kind == forms::ControlKind::kFrame) frame = &c.control;
  }
  ASSERT_NE(frame, nullptr);
  const std::string corners = "┌╔";
  for (const MainWindowControl& c : MainWindowControls()) {
    const forms::ControlSpec& d = c.control;
    SCOPED_TRACE(d.name);
    const forms::Rect r = ScreenRect(d, *frame);
    ASSERT_LE(r.bottom(), 24) << "below the client area";
    ASSERT_LE(r.right(), 79);
    const bool boxed = d.height >= 3;
    if (boxed) {
      // A box exactly over the designed rectangle.
      EXPECT_NE(corners.find(screen[r.row][r.col]), std::string::npos) << screen[r.row][r.col];
      EXPECT_TRUE(screen[r.bottom() - 1][r.right() - 1] == "┘" ||
                  screen[r.bottom() - 1][r.right() - 1] == "╝");
    }
    if (d.kind == forms::ControlKind::kLabel && !boxed) {
      const std::string caption = forms::ParseCaption(d.caption).text;
      EXPECT_EQ(text_at(r.row, r.col, caption.size()), caption);
      // Yellow on grey, as designed (the demo's configuration keeps them so); the last letter
      // is never the access letter, which stands out in its own colour.
      const std::pair<int, int> c = colours[r.row][r.col + caption.size() - 1];
      EXPECT_EQ(c.first, term::kDosToCurses[14]);
      EXPECT_EQ(c.second, term::kDosToCurses[8]);
    }
  }
  // The figures of the demo database in their places, and the designed colours of the lists,
  // the message box and the comment window inside their boxes.
  EXPECT_NE(lines[11].find("SAMPLE.QBW"), std::string::npos);
  EXPECT_NE(lines[11].find(" A: "), std::string::npos);
  EXPECT_NE(lines[14].find("2K"), std::string::npos);
  EXPECT_NE(lines[17].find("50"), std::string::npos);
  const struct {
    int row, col;
    int bg;
  } fills[] = {{5, 5, 4}, {5, 33, 4}, {5, 55, 2}, {21, 10, 1}};
  for (const auto& f : fills) {
    EXPECT_EQ(colours[f.row][f.col].second, term::kDosToCurses[f.bg]) << f.row << "," << f.col;
  }
}

}  // namespace
}  // namespace qb
