// Comment editing in the main window's comment window: an edit begins when the window gets the
// focus while editing is possible, Enter saves the text into the database and Esc leaves it
// unsaved; Ins in the File List allows one edit while the editing switch is off.
#include "base/cp437.h"
#include "base/text.h"
#include "database/comment_saving.h"
#include "database/list_lines.h"
#include "database/read_only.h"
#include "platform/forms/command_button.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "platform/host/io_error.h"
#include "ui/main_window.h"

namespace qb {

bool MainWindow::EditInProgress() const {
  return single_edit_ || session_.settings.comment_editing_switch != 0;
}

void MainWindow::UpdateCommentLock() {
  comment_->SetLocked(!EditInProgress() || ReadOnly());
}

void MainWindow::BeginCommentEdit() {
  if (!EditInProgress()) {
    // Reading only: a long comment can be scrolled, typing changes nothing.
    if (comment_->text().empty()) db_button_->SetFocus();
    return;
  }
  selected_file_ = file_list_->list_index() + 1;
  if (selected_file_ == 0 || selected_file_ > static_cast<int>(row_map_.size())) {
    selected_file_ = 0;
    Bell();
    SetMessage("You must select a file before entering comment text.");
    disk_list_->SetFocus();
    return;
  }
  // A single edit keeps the switch it found at Ins: begun again after Tab, it would find the
  // switch it turned on itself, and its end would leave editing on for good.
  if (!single_edit_) saved_editing_switch_ = session_.settings.comment_editing_switch;
  session_.settings.comment_editing_switch = -1;
  ShowEditState();
  if (ReadOnly()) SetMessage(ReadOnlyText(session_) + "  Its comments cannot be changed.");
}

bool MainWindow::ReadOnly() const {
  return session_.HasDatabase() && !session_.database.read_only_reason.empty();
}

void MainWindow::StartSingleEdit() {
  if (!single_edit_) saved_editing_switch_ = session_.settings.comment_editing_switch;
  single_edit_ = true;
  UpdateCommentLock();
  comment_->SetFocus();
}

void MainWindow::EndSingleEdit() {
  if (!single_edit_) return;
  single_edit_ = false;
  session_.settings.comment_editing_switch = saved_editing_switch_;
  ShowEditState();
}

void MainWindow::OnCommentKey(uint8_t& ch) {
  if (!EditInProgress()) {
    ch = 0;
    return;
  }
  if (ch == term::key::kEscape) {
    ch = 0;
    file_list_->SetFocus();
    EndSingleEdit();
  } else if (ch == term::key::kEnter) {
    ch = 0;
    SaveComment();
  }
}

void MainWindow::SaveComment() {
  const std::string text = comment_->text();
  EndSingleEdit();
  if (ReadOnly()) {
    SetMessage(ReadOnlyText(session_) + "  Its comments cannot be changed.");
    file_list_->SetFocus();
    return;
  }
  if (selected_file_ < 1 || selected_file_ > static_cast<int>(row_map_.size()) || open_slot_ == 0) {
    file_list_->SetFocus();
    return;
  }
  const int record = row_map_[selected_file_ - 1] - 1;
  const FileRecord& file = open_disk_.files[record];
  SetBusy(true);
  bool written = false;
  try {
    written = SaveCommentToDatabase(session_.database, open_slot_, open_disk_, record, text);
  } catch (const IoError&) {
    SetMessage("Unable to save the comment of " + std::string(TrimRight(file.file_name)) +
               " in database " + Utf8ToCp437(session_.database_path) + ".");
  }
  if (written) file_list_->SetList(selected_file_ - 1, FileListLine(file));
  SetBusy(false);
  file_list_->SetFocus();
}

}  // namespace qb
