// The main window on a virtual screen over a database built for the test: scripted keys and
// clicks, the screen read back by control, and a fresh look at the file the window wrote.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/fixture_bytes.h"
#include "platform/forms/application.h"
#include "platform/terminal/virtual_terminal.h"
#include "session/session.h"
#include "support/temp_dir.h"
#include "ui/main_window.h"

namespace qb::testing {

// DOS date and time words of 03/07/1991 14:22:06.
inline constexpr int kDate = (11 << 9) | (3 << 5) | 7;
inline constexpr int kTime = (14 << 11) | (22 << 5) | 3;

// The window, with every message box it shows recorded before it is answered on the screen.
class RecordingWindow : public MainWindow {
 public:
  using MainWindow::MainWindow;
  struct Box {
    std::string text;
    std::string title;
    Buttons buttons;
  };
  Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                    Icon icon) override {
    boxes.push_back({text, title, buttons});
    return MainWindow::MessageBox(text, title, buttons, icon);
  }
  std::vector<Box> boxes;
};

class MainWindowTest : public ::testing::Test {
 protected:
  // No drive of the user's mtools map or QUILLBOX_DRIVE_x: a test maps the drives it uses.
  MainWindowTest() : app_(terminal_) { session_.drives.UseMap({}); }

  // Writes the database as D.QBW, opens it and shows the window (the Disk List is filled).
  void Start(const std::string& database_bytes);
  // Shows the window with no database open.
  void StartWithoutDatabase();

  // --- Script (run with Settle) ---
  void Key(int key_code, int shift = 0, uint8_t ch = 0) { terminal_.PushKey(key_code, shift, ch); }
  void Type(const std::string& text) { terminal_.PushText(text); }
  void Enter() { Key(term::key::kEnter, 0, 13); }
  void Escape() { Key(term::key::kEscape, 0, 27); }
  void Tab() { Key(term::key::kTab, 0, 9); }
  void Ctrl(char letter) { Key(letter, term::kCtrl, static_cast<uint8_t>(letter - 'A' + 1)); }
  void Alt(char letter) { Key(letter, term::kAlt, 0); }
  // Opens menu `title` (its access letter) and chooses the item with access letter `item`.
  void Menu(char title, char item) {
    Alt(title);
    Key(item, 0, static_cast<uint8_t>(item - 'A' + 'a'));
  }
  // A click in the middle of a control, or on row `row` of a list's lines.
  void Click(const std::string& control, term::MouseButton button = term::MouseButton::kLeft);
  void ClickLine(const std::string& list, int row);
  // Runs the scripted events; fails the test if a box waits for more.
  void Settle();

  // --- Reading back ---
  forms::Control& Control(const std::string& name) { return *window_->form().Find(name); }
  bool HasFocus(const std::string& name) { return Control(name).HasFocus(); }
  // A text box's text, or another control's caption.
  std::string Text(const std::string& name);
  // The screen text inside a control's rectangle, rows joined by "\n".
  std::string ScreenText(const std::string& control);
  std::string Message() { return window_->Message(); }
  std::vector<std::string> ListLines(const std::string& list);
  bool Shows(const std::string& utf8) const { return terminal_.Contains(utf8); }

  // A fresh open of the file: what another run of the program would read.
  std::unique_ptr<Session> Reopen();
  std::string StoredComment(int slot, int record);

  TempDir dir_;
  std::string path_;
  term::VirtualTerminal terminal_;
  forms::Application app_;
  Session session_;
  std::unique_ptr<RecordingWindow> window_;
};

}  // namespace qb::testing
