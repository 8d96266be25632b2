// The commands of the main window's menus, buttons and list keys: which of them this build
// has, and how each is started and what the window does when it ends.
#include "base/text.h"
#include "database/open_database.h"
#include "disk/add_update_disks.h"
#include "disk/free_space.h"
#include "ui/restore_form.h"
#include "disk/volume_labels.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"
#include "ui/file_open_dialog.h"
#include "ui/about_form.h"
#include "ui/create_database_form.h"
#include "ui/dos_shell.h"
#include "ui/main_window.h"

namespace qb {

bool MainWindow::Available(Command command) {
  switch (command) {
    // Their operations are not part of this build yet: shown disabled.
    case Command::kReportToScreen:
    case Command::kReportToFile:
    case Command::kReportToPrinter:
    case Command::kFileNameSearch:
    case Command::kCommentSearch:
    case Command::kDiskNameSearch:
    case Command::kDuplicateFiles:
    case Command::kCancelSearchResults:
    case Command::kCompressDatabase:
    case Command::kExpandDatabase:
    case Command::kSortDisksByName:
    case Command::kSortDisksBySpace:
    case Command::kConfiguration:
    case Command::kHelp:
      return false;
    default:
      return true;
  }
}

void MainWindow::Execute(Command command) {
  if (!Available(command)) return;
  switch (command) {
    case Command::kOpenDatabase:
      OpenADatabase();
      return;
    case Command::kDosShell:
      DosShell();
      return;
    case Command::kExit:
      form_.Unload();
      return;
    case Command::kAddUpdateDisks:
      KeepingFileListTrue([this] {
        FocusDiskListIf(AddUpdateDisks(session_, *this, *this) == CommandEnd::kFocusDiskList);
      });
      return;
    case Command::kToggleCommentEditing:
      FlipCommentEditing();
      return;
    case Command::kDeleteDisksMode:
      SwitchDeleteDisksMode();
      return;
    case Command::kDeleteFilesMode:
      SwitchDeleteFilesMode();
      return;
    case Command::kRestoreFiles:
      results_filter_.Clear();
      ShowRestoreDialog();
      return;
    case Command::kRestoreKeepingFilter:
      ShowRestoreDialog();
      return;
    case Command::kLabelDisks:
      FocusDiskListIf(LabelDisks(session_, *this) == CommandEnd::kFocusDiskList);
      return;
    case Command::kMakeDatabase:
      MakeDatabase(session_, *this, app_, MessageColours());
      return;
    case Command::kShowFreeSpace:
      FocusDiskListIf(ShowFreeSpace(session_, *this) == CommandEnd::kFocusDiskList);
      return;
    case Command::kAbout:
      about_->Show();
      return;
    case Command::kDeleteChosenDisk:
      DeleteChosenDisk();
      return;
    case Command::kDeleteChosenFile:
      DeleteChosenFile();
      return;
    case Command::kSingleCommentEdit:
      StartSingleEdit();
      return;
    default:
      return;
  }
}

ColourPair MainWindow::MessageColours() const {
  return {message_->fore_colour(), message_->back_colour()};
}

void MainWindow::OpenADatabase() {
  std::string name = session_.database_name;
  std::string directory = session_.database_directory;
  bool cancelled = true;
  FileOpen(app_, MessageColours(), name, directory, "*.QBW", "Open a Quillbox Database", cancelled);
  if (cancelled) return;
  session_.database_directory = directory;
  session_.database_name = ToUpper(name);
  session_.database_path = directory + "/" + name;
  open_slot_ = 0;
  OpenDatabase(session_, *this);
  RefreshStatusPanel();
  RefreshDiskList();
}

void MainWindow::ShowRestoreDialog() {
  if (!restore_) {
    restore_ = std::make_unique<RestoreForm>(
        app_, session_, *this,
        [this] {
          return RestoreSelection{file_list_->text(), disk_list_->text(), directory_->text()};
        },
        MessageColours());
  }
  restore_->Show();
}

void MainWindow::DosShell() {
  const std::string shell = ShellPath();
  bool started = false;
  app_.RunOutside([&] { started = RunShell(shell); });
  if (!started) SetMessage("Unable to start the shell " + shell + ".");
}

}  // namespace qb
