/*
 * Builds the main window and connects its controls to the commands, and serves as the prompter
 * through which other code shows messages, questions and the busy pointer. The constructor creates
 * the controls from a table, then the commands, then the handlers; loading the form resets the
 * delete modes and shows the database name and edit state. The disk list is filled only when it
 * first gets the focus, and a flag keeps later focus changes from filling it again. Control
 * pointers found during building are used by nearly all the rest, so that step has to come first.
 */
#include "ui/main_window.h"

#include "platform/forms/command_button.h"
#include "platform/forms/control_table.h"
#include "platform/forms/frame.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menu_bar.h"
#include "platform/forms/text_box.h"
#include "ui/about_form.h"
#include "ui/configuration_form.h"
#include "ui/restore_form.h"

namespace qb {
namespace {

using forms::CommandButton;
using forms::Frame;
using forms::Label;
using forms::ListBox;
using forms::TextBox;

constexpr char kTitle[] = "Quillbox for DOS Version " QB_VERSION_TEXT;

}  // namespace

MainWindow::MainWindow(forms::Application& app, Session& session)
    : app_(app), session_(session), form_(app, "mainmenu", kTitle) {
  form_.SetColours(0, 8);  // designed: black on grey
  Build();
  BuildCommands();
  WireControls();
  about_ = std::make_unique<AboutForm>(app_);
  // Shown at once, so that a long search does not keep the list of before on the screen.
  search_.empty_file_list = [this] {
    EmptyFileList();
    ProcessPendingEvents();
  };
}

// Defined here, where the types of the included forms are complete, as deleting one through a
// unique_ptr requires.
MainWindow::~MainWindow() = default;

// --- Building ---

void MainWindow::Build() {
  for (const MainWindowControl& c : MainWindowControls()) forms::AddControl(form_, c.control);
  // The form owns the controls; these pointers save looking them up by name at each use. The names
  // must match those in the control table.
  disk_list_ = &form_.Get<ListBox>("DISKLIST");
  file_list_ = &form_.Get<ListBox>("FILELIST");
  message_ = &form_.Get<TextBox>("MESSAGE");
  comment_ = &form_.Get<TextBox>("COMMENTWINDOW");
  date_time_ = &form_.Get<TextBox>("DATETIME");
  directory_ = &form_.Get<TextBox>("DIRTEXT");
  status_frame_ = &form_.Get<Frame>(kStatusFrameName);
  db_button_ = &form_.Get<CommandButton>("DBBUTTON");
  zip_button_ = &form_.Get<CommandButton>("ZIPBTN");
  free_button_ = &form_.Get<CommandButton>("FREEBTN");
  edit_button_ = &form_.Get<CommandButton>("EDITBTN");
  max_button_ = &form_.Get<CommandButton>("MAXBTN");
  size_panel_ = &form_.Get<TextBox>("SIZEPANEL");
  used_panel_ = &form_.Get<TextBox>("USEDPANEL");
  drive_button_ = &form_.Get<Label>("DRVBTN");
  // Keeps a typed comment within the length allowed for one.
  comment_->SetMaxLength(kMaxCommentLength);
}

void MainWindow::WireControls() {
  form_.on_load = [this] { OnLoad(); };
  form_.on_paint = [this] { RefreshStatusPanel(); };

  drive_button_->on_mouse_down = [this](const forms::MouseArgs& a) { DriveButtonDown(a.button); };
  drive_button_->on_click = [this] { DriveButtonClick(); };
  // Released elsewhere: no click, and the button is no longer held.
  drive_button_->on_mouse_up = [this](const forms::MouseArgs&) { drive_button_->SetBackColour(7); };

  disk_list_->on_click = [this] { OpenDisk(); };
  disk_list_->on_dbl_click = [this] { OpenDisk(); };
  file_list_->on_click = [this] { ShowFile(); };
  file_list_->on_dbl_click = [this] { ShowFile(); };
  // Both lists share one key handler, told apart by the captured list value; it is captured by
  // value because the loop variable is gone when a key arrives.
  for (const KeyList list : {KeyList::kDiskList, KeyList::kFileList}) {
    ListBox* box = list == KeyList::kDiskList ? disk_list_ : file_list_;
    box->on_key_down = [this, list](forms::KeyDownArgs& a) {
      // Combinations with Alt are not passed on as list keys.
      if ((a.shift & term::kAlt) == 0) OnListKey(list, KeyNotification::kKeyDown, a.key_code);
    };
    box->on_key_press = [this, list](forms::KeyPressArgs& a) {
      int code = a.key_ascii;
      OnListKey(list, KeyNotification::kKeyPress, code);
      // The code is handed over in a variable and copied back, so that a change made by the key
      // handler takes effect on the character the list goes on with.
      a.key_ascii = static_cast<uint8_t>(code);
    };
  }
  comment_->on_key_press = [this](forms::KeyPressArgs& a) { OnCommentKey(a.key_ascii); };
  // Drops typed characters: the box can hold the focus, but its text is set by the program.
  message_->on_key_press = [](forms::KeyPressArgs& a) { a.key_ascii = 0; };

  // Focus rules.
  message_->on_got_focus = [this] {
    // An empty message box has nothing to read or scroll, so the focus moves on to the button.
    if (message_->text().empty()) db_button_->SetFocus();
  };
  // The date and the directory are display only and pass the focus to the file list.
  date_time_->on_got_focus = [this] { file_list_->SetFocus(); };
  directory_->on_got_focus = [this] { file_list_->SetFocus(); };
  WireTabCycle();
  comment_->on_got_focus = [this] { BeginCommentEdit(); };
  disk_list_->on_got_focus = [this] {
    if (!display_order_built_) {
      FillDiskList();
      // Set after the filling, so that an exception from it leaves the flag false and the next
      // focus tries again.
      display_order_built_ = true;
    }
  };
}

void MainWindow::OnLoad() {
  // Taken from the frame while loading, so the button blends in with whatever colour the frame has
  // by then.
  db_button_->SetBackColour(status_frame_->back_colour());
  // The two modes and their menu check marks are reset together; a mark left on would show a mode
  // that is off.
  delete_disks_mode_ = false;
  delete_files_mode_ = false;
  SetChecked("deletedisks", false);
  SetChecked("deletefiles", false);
  ShowDatabaseName();
  message_->SetMousePointer(forms::Pointer::kArrow);
  comment_->SetMousePointer(forms::Pointer::kArrow);
  // EditBtn as ShowEditState shows it, without the announcement.
  const std::string message = message_->text();
  ShowEditState();
  message_->SetText(message);
  ShowFirstStep();
}

void MainWindow::ApplyColours(ColourRole role) {
  const ColourPair pair = session_.settings.colour(role);
  const int fg = ShownColour(pair.fg), bg = ShownColour(pair.bg);
  // The form is not in the control table, so its own role is handled apart; controls with the same
  // role are still coloured by the loop.
  if (role == kFormColours) form_.SetColours(fg, bg);
  for (const MainWindowControl& c : MainWindowControls()) {
    // The name comes from the table that Build created the controls from, so the lookup finds each
    // one.
    if (c.colours == role) form_.Find(c.control.name)->SetColours(fg, bg);
  }
}

// --- Prompter ---

Answer MainWindow::MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                              Icon icon) {
  return app_.MessageBox(text, title, buttons, icon);
}

std::string MainWindow::InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& default_text) {
  return app_.InputBox(prompt, title, default_text);
}

void MainWindow::Bell() {
  app_.Bell();
}

void MainWindow::SetMessage(const std::string& text) {
  message_->SetText(text);
}

std::string MainWindow::Message() const {
  return message_->text();
}

void MainWindow::SetBusy(bool busy) {
  app_.SetPointer(busy ? forms::Pointer::kHourglass : forms::Pointer::kDefault);
}

void MainWindow::ProcessPendingEvents() {
  // Brings the screen up to date in the middle of long work, as after the search empties the file
  // list.
  app_.Refresh();
}

void MainWindow::DiskListChanged() {
  // The list comes first, then the panel, so that both show the database as it is after the
  // change.
  RefreshDiskList();
  RefreshStatusPanel();
}

// --- Shared by the commands ---

void MainWindow::SetChecked(const char* item, bool checked) {
  // A name that is not in the menu is passed over without an error; the redraw is asked for in
  // either case.
  if (forms::MenuItem* found = form_.menu_bar().FindItem(item)) found->checked = checked;
  app_.Invalidate();
}

void MainWindow::FocusDiskListIf(bool wanted) {
  if (wanted) disk_list_->SetFocus();
}

}  // namespace qb
