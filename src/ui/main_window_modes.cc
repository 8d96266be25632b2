// The Delete Disks and Delete Files modes: each switched on from its menu item after a warning
// the user must accept, shown by the item's check mark; and the Del keys of the two lists,
// which switch their mode on for one action and put it back afterwards.
#include "ui/main_window.h"

namespace qb {

// What each mode's menu item shows and says.
struct DeleteModeDesign {
  const char* item;
  const char* warning_title;
  const char* warning_subject;  // the middle paragraph of the warning
  const char* enable_choice;    // the last paragraph: "... to enable <this>, or ..."
  const char* enabled;
  const char* disabled;
};

namespace {

constexpr DeleteModeDesign kDeleteDisks = {
    "deletedisks",
    "Delete Disks?",
    "You have specified that you want to delete disks from the Quillbox database.",
    "Delete Disks mode",
    "You have enabled the Delete Disks function.  You can disable it by re-selecting the "
    "Action -- Delete Disks menu item.",
    "The Delete Disks function is now disabled.  Quillbox is now in normal mode."};

constexpr DeleteModeDesign kDeleteFiles = {
    "deletefiles",
    "Enable Delete Files Mode?",
    "You have specified that you want to delete files from the Quillbox database.  ",
    "Delete Files mode",
    "You have enabled the Delete Files function.  You can disable it by re-selecting the "
    "Action -- Delete Files menu item.",
    "The Delete files function is now disabled.  Quillbox is now in normal mode."};

}  // namespace

void MainWindow::SwitchDeleteDisksMode() {
  SwitchDeleteMode(delete_disks_mode_, kDeleteDisks);
}

void MainWindow::SwitchDeleteFilesMode() {
  search_.filter.Clear();
  SwitchDeleteMode(delete_files_mode_, kDeleteFiles);
}

// Off at once; on only after the warning is accepted (Cancel leaves the message box as it is).
void MainWindow::SwitchDeleteMode(bool& mode, const DeleteModeDesign& design) {
  mode = !mode;
  SetChecked(design.item, mode);
  if (!mode) {
    SetMessage(design.disabled);
    return;
  }
  Bell();
  const Answer answer =
      MessageBox(std::string("WARNING!") + kParagraphBreak + design.warning_subject +
                     kParagraphBreak + "Select the OK Button to enable " + design.enable_choice +
                     ", or the Cancel Button to return to normal operation.",
                 design.warning_title, Buttons::kOkCancel, Icon::kNone);
  if (answer != Answer::kOk) {
    SetChecked(design.item, false);
    mode = false;
    return;
  }
  SetMessage(design.enabled);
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
