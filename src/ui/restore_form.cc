/*
 * Builds and runs the restore dialog behind RestoreForm, whose calls go straight to a private
 * Impl. The dialog keeps no selection of its own: RefreshStatus pulls the main window's through a
 * callback, fills the file and disk boxes and works out the status text. Choosing a drive moves
 * the directory list, and a change in that list fills the path box. Restore refreshes once more,
 * gathers the request from the boxes, the selection and the directory list, and hands it to
 * RestoreFile, which reports back into the status box.
 */
#include "ui/restore_form.h"

#include "base/cp437.h"
#include "base/text.h"
#include "disk/restore_file.h"
#include "platform/forms/command_button.h"
#include "platform/forms/control_table.h"
#include "platform/forms/dir_list_box.h"
#include "platform/forms/drive_list_box.h"
#include "platform/forms/form.h"
#include "platform/forms/text_box.h"
#include "platform/host/io_error.h"
#include "ui/dialog_colours.h"

namespace qb {

using forms::CommandButton;
using forms::DirListBox;
using forms::DriveListBox;
using forms::TextBox;

namespace {

using forms::ControlKind;
// The user reads these boxes; the focus moves on from each, so Tab passes them by.
constexpr unsigned kLocked = forms::style::kLocked | forms::style::kNoTabStop;

constexpr forms::Rect kBounds{2, 5, 21, 70};

constexpr forms::ControlSpec kControls[] = {
    {.name = "filenamelabel",
     .row = 1,
     .col = 2,
     .width = 25,
     .caption = "Filename to be restored:"},
    {.name = "filename",
     .kind = ControlKind::kTextBox,
     .row = 0,
     .col = 28,
     .height = 3,
     .width = 16,
     .style = kLocked},
    {.name = "restorepathlabel",
     .row = 3,
     .col = 2,
     .width = 37,
     .caption = "Path to which file will be restored:"},
    {.name = "Drive1", .kind = ControlKind::kDriveListBox, .row = 4, .col = 2, .width = 30},
    {.name = "Dir1",
     .kind = ControlKind::kDirListBox,
     .row = 5,
     .col = 2,
     .height = 8,
     .width = 30},
    {.name = "floppylbl",
     .row = 4,
     .col = 36,
     .width = 31,
     .caption = "Floppy Disk needed for restore:"},
    {.name = "diskname",
     .kind = ControlKind::kTextBox,
     .row = 5,
     .col = 36,
     .height = 3,
     .width = 15,
     .style = kLocked},
    {.name = "path",
     .kind = ControlKind::kTextBox,
     .row = 13,
     .col = 2,
     .height = 3,
     .width = 64,
     .style = kLocked},
    // Two lines, so that the longest status text is seen whole.
    {.name = "status",
     .kind = ControlKind::kTextBox,
     .row = 9,
     .col = 36,
     .height = 4,
     .width = 30,
     .style = kLocked | forms::style::kMultiLine},
    {.name = "restorebtn",
     .kind = ControlKind::kCommandButton,
     .row = 16,
     .col = 14,
     .height = 3,
     .width = 14,
     .caption = "&Restore"},
    {.name = "Cancelbtn",
     .kind = ControlKind::kCommandButton,
     .row = 16,
     .col = 40,
     .height = 3,
     .width = 14,
     .caption = "&Close",
     .style = forms::style::kCancel},
    {.name = "StatusLabel", .row = 8, .col = 36, .width = 20, .caption = "Status of Restore:"},
};

}  // namespace

// The control pointers below lead into form_ and are good only as long as it lives. The handlers
// capture `this`, so the object must stay at one address, which holding it by unique_ptr ensures.
class RestoreForm::Impl {
 public:
  Impl(forms::Application& app, Session& session, Prompter& prompter,
       RestoreSelectionSource selection, ColourPair colours)
      : form_(app, "restoreform", "Restore From Floppy Disk To Hard Disk", kBounds),
        session_(session),
        prompter_(prompter),
        selection_(std::move(selection)) {
    // The order matters: the controls must exist before Get can find them, and Wire uses the
    // pointers that Get fills in.
    forms::AddControls(form_, kControls);
    ColourAsMessageBox(form_, colours);
    file_name_ = &form_.Get<TextBox>("filename");
    drive_ = &form_.Get<DriveListBox>("Drive1");
    directory_ = &form_.Get<DirListBox>("Dir1");
    disk_name_ = &form_.Get<TextBox>("diskname");
    path_ = &form_.Get<TextBox>("path");
    status_ = &form_.Get<TextBox>("status");
    restore_ = &form_.Get<CommandButton>("restorebtn");
    close_ = &form_.Get<CommandButton>("Cancelbtn");
    Wire();
  }

  forms::Form& form() { return form_; }

  // Loaded anew, the focus starts where the file-name box passes it: on Restore.
  void Show() {
    // Asked before Show, which loads the form; afterwards loaded() could not tell a first opening
    // from a return to an open dialog.
    const bool fresh = !form_.loaded();
    form_.Show();
    if (fresh) restore_->SetFocus();
  }

 private:
  void Wire() {
    form_.on_load = [this] {
      path_->SetText("");
      RefreshStatus();
    };
    // The main window's selection can change while this dialog stands beside it, and no handler
    // here is told of that. Clicks, mouse presses and focus changes serve as the moments to fetch
    // it again.
    form_.on_click = [this] { RefreshStatus(); };
    form_.on_mouse_down = [this](const forms::MouseArgs&) { RefreshStatus(); };
    file_name_->on_got_focus = [this] {
      RefreshStatus();
      restore_->SetFocus();
    };
    disk_name_->on_got_focus = [this] { close_->SetFocus(); };
    path_->on_got_focus = [this] { directory_->SetFocus(); };
    status_->on_got_focus = [this] { close_->SetFocus(); };
    close_->on_got_focus = [this] { RefreshStatus(); };
    close_->on_click = [this] { form_.Unload(); };
    restore_->on_click = [this] { Restore(); };
    drive_->on_change = [this] { DriveChanged(); };
    directory_->on_change = [this] { DirectoryChanged(); };
    // A click does the same work as a change, so it can fill the path box, empty after loading,
    // without a move to another directory.
    directory_->on_click = [this] { DirectoryChanged(); };
  }

  // The main window's selection into the two boxes, and the status that follows from them.
  void RefreshStatus() {
    const RestoreSelection selection = selection_();
    // The name is cut from the row's first 12 columns, room for an 8.3 name: "READ.ME" padded with
    // blanks gives "READ.ME". An empty row gives an empty name.
    file_name_->SetText(std::string(TrimRight(selection.file_list_row.substr(0, 12))));
    disk_name_->SetText(std::string(TrimRight(selection.disk_list_row.substr(0, 11))));
    status_->SetText(RestoreStatusText(file_name_->text(), path_->text()));
  }

  void DirectoryChanged() {
    path_->SetText(Utf8ToCp437(directory_->path()));  // shown, not used: Restore takes the list's
    drive_->NoteDirectory(directory_->path());
    RefreshStatus();
  }

  void DriveChanged() {
    // Putting the drive back below may raise on_change again; the flag ends that nested call
    // before it can try a drive or prompt a second time.
    if (reverting_drive_) return;
    try {
      directory_->SetPath(drive_->DriveDirectory());
    } catch (const IoError&) {
      prompter_.MessageBox("Selected drive not ready.", "Drive Error", Buttons::kOk, Icon::kNone);
      reverting_drive_ = true;
      drive_->SetDrive(directory_->path());
      reverting_drive_ = false;
    }
  }

  void Restore() {
    // Name and directory are taken from the main window together, so that the file copied is
    // the one whose directory is used.
    RefreshStatus();
    const RestoreSelection selection = selection_();
    RestoreRequest request;
    request.file_name = file_name_->text();
    request.disk_name = disk_name_->text();
    // Leading blanks are dropped. An empty or all-blank text has no first character to find, and
    // substr would throw on npos, hence the test.
    const size_t first = selection.directory_text.find_first_not_of(' ');
    request.directory = first == std::string::npos ? "" : selection.directory_text.substr(first);
    // Taken from the list and not from the path box, whose text has been converted to CP437 for
    // display.
    request.target_directory = std::string(TrimRight(directory_->path()));
    RestoreFile(session_, prompter_, request, [this](const std::string& text) {
      status_->SetText(text);
      // Draws each report at once, while RestoreFile is still busy inside this click.
      status_->Refresh();
    });
  }

  forms::Form form_;
  Session& session_;
  Prompter& prompter_;
  RestoreSelectionSource selection_;
  TextBox* file_name_;
  DriveListBox* drive_;
  DirListBox* directory_;
  TextBox* disk_name_;
  TextBox* path_;
  TextBox* status_;
  CommandButton* restore_;
  CommandButton* close_;
  bool reverting_drive_ = false;
};

RestoreForm::RestoreForm(forms::Application& app, Session& session, Prompter& prompter,
                         RestoreSelectionSource selection, ColourPair message_colours)
    : impl_(std::make_unique<Impl>(app, session, prompter, std::move(selection), message_colours)) {
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
RestoreForm::~RestoreForm() = default;

void RestoreForm::Show() {
  impl_->Show();
}

forms::Form& RestoreForm::form() {
  return impl_->form();
}

}  // namespace qb
