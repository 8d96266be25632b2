/*
 * Plays a user at the main window on a virtual terminal. Start or StartWithoutDatabase must come
 * first, because they create the window that the other helpers look up controls in. Clicks and
 * keys are only queued on the terminal; Settle hands them to the application, so a result is read
 * after it. Reopen and StoredComment bypass the window's session and read the database file again.
 */
#include "ui/main_window_fixture.h"

#include "database/disk_block.h"
#include "database/open_database.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "support/scripted_prompter.h"

namespace qb::testing {

void MainWindowTest::Start(const std::string& database_bytes) {
  path_ = dir_.File("D.QBW");
  WriteFileBytes(path_, database_bytes);
  session_.database_path = path_;
  session_.database_name = "D.QBW";
  session_.database_directory = dir_.path().string();
  window_ = std::make_unique<RecordingWindow>(app_, session_);
  ASSERT_TRUE(OpenDatabase(session_, *window_));
  window_->ShowArchiveState();
  window_->form().Show();
  Settle();
}

void MainWindowTest::StartWithoutDatabase() {
  window_ = std::make_unique<RecordingWindow>(app_, session_);
  SetNoDatabase(session_);
  window_->form().Show();
  Settle();
}

void MainWindowTest::Click(const std::string& control, term::MouseButton button) {
  const forms::Rect r = Control(control).ScreenRect();
  terminal_.PushClick(r.row + r.height / 2, r.col + r.width / 2, button);
  terminal_.AdvanceClock(1000);  // the next click is no double-click
}

void MainWindowTest::ClickLine(const std::string& list, int row) {
  const forms::Rect r = Control(list).ScreenRect();
  terminal_.PushClick(r.row + 1 + row, r.col + 2);
  terminal_.AdvanceClock(1000);
}

void MainWindowTest::Settle() {
  try {
    app_.DoEvents();
  } catch (const term::ScriptExhausted& e) {
    FAIL() << "a box waits for more input:\n" << e.what();
  }
}

std::string MainWindowTest::Text(const std::string& name) {
  if (const auto* box = dynamic_cast<const forms::TextBox*>(&Control(name))) return box->text();
  return Control(name).caption();
}

std::string MainWindowTest::ScreenText(const std::string& control) {
  const forms::Rect r = Control(control).ScreenRect();
  std::string text;
  for (const std::string& line : terminal_.Lines(r.row, r.col, r.height, r.width)) {
    if (!text.empty()) text += "\n";
    text += line;
  }
  return text;
}

std::vector<std::string> MainWindowTest::ListLines(const std::string& list) {
  // The cast is unchecked: the name must be that of a list box.
  const auto& box = static_cast<const forms::ListBox&>(Control(list));
  std::vector<std::string> lines;
  for (int i = 0; i < box.ListCount(); ++i) lines.push_back(box.List(i));
  return lines;
}

std::unique_ptr<Session> MainWindowTest::Reopen() {
  auto fresh = std::make_unique<Session>();
  fresh->database_path = path_;
  ScriptedPrompter quiet;
  EXPECT_TRUE(OpenDatabase(*fresh, quiet));
  return fresh;
}

std::string MainWindowTest::StoredComment(int slot, int record) {
  std::unique_ptr<Session> fresh = Reopen();
  // The comment's position comes from the freshly loaded disk too, so a position held only in the
  // window's memory cannot hide a failed write.
  return ReadComment(fresh->database,
                     LoadDisk(fresh->database, slot).files.at(record).comment_position);
}

}  // namespace qb::testing
