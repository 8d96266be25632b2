// The Delete Disks and Delete Files modes: each switched on from its menu item after a warning
// the user must accept, shown by the item's check mark; and the Del keys of the two lists,
// which switch their mode on for one action and put it back afterwards.
#include "ui/main_window.h"

namespace qb {

void MainWindow::SwitchDeleteDisksMode() {
  delete_disks_mode_ = !delete_disks_mode_;
  if (!delete_disks_mode_) {
    SetChecked("deletedisks", false);
    SetMessage("The Delete Disks function is now disabled.  Quillbox is now in normal mode.");
    return;
  }
  SetChecked("deletedisks", true);
  Bell();
  const Answer answer = MessageBox(
      std::string("WARNING!") + kParagraphBreak +
          "You have specified that you want to delete disks from the Quillbox database." +
          kParagraphBreak +
          "Select the OK Button to enable Delete Disks mode, or the Cancel Button to return "
          "to normal operation.",
      "Delete Disks?", Buttons::kOkCancel, Icon::kNone);
  if (answer != Answer::kOk) {
    SetChecked("deletedisks", false);
    delete_disks_mode_ = false;
    return;
  }
  SetMessage(
      "You have enabled the Delete Disks function.  You can disable it by re-selecting the "
      "Action -- Delete Disks menu item.");
}

void MainWindow::SwitchDeleteFilesMode() {
  results_filter_.Clear();
  delete_files_mode_ = !delete_files_mode_;
  if (!delete_files_mode_) {
    SetChecked("deletefiles", false);
    SetMessage("The Delete files function is now disabled.  Quillbox is now in normal mode.");
    return;
  }
  SetChecked("deletefiles", true);
  Bell();
  const Answer answer = MessageBox(
      std::string("WARNING!") + kParagraphBreak +
          "You have specified that you want to delete files from the Quillbox database.  " +
          kParagraphBreak +
          "Select the OK Button to enable Delete Files mode, or the Cancel Button to return "
          "to normal operation.",
      "Enable Delete Files Mode?", Buttons::kOkCancel, Icon::kNone);
  if (answer != Answer::kOk) {
    SetChecked("deletefiles", false);
    delete_files_mode_ = false;
    return;
  }
  SetMessage(
      "You have enabled the Delete Files function.  You can disable it by re-selecting the "
      "Action -- Delete Files menu item.");
}

void MainWindow::DeleteChosenDisk() {
  const bool saved = delete_disks_mode_;
  delete_disks_mode_ = true;
  OpenDisk();
  delete_disks_mode_ = saved;
}

void MainWindow::DeleteChosenFile() {
  const bool saved = delete_files_mode_;
  delete_files_mode_ = true;
  ShowFile();
  delete_files_mode_ = saved;
}

}  // namespace qb
