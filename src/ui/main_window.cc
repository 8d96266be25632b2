#include "ui/main_window.h"

#include "ui/restore_form.h"
#include "platform/forms/command_button.h"
#include "platform/forms/frame.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menu_bar.h"
#include "platform/forms/text_box.h"
#include "ui/about_form.h"

namespace qb {
namespace {

using forms::CommandButton;
using forms::Control;
using forms::Frame;
using forms::Label;
using forms::ListBox;
using forms::TextBox;

bool IsTab(const forms::KeyDownArgs& key) {
  return key.key_code == term::key::kTab && key.shift == 0;
}

constexpr char kTitle[] = "Quillbox for DOS Version " QB_VERSION_TEXT;

ColourSource SourceOf(ColourRole role) {
  switch (role) {
    case ColourRole::kMainWindow:
      return ColourSource::kMainWindow;
    case ColourRole::kMessage:
      return ColourSource::kMessage;
    case ColourRole::kDiskList:
      return ColourSource::kDiskList;
    case ColourRole::kFileList:
      return ColourSource::kFileList;
    case ColourRole::kStatusFrame:
      return ColourSource::kStatusFrame;
    case ColourRole::kCommentWindow:
      return ColourSource::kCommentWindow;
  }
  return ColourSource::kDesigned;
}

}  // namespace

MainWindow::MainWindow(forms::Application& app, Session& session)
    : app_(app), session_(session), form_(app, "mainmenu", kTitle) {
  form_.SetColours(0, 8);  // designed: black on grey
  Build();
  BuildMenus();
  WireControls();
  about_ = std::make_unique<AboutForm>(app_);
}

MainWindow::~MainWindow() = default;

// --- Building ---

void MainWindow::Build() {
  Frame* frame = nullptr;
  for (const ControlDesign& d : MainWindowControls()) {
    const forms::Placement placement{
        .name = d.name,
        .row = d.row,
        .col = d.col,
        .height = d.height,
        .width = d.width,
        .tab_index = d.tab_index,
        .caption = d.caption,
        .fg = d.fore,
        .bg = d.back,
        .container = (d.flags & kInStatusFrame) != 0 ? frame : nullptr};
    switch (d.type) {
      case ControlType::kLabel:
        form_.Add<Label>(placement);
        break;
      case ControlType::kListBox:
        form_.Add<ListBox>(placement);
        break;
      case ControlType::kTextBox: {
        TextBox& box = form_.Add<TextBox>(placement);
        if ((d.flags & kMultiLine) != 0) {
          box.SetMultiLine(true);
          box.SetScrollBar(true);
        }
        break;
      }
      case ControlType::kFrame:
        frame = &form_.Add<Frame>(placement);
        break;
      case ControlType::kButton:
        form_.Add<CommandButton>(placement);
        break;
    }
  }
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

  // The user reads these; the program writes them.
  for (TextBox* box : {message_, date_time_, directory_, size_panel_, used_panel_}) {
    box->SetLocked(true);
  }
  comment_->SetMaxLength(kMaxCommentLength);
  drive_button_->SetBorder(true);
  drive_button_->SetAlignment(forms::Align::kCenter);
  db_button_->SetEnabled(Available(Command::kOpenDatabase));
  free_button_->SetEnabled(Available(Command::kCompressDatabase));
  max_button_->SetEnabled(Available(Command::kExpandDatabase));
}

void MainWindow::BuildMenus() {
  forms::MenuBar& bar = form_.menu_bar();
  for (const MenuDesign& m : MainWindowMenus()) {
    forms::Handler on_click;
    if (m.has_command) {
      const Command command = m.command;
      on_click = [this, command] { Execute(command); };
    } else if (m.clears_message) {
      on_click = [this] { SetMessage(""); };
    }
    forms::Menu& menu = bar.AddMenu(m.name, m.caption, std::move(on_click));
    menu.enabled = !m.has_command || Available(m.command);
  }
  for (const MenuItemDesign& i : MainWindowMenuItems()) {
    forms::Menu& menu = *bar.FindMenu(i.menu);
    if (i.caption == nullptr) {
      menu.AddSeparator(i.name);
      continue;
    }
    const Command command = i.command;
    const forms::Shortcut shortcut =
        command == Command::kHelp ? forms::Shortcut{term::key::kF1, 0} : forms::Shortcut{};
    forms::MenuItem& item = menu.AddItem(
        i.name, i.caption, [this, command] { Execute(command); }, shortcut);
    item.enabled = Available(command);
  }
}

void MainWindow::WireControls() {
  form_.on_load = [this] { OnLoad(); };
  form_.on_paint = [this] { RefreshStatusPanel(); };

  db_button_->on_click = [this] { Execute(Command::kOpenDatabase); };
  free_button_->on_click = [this] { Execute(Command::kCompressDatabase); };
  max_button_->on_click = [this] { Execute(Command::kExpandDatabase); };
  zip_button_->on_click = [this] { FlipArchiveSwitch(); };
  edit_button_->on_click = [this] { FlipCommentEditing(); };
  drive_button_->on_mouse_down = [this](const forms::MouseArgs& a) { DriveButtonDown(a.button); };
  drive_button_->on_click = [this] { DriveButtonClick(); };
  // Released elsewhere: no click, and the button is no longer held.
  drive_button_->on_mouse_up = [this](const forms::MouseArgs&) { drive_button_->SetBackColour(7); };

  disk_list_->on_click = [this] { OpenDisk(); };
  disk_list_->on_dbl_click = [this] { OpenDisk(); };
  file_list_->on_click = [this] { ShowFile(); };
  file_list_->on_dbl_click = [this] { ShowFile(); };
  for (const KeyList list : {KeyList::kDiskList, KeyList::kFileList}) {
    ListBox* box = list == KeyList::kDiskList ? disk_list_ : file_list_;
    box->on_key_down = [this, list](forms::KeyDownArgs& a) {
      if (list == KeyList::kFileList && IsTab(a) && !comment_->text().empty()) {
        a.key_code = 0;
        comment_->SetFocus();
        return;
      }
      if ((a.shift & term::kAlt) == 0) OnListKey(list, KeyNotification::kKeyDown, a.key_code);
    };
    box->on_key_press = [this, list](forms::KeyPressArgs& a) {
      int code = a.key_ascii;
      OnListKey(list, KeyNotification::kKeyPress, code);
      a.key_ascii = static_cast<uint8_t>(code);
    };
  }
  comment_->on_key_press = [this](forms::KeyPressArgs& a) { OnCommentKey(a.key_ascii); };
  message_->on_key_press = [](forms::KeyPressArgs& a) { a.key_ascii = 0; };

  // Focus rules.
  message_->on_got_focus = [this] {
    if (message_->text().empty()) db_button_->SetFocus();
  };
  date_time_->on_got_focus = [this] { file_list_->SetFocus(); };
  directory_->on_got_focus = [this] { file_list_->SetFocus(); };
  // Tab from the status panel's last button wraps round to the Disk List (and Tab from the
  // File List goes into a comment window that holds text, above). Only Tab does: a click or an
  // access key that takes the focus elsewhere takes it where the user asked.
  max_button_->on_key_down = [this](forms::KeyDownArgs& a) {
    if (!IsTab(a)) return;
    a.key_code = 0;
    disk_list_->SetFocus();
  };
  edit_button_->on_key_down = [this](forms::KeyDownArgs& a) {
    if (!IsTab(a) || max_button_->CanFocus()) return;
    a.key_code = 0;
    disk_list_->SetFocus();
  };
  comment_->on_got_focus = [this] { BeginCommentEdit(); };
  disk_list_->on_got_focus = [this] {
    if (!display_order_built_) {
      FillDiskList();
      display_order_built_ = true;
    }
  };
}

void MainWindow::OnLoad() {
  db_button_->SetBackColour(status_frame_->back_colour());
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
}

void MainWindow::ApplyColours(ColourRole role) {
  const ColourPair pair = session_.settings.colour(role);
  const int fg = ShownColour(pair.fg), bg = ShownColour(pair.bg);
  const ColourSource source = SourceOf(role);
  if (role == ColourRole::kMainWindow) form_.SetColours(fg, bg);
  for (const ControlDesign& d : MainWindowControls()) {
    if (d.colours == source) form_.Find(d.name)->SetColours(fg, bg);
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
  app_.Refresh();
}

void MainWindow::DiskListChanged() {
  RefreshDiskList();
  RefreshStatusPanel();
}

// --- Keys ---

void MainWindow::OnListKey(KeyList list, KeyNotification notification, int& code) {
  for (const ListKeyDesign& k : MainWindowListKeys()) {
    if (k.list != list || k.notification != notification || k.code != code) continue;
    code = 0;  // taken: no default meaning in the list
    Execute(k.command);
    return;
  }
}

void MainWindow::SetChecked(const char* item, bool checked) {
  if (forms::MenuItem* found = form_.menu_bar().FindItem(item)) found->checked = checked;
  app_.Invalidate();
}

void MainWindow::FocusDiskListIf(bool wanted) {
  if (wanted) disk_list_->SetFocus();
}

}  // namespace qb
