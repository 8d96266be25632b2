/*
 * Offers a short list of named roots and keeps a current directory for each. drives_ and current_
 * run in parallel and selected_ indexes both, so SetDrives resets the three together. Paths are
 * assigned to a drive by DriveHolding, while keys, the drop-down list and SetDrive change the
 * selection through Select, which fires on_change when the index differs.
 */
#include "platform/forms/drive_list_box.h"

#include <cstdlib>
#include <filesystem>

#include "base/cp437.h"
#include "platform/forms/application.h"
#include "platform/forms/host_paths.h"
#include "platform/forms/popup_list.h"

namespace qb::forms {

// SetDrives must come first because it resets the noted directories and the selection. With HOME
// "/home/u" and current directory "/home/u/src", "~" is selected and remembers "/home/u/src".
// Setting selected_ directly fires no on_change.
DriveListBox::DriveListBox(Form& form, std::string name, int index)
    : Control(form, ControlKind::kDriveListBox, std::move(name), index) {
  std::vector<DriveEntry> drives = {{"/", "/"}};
  const char* home = std::getenv("HOME");
  std::error_code ec;
  // HOME counts only as an absolute path to an existing directory; passing `ec` keeps a failed
  // check from throwing.
  if (home != nullptr && *home == '/' && std::filesystem::is_directory(home, ec)) {
    const std::string root = NormalizeDirectory(home);
    if (root != "/") drives.push_back({"~", root});
  }
  SetDrives(std::move(drives));
  NoteDirectory(NormalizeDirectory("."));
  selected_ = DriveHolding(NormalizeDirectory("."));
}

// Directories noted on the old drives are dropped, and the selection returns to the first drive
// without firing on_change.
void DriveListBox::SetDrives(std::vector<DriveEntry> drives) {
  drives_ = std::move(drives);
  current_.clear();
  for (const DriveEntry& d : drives_) current_.push_back(d.root);
  selected_ = 0;
  Refresh();
}

std::string DriveListBox::drive() const {
  return selected_ < static_cast<int>(drives_.size()) ? drives_[selected_].label : std::string();
}

// Returns -1 when no root holds the path. Among equally long roots the first one wins.
int DriveListBox::DriveHolding(const std::string& path) const {
  int best = -1;
  size_t best_len = 0;
  for (size_t i = 0; i < drives_.size(); ++i) {
    const std::string& root = drives_[i].root;
    // The slash test stops "/home/u" from claiming "/home/user". The root "/" needs its own case
    // because the character after it in "/home" is "h", not a slash.
    const bool holds = root == "/" || path == root ||
                       (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                        path[root.size()] == '/');
    if (holds && (best < 0 || root.size() > best_len)) {
      best = static_cast<int>(i);
      best_len = root.size();
    }
  }
  return best;
}

void DriveListBox::NoteDirectory(const std::string& directory) {
  const int i = DriveHolding(directory);
  if (i >= 0) current_[i] = directory;
}

// Out-of-range indexes are ignored, which stops Up and Down at the ends of the list and absorbs a
// -1 from DriveHolding.
void DriveListBox::Select(int index) {
  if (index < 0 || index >= static_cast<int>(drives_.size())) return;
  const bool changed = index != selected_;
  selected_ = index;
  Refresh();
  if (changed) FireChange();
}

void DriveListBox::SetDrive(const std::string& label_or_path) {
  for (size_t i = 0; i < drives_.size(); ++i) {
    if (drives_[i].label == label_or_path) {
      Select(static_cast<int>(i));
      return;
    }
  }
  if (label_or_path.empty() || label_or_path[0] != '/') return;
  const std::string path = NormalizeDirectory(label_or_path);
  // Noted before selecting, so an on_change handler that calls DriveDirectory already gets the new
  // path.
  NoteDirectory(path);
  Select(DriveHolding(path));
}

std::string DriveListBox::DriveDirectory() const {
  return selected_ < static_cast<int>(current_.size()) ? current_[selected_] : std::string("/");
}

void DriveListBox::DropDown() {
  std::vector<std::string> lines;
  for (const DriveEntry& d : drives_) lines.push_back(d.label);
  const Rect r = ScreenRect();
  // The list opens on the row below the control and is at least 8 cells wide, even when the
  // control is narrower.
  PopupList popup(app(), lines, selected_, r.row + 1, r.col, std::max(r.width, 8), fore_colour(),
                  back_colour());
  const int chosen = popup.Run();
  if (chosen >= 0) Select(chosen);
}

bool DriveListBox::HandleKeyDown(const term::KeyEvent& key) {
  // Tested before plain Down, whose check ignores the shift state and would otherwise take
  // Alt+Down as well.
  if (key.key_code == term::key::kDown && (key.shift & term::kAlt) != 0) {
    DropDown();
    return true;
  }
  if (key.key_code == term::key::kUp) {
    Select(selected_ - 1);
    return true;
  }
  if (key.key_code == term::key::kDown) {
    Select(selected_ + 1);
    return true;
  }
  return false;
}

bool DriveListBox::HandleKeyPress(uint8_t ch) {
  if (ch != term::key::kEnter && ch != term::key::kSpace) return false;
  DropDown();
  return true;
}

void DriveListBox::HandleMouseRelease(const MouseArgs& args, bool inside, bool double_click) {
  if (!inside) return;
  FireClick();
  DropDown();
}

void DriveListBox::Paint(Painter& painter) {
  const Rect r = ScreenRect();
  const bool focus = ShowsFocus();
  // Focus is shown by swapping the text and back colours.
  const uint8_t fg = focus ? back_colour() : TextColour();
  const uint8_t bg = focus ? TextColour() : back_colour();
  painter.Fill({r.row, r.col, 1, r.width}, ' ', fg, bg);
  // One cell less than the width, leaving the last column for the arrow.
  painter.Text(r.row, r.col, Utf8ToCp437(drive()), fg, bg, std::max(0, r.width - 1));
  painter.Put(r.row, r.right() - 1, glyph::kArrowDown, fg, bg);
}

}  // namespace qb::forms
