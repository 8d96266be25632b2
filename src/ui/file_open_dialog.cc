/*
 * Lets the user choose a file through a drive list, a directory list and a file list that follow
 * one another by their change events. A choice made in any of them is passed to the others, and a
 * directory that cannot be read is reported and the lists set back. The name box only displays: a
 * selected file's name or else the pattern. Accepting sets a flag and hides the form, which ends
 * the modal run; the caller's strings are written only when that flag is set.
 */
#include "ui/file_open_dialog.h"

#include <memory>
#include <new>

#include "base/cp437.h"
#include "base/text.h"
#include "platform/forms/command_button.h"
#include "platform/forms/control_table.h"
#include "platform/forms/dir_list_box.h"
#include "platform/forms/drive_list_box.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/form.h"
#include "platform/forms/host_paths.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/text_box.h"
#include "platform/host/io_error.h"
#include "ui/dialog_colours.h"

namespace qb {
namespace {

using forms::CommandButton;
using forms::ControlKind;

constexpr int kPanelHeight = 17;
constexpr int kPanelWidth = 50;
constexpr int kPathLabelWidth = 33;
constexpr char kPanel[] = "pctFileOpen";

// Everything but the panel lies inside it.
constexpr forms::ControlSpec kControls[] = {
    {.name = kPanel,
     .kind = ControlKind::kPictureBox,
     .height = kPanelHeight,
     .width = kPanelWidth,
     .tab_index = 0,
     .style = forms::style::kNoTabStop},
    {.name = "lblOpenFile",
     .row = 2,
     .col = 1,
     .width = 11,
     .tab_index = 1,
     .caption = "File Name:",
     .container = kPanel},
    {.name = "txtOpenFile",
     .kind = ControlKind::kTextBox,
     .row = 1,
     .col = 12,
     .height = 3,
     .width = 23,
     .tab_index = 2,
     .container = kPanel,
     .style = forms::style::kNoTabStop},  // hands the focus to the file list: Tab passes it
    {.name = "lblOpenPath",
     .row = 4,
     .col = 2,
     .width = kPathLabelWidth,
     .tab_index = 3,
     .container = kPanel},
    {.name = "filOpenList",
     .kind = ControlKind::kFileListBox,
     .row = 5,
     .col = 1,
     .height = 11,
     .width = 16,
     .tab_index = 4,
     .container = kPanel},
    {.name = "drvOpenList",
     .kind = ControlKind::kDriveListBox,
     .row = 6,
     .col = 19,
     .width = 16,
     .tab_index = 5,
     .container = kPanel},
    {.name = "dirOpenList",
     .kind = ControlKind::kDirListBox,
     .row = 7,
     .col = 19,
     .height = 9,
     .width = 16,
     .tab_index = 6,
     .container = kPanel},
    {.name = "cmdOpenOK",
     .kind = ControlKind::kCommandButton,
     .row = 1,
     .col = 37,
     .height = 3,
     .width = 12,
     .tab_index = 7,
     .caption = "&OK",
     .container = kPanel,
     .style = forms::style::kDefault},
    {.name = "cmdOpenCancel",
     .kind = ControlKind::kCommandButton,
     .row = 4,
     .col = 37,
     .height = 3,
     .width = 12,
     .tab_index = 8,
     .caption = "&Cancel",
     .container = kPanel,
     .style = forms::style::kCancel},
};

constexpr char kNoSelection[] =
    "Please select a database from  database file list.\r\n\r"
    "(Select a file by using the space bar/arrow keys.)";
constexpr char kNoSelectionTitle[] = "No Database Selected.";

// The dialog, two rows and two columns larger than its panel, two rows above the centre.
forms::Rect DialogBounds() {
  // 19 rows by 52 columns. On a screen of 25 by 80 the corner would lie at row (25 - 19) / 2 - 2 =
  // 1 and column (80 - 52) / 2 = 14.
  const int height = kPanelHeight + 2, width = kPanelWidth + 2;
  return {(term::kScreenHeight - height) / 2 - 2, (term::kScreenWidth - width) / 2, height, width};
}

// A long directory keeps its end in view: that is where the user is.
std::string PathForLabel(const std::string& path) {
  // Converted before it is measured, because in CP437 one byte is one column, which UTF-8 does not
  // promise.
  const std::string shown = Utf8ToCp437(path);
  if (static_cast<int>(shown.size()) <= kPathLabelWidth) return shown;
  // A path of 40 characters keeps its last 30 behind the three dots, which fills the 33 columns
  // exactly.
  return "..." + shown.substr(shown.size() - (kPathLabelWidth - 3));
}

bool HasWildcard(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

class FileOpenForm {
 public:
  FileOpenForm(forms::Application& app, ColourPair colours, const std::string& title)
      : app_(app), form_(app, "frmCmnDlg", title.empty() ? "Open" : title, DialogBounds()) {
    forms::AddControls(form_, kControls);
    ColourAsMessageBox(form_, colours);
    panel_ = &form_.Get<forms::PictureBox>(kPanel);
    name_ = &form_.Get<forms::TextBox>("txtOpenFile");
    path_label_ = &form_.Get<forms::Label>("lblOpenPath");
    files_ = &form_.Get<forms::FileListBox>("filOpenList");
    drives_ = &form_.Get<forms::DriveListBox>("drvOpenList");
    dirs_ = &form_.Get<forms::DirListBox>("dirOpenList");
    ok_ = &form_.Get<CommandButton>("cmdOpenOK");
    cancel_ = &form_.Get<CommandButton>("cmdOpenCancel");
    // Comes last, since the handlers are attached through the pointers set above.
    Wire();
  }

  // Runs the dialog; true when a file was accepted.
  bool Run(std::string& file_name, std::string& directory, const std::string& pattern) {
    // Set before the directory, as a change of directory copies the pattern into the name box.
    files_->SetPattern(pattern.empty() ? "*.*" : pattern);
    try {
      // Only the directory list is set here; its change handler brings the file list along.
      dirs_->SetPath(directory.empty() ? "/" : directory);
    } catch (const IoError& e) {
      ShowFailure(e.what());  // the lists stay where they are
    }
    path_label_->SetCaption(PathForLabel(files_->path()));
    // Has to follow the directory change, which would overwrite the name with the pattern.
    name_->SetText(file_name.empty() ? files_->pattern() : ToUpper(file_name));
    form_.ShowModal();
    form_.Unload();
    if (!accepted_) return false;
    file_name = name_->text();
    // With the root left as "/", the caller's directory + "/" + file name would begin with two
    // slashes.
    directory = files_->path() == "/" ? "" : files_->path();
    return true;
  }

 private:
  void Wire() {
    // The name cannot be typed: it is chosen in the file list.
    name_->on_got_focus = [this] { files_->SetFocus(); };
    // The panel has nothing to do with the focus itself, so it goes on to the file list as well.
    panel_->on_got_focus = [this] { files_->SetFocus(); };
    files_->on_click = [this] { name_->SetText(files_->file_name()); };
    files_->on_dbl_click = [this] {
      // Enter on a list with nothing selected: there is nothing to accept.
      if (files_->list_index() < 0) {
        OkClicked();
      } else {
        Accept();
      }
    };
    files_->on_path_change = [this] { FileListPathChanged(); };
    files_->on_pattern_change = [this] {
      // Setting the pattern can raise this event again; the comparison stops the round, as "*.dat"
      // becomes "*.DAT" and the second time nothing differs.
      const std::string upper = ToUpper(files_->pattern());
      if (upper != files_->pattern()) files_->SetPattern(upper);
    };
    dirs_->on_click = [this] { DirectoryChanged(); };
    dirs_->on_change = [this] { DirectoryChanged(); };
    dirs_->on_key_press = [this](forms::KeyPressArgs& args) {
      if (args.key_ascii != '\r' && args.key_ascii != ' ') return;
      // The key is used up here, so the list does not act on it a second time.
      args.key_ascii = 0;
      OpenHighlightedDirectory();
      // Called even if the opening failed: the file list, the label and the name then go back to
      // the directory still open.
      DirectoryChanged();
    };
    dirs_->on_dbl_click = [this] { OpenHighlightedDirectory(); };
    drives_->on_change = [this] { DriveChanged(); };
    cancel_->on_click = [this] {
      // Nothing is accepted on this way out, so the flag stays false and Run leaves the caller's
      // strings alone.
      name_->SetFocus();
      form_.Hide();
    };
    ok_->on_click = [this] { OkClicked(); };
  }

  void ShowFailure(const std::string& description) {
    app_.MessageBox(description, form_.caption(), Buttons::kOk, Icon::kNone);
  }

  void Accept() {
    // What is accepted is the selected file, as the directory spells it.
    if (files_->list_index() >= 0) name_->SetText(files_->file_name());
    name_->SetFocus();
    // Set before the form is hidden, because hiding it ends ShowModal and Run then reads the flag.
    accepted_ = true;
    form_.Hide();
  }

  // Directory list clicked, changed, or Enter in it: the file list follows.
  void DirectoryChanged() {
    try {
      files_->SetPath(dirs_->path());
    } catch (const IoError& e) {
      ShowFailure(e.what());
      name_->SetFocus();
    }
    // Done after a failure too: the label shows the directory list's path, and the name box drops
    // a file name chosen in the directory before.
    path_label_->SetCaption(PathForLabel(dirs_->path()));
    name_->SetText(files_->pattern());
  }

  // Opens the highlighted directory, reporting a failure in the dialog's own words; the
  // highlight then returns to the open directory, so the list's own opening after a double
  // click finds nothing more to do.
  void OpenHighlightedDirectory() {
    try {
      dirs_->SetPath(dirs_->highlighted_path());
    } catch (const IoError& e) {
      ShowFailure(e.what());
      // A failed opening leaves path() at the directory that was open, so the line with that path
      // is the one to highlight.
      for (int i = 0; i < dirs_->ListCount(); ++i) {
        if (dirs_->ListPath(i) == dirs_->path()) dirs_->SetListIndex(i);
      }
      name_->SetFocus();
    }
  }

  void DriveChanged() {
    try {
      dirs_->SetPath(drives_->DriveDirectory());
    } catch (const IoError& e) {
      ShowFailure(e.what());
      // The directory list did not move, so the drive list is set back to the drive of its path.
      drives_->SetDrive(dirs_->path());
    }
  }

  void FileListPathChanged() {
    try {
      // This handler sets the directory list, whose own handler sets the file list; the round
      // comes to rest once a path that is already in place raises no further change.
      drives_->SetDrive(files_->path());
      dirs_->SetPath(files_->path());
    } catch (const IoError& e) {
      ShowFailure(e.what());
      // Both other lists go back to the directory list's path, the one taken as good here.
      drives_->SetDrive(dirs_->path());
      try {
        files_->SetPath(dirs_->path());
      } catch (const IoError&) {
        // The directory list's own directory just read; nothing better to go back to.
      }
    }
  }

  void OkClicked() {
    // Takes the focus off the lists before anything is checked; the failure paths below then move
    // it to where the user can go on.
    ok_->SetFocus();
    try {
      dirs_->SetPath(dirs_->highlighted_path());  // a highlighted directory is entered
    } catch (const IoError& e) {
      ShowFailure(e.what());
      name_->SetFocus();
      return;
    }
    // Entering another directory above can also have cleared the selection, and the user is then
    // asked to choose a file there.
    if (files_->list_index() < 0) {
      app_.MessageBox(kNoSelection, kNoSelectionTitle, Buttons::kOk, Icon::kNone);
      files_->SetFocus();
      return;
    }
    const std::string text = name_->text();
    // The usual case: clicking a file has already copied its name, so the two agree.
    if (files_->file_name() == text) {
      Accept();
      return;
    }
    // Kept because setting a file name can replace the pattern, and a name that is not found must
    // not leave the list filtered by it.
    const std::string pattern = files_->pattern();
    try {
      files_->SetFileName(text);
    } catch (const IoError& e) {
      ShowFailure(e.what());
      name_->SetFocus();
      return;
    }
    // Setting the name can itself run the double-click handler, and with it Accept; the form is
    // then already hidden and there is nothing left to report.
    if (accepted_) return;
    if (!HasWildcard(text)) {
      app_.MessageBox("File not found", form_.caption(), Buttons::kOk, Icon::kNone);
      files_->SetPattern(pattern);
    } else {
      // A wildcard was taken as a new pattern, so the box shows it as the file list now holds it,
      // in upper case.
      name_->SetText(files_->pattern());
    }
    name_->SetFocus();
  }

  forms::Application& app_;
  forms::Form form_;
  // Controls owned by form_, found by name once in the constructor.
  forms::PictureBox* panel_;
  forms::TextBox* name_;
  forms::Label* path_label_;
  forms::FileListBox* files_;
  forms::DriveListBox* drives_;
  forms::DirListBox* dirs_;
  CommandButton* ok_;
  CommandButton* cancel_;
  bool accepted_ = false;
};

}  // namespace

void FileOpen(forms::Application& app, ColourPair message_colours, std::string& file_name,
              std::string& directory, const std::string& pattern, const std::string& title,
              bool& cancelled) {
  // Set first, so that the early return below also reports a cancelled dialog.
  cancelled = true;
  std::unique_ptr<FileOpenForm> dialog;
  try {
    dialog = std::make_unique<FileOpenForm>(app, message_colours, title);
  } catch (const std::bad_alloc&) {
    app.MessageBox("Out of memory.  Can't load dialog.", "FileOpen", Buttons::kOk, Icon::kNone);
    return;
  }
  cancelled = !dialog->Run(file_name, directory, pattern);
}

}  // namespace qb
