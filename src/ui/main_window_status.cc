// The main window's status panel: the figures of the open database, the archive and comment
// editing switches on their buttons, and the data drive button.
#include <string>

#include "base/cp437.h"
#include "database/list_lines.h"
#include "platform/forms/command_button.h"
#include "platform/forms/frame.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "ui/configuration_form.h"
#include "ui/main_window.h"

namespace qb {
namespace {

constexpr int kSwitchOnBack = 14;  // yellow: the switch is on
constexpr int kDriveButtonBack = 7;

// A caption that shows `text` as it is: an "&" in a name is no access key.
std::string Literal(const std::string& text) {
  std::string out;
  for (const char c : text) {
    out += c;
    // Each "&" goes out twice, so "R&D.QBW" becomes "R&&D.QBW".
    if (c == '&') out += '&';
  }
  return out;
}

}  // namespace

void MainWindow::ShowDatabaseName() {
  db_button_->SetCaption(Literal(Utf8ToCp437(session_.database_name)));
}

// The Edit button is left out here, because ShowEditState also writes to the message box.
void MainWindow::RefreshStatusPanel() {
  const Database& db = session_.database;
  ShowDatabaseName();
  drive_button_->SetCaption(Literal(session_.settings.data_drive));
  used_panel_->SetText(std::to_string(db.disks_in_use_count));
  free_button_->SetCaption(std::to_string(db.wasted_space_percentage) + "%");
  size_panel_->SetText(DatabaseSizeText(db.size_in_k));
  max_button_->SetCaption(std::to_string(db.slot_count));
  ShowArchiveState();
}

// Each call replaces the text in the message box, so a call made just to repaint the button also
// announces the state.
void MainWindow::ShowEditState() {
  const bool on = session_.settings.comment_editing_switch != 0;
  SetMessage(on ? "Comment editing is now enabled." : "Comment editing is now disabled.");
  // When off, the button borrows the frame's present background, so it has to be painted again
  // after the frame's colour changes.
  edit_button_->SetBackColour(on ? kSwitchOnBack : status_frame_->back_colour());
  edit_button_->SetCaption(on ? "Edit On" : "Edit Off");
  UpdateCommentLock();
}

void MainWindow::ShowArchiveState() {
  const bool on = session_.settings.archive_switch != 0;
  zip_button_->SetBackColour(on ? kSwitchOnBack : status_frame_->back_colour());
  zip_button_->SetCaption(on ? "ZIP On" : "ZIP Off");
  // The pointer may be empty; once the configuration dialog exists, it is kept in step with the
  // switch.
  if (configuration_) configuration_->ShowArchiveState();
}

void MainWindow::FlipArchiveSwitch() {
  int16_t& archive = session_.settings.archive_switch;
  // Any nonzero value counts as on: 1 or -1 goes to 0, and 0 goes to -1.
  archive = archive != 0 ? 0 : -1;
  SetMessage(std::string("Archive filename extraction is now") +
             (archive != 0 ? " enabled." : " disabled."));
  ShowArchiveState();
}

void MainWindow::FlipCommentEditing() {
  int16_t& editing = session_.settings.comment_editing_switch;
  editing = editing != 0 ? 0 : -1;
  ShowEditState();
  if (editing == 0) file_list_->SetFocus();
}

void MainWindow::DriveButtonDown(int button) {
  // The step waits in drive_step_ until DriveButtonClick adds it to the letter: 1 for the left
  // button, -1 for the right.
  drive_step_ = button == forms::kLeftButton ? 1 : button == forms::kRightButton ? -1 : button;
  drive_button_->SetBackColour(kSwitchOnBack);
}

void MainWindow::DriveButtonClick() {
  SetMessage(
      "Clicking with mouse's left button increases the Data Drive letter by one; clicking "
      "with the right button decreases it by one.");
  std::string drive = session_.settings.data_drive;
  if (drive.empty()) drive = "A:";
  int letter = static_cast<uint8_t>(drive[0]) + drive_step_;
  // The letters form a ring from A to P: a step up from P gives Q, which becomes A, and a step
  // down from A gives the character before it, which becomes P.
  if (letter > 'P') letter = 'A';
  if (letter < 'A') letter = 'P';
  drive[0] = static_cast<char>(letter);
  drive_button_->SetCaption(Literal(drive));
  drive_button_->SetBackColour(kDriveButtonBack);
  session_.settings.data_drive = drive;
}

void MainWindow::ShowFirstStep() {
  // The hint gives way to text already in the message box, so a message standing there is not
  // lost.
  if (!session_.HasDatabase() || session_.database.disks_in_use_count > 0 ||
      !message_->text().empty()) {
    return;
  }
  SetMessage(
      "No disks are catalogued yet.  Press Ins in the Disk List to catalogue the diskette "
      "in drive " +
      session_.settings.data_drive + ".");
}

}  // namespace qb
