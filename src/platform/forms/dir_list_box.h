// A directory list box: the open directory with the directories above it, one indented line
// each from the root down, then its subdirectories. Moving through the lines highlights them
// (each move is a click); Enter, Space or a double-click opens the highlighted directory,
// which changes the path and notifies on_change.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/list_box.h"

namespace qb::forms {

class DirListBox : public ListBox {
 public:
  // Starts at the current directory.
  DirListBox(Form& form, std::string name, int index = -1);

  // A directory the user opened (Enter, Space, double-click) could not be read: called with
  // the failure's description, the list staying where it was. Unset: the bell and a message
  // box titled with the form's caption.
  std::function<void(const std::string& description)> on_open_failure;

  const std::string& path() const { return path_; }
  // Opens `directory` (relative paths from the open one); fires on_change when it changes.
  // Throws IoError when it cannot be read, and then changes nothing.
  void SetPath(const std::string& directory);
  // The full path of line `index`, and of the highlighted line (the path when none is).
  std::string ListPath(int index) const;
  std::string highlighted_path() const;

  bool HandleKeyPress(uint8_t ch) override;
  void HandleMouseRelease(const MouseArgs& args, bool inside, bool double_click) override;

 private:
  void Fill(const std::string& directory);
  // Opens the highlighted line; a failure goes to on_open_failure.
  void OpenHighlighted();
  std::string path_;
  std::vector<std::string> paths_;  // one per line
  int open_line_ = 0;               // the line of the open directory
};

}  // namespace qb::forms
