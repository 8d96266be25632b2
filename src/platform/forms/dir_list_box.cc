/*
 * Shows the chain of directories from the root to the open one, followed by its subdirectories,
 * and lets the user walk the tree. Fill rebuilds the lines and paths_ together, so a line's index
 * also finds its full path. SetPath wraps Fill with the change notification, and the key and mouse
 * handlers reach it through OpenHighlighted, which turns an IoError into a callback or a message
 * box.
 */
#include "platform/forms/dir_list_box.h"

#include <algorithm>

#include "base/cp437.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/host_paths.h"
#include "platform/host/io_error.h"

namespace qb::forms {
namespace {

// Deeper levels stop moving right: depths 8 and 12 both get eight spaces.
constexpr int kMaxIndent = 8;

std::string Indent(int depth) {
  return std::string(std::min(depth, kMaxIndent), ' ');
}

}  // namespace

DirListBox::DirListBox(Form& form, std::string name, int index)
    : ListBox(form, ControlKind::kDirListBox, std::move(name), index) {
  try {
    Fill(NormalizeDirectory("."));
  } catch (const IoError&) {
    Fill("/");
  }
}

// For "/usr/lib" the lines are "/", " usr" and "  lib", open_line_ is 2, and subdirectories are
// indented by three spaces.
void DirListBox::Fill(const std::string& directory) {
  const DirEntries entries = ReadDirectory(directory);  // throws before anything changes
  path_ = directory;
  paths_.clear();
  Clear();
  // The root, then each directory on the way down.
  std::vector<std::string> parts;
  // Starting at 1 skips the leading slash; for "/" itself the loop does not run and the root line
  // stands alone.
  for (size_t start = 1; start < directory.size();) {
    size_t end = directory.find('/', start);
    if (end == std::string::npos) end = directory.size();
    parts.push_back(directory.substr(start, end - start));
    start = end + 1;
  }
  AddItem("/");
  paths_.push_back("/");
  std::string at = "/";
  for (size_t i = 0; i < parts.size(); ++i) {
    at = JoinPath(at, parts[i]);
    AddItem(Indent(static_cast<int>(i) + 1) + Utf8ToCp437(parts[i]));
    paths_.push_back(at);
  }
  open_line_ = static_cast<int>(paths_.size()) - 1;
  const std::string child_indent = Indent(static_cast<int>(parts.size()) + 1);
  for (const std::string& sub : entries.directories) {
    // Stopping before the push keeps paths_ free of an entry for a line that was not added.
    if (!AddItem(child_indent + Utf8ToCp437(sub))) break;
    paths_.push_back(JoinPath(directory, sub));
  }
  Select(open_line_);
}

// The comparison has to come before Fill, which overwrites path_. Opening the same directory again
// rereads it without firing on_change.
void DirListBox::SetPath(const std::string& directory) {
  const std::string normal = NormalizeDirectory(directory, path_);
  const bool changed = normal != path_;
  Fill(normal);
  if (changed) FireChange();
}

std::string DirListBox::ListPath(int index) const {
  return index >= 0 && index < static_cast<int>(paths_.size()) ? paths_[index] : std::string();
}

std::string DirListBox::highlighted_path() const {
  return list_index() >= 0 ? ListPath(list_index()) : path_;
}

void DirListBox::OpenHighlighted() {
  try {
    SetPath(highlighted_path());
  } catch (const IoError& e) {
    if (on_open_failure) {
      on_open_failure(e.what());
      return;
    }
    app().Bell();
    app().MessageBox(e.what(), form().caption(), Buttons::kOk, Icon::kExclamation);
  }
}

bool DirListBox::HandleKeyPress(uint8_t ch) {
  if (ch == term::key::kEnter || ch == term::key::kSpace) {
    OpenHighlighted();
    return true;
  }
  return ListBox::HandleKeyPress(ch);
}

void DirListBox::HandleMouseRelease(const MouseArgs& args, bool inside, bool double_click) {
  // Quick presses on the scroll bar only scroll.
  const bool on_line = press_on_line();
  // The base class handles the release while the pressed line is still in the list, since
  // OpenHighlighted may replace the lines.
  ListBox::HandleMouseRelease(args, inside, double_click);
  if (double_click && inside && on_line) OpenHighlighted();
}

}  // namespace qb::forms
