// A drive list box. On Linux a "drive" is a named starting point on the host: by default the
// filesystem root "/" and the home directory "~"; a program may set its own list. Each drive
// remembers the directory last noted on it, as DOS keeps a current directory per drive.
// One row high it shows the selected drive with an arrow and drops its list down on Enter,
// Space or a click; Up and Down change the drive at once. Changing the drive notifies.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace qb::forms {

struct DriveEntry {
  std::string label;  // shown, and what drive() returns ("/", "~")
  std::string root;   // the directory it stands for
};

class DriveListBox : public Control {
 public:
  DriveListBox(Form& form, std::string name, int index = -1);

  void SetDrives(std::vector<DriveEntry> drives);
  const std::vector<DriveEntry>& drives() const { return drives_; }

  // The selected drive's label.
  std::string drive() const;
  // Selects the drive with that label, or, given a path, the drive that holds it (the
  // longest root that is a prefix) and notes the path as its directory. Fires on_change when
  // the drive changes; unknown labels are ignored.
  void SetDrive(const std::string& label_or_path);
  // The directory last noted on the selected drive, else its root.
  std::string DriveDirectory() const;
  // Remembers `directory` as the current directory of the drive that holds it.
  void NoteDirectory(const std::string& directory);

  void Paint(Painter& painter) override;
  bool HandleKeyDown(const term::KeyEvent& key) override;
  bool HandleKeyPress(uint8_t ch) override;
  void HandleMouseRelease(const MouseArgs& args, bool inside, bool double_click) override;

 private:
  int DriveHolding(const std::string& path) const;
  void Select(int index);
  void DropDown();
  std::vector<DriveEntry> drives_;
  std::vector<std::string> current_;  // per drive
  int selected_ = 0;
};

}  // namespace qb::forms
