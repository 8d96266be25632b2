// An option button: one of a group (the option buttons of the same container) that is
// selected at a time. A click, Space or its access key selects it; the arrow keys move to the
// next one of the group and select it. Selecting fires on_click.
#pragma once

#include "platform/forms/control.h"

namespace qb::forms {

class OptionButton : public Control {
 public:
  OptionButton(Form& form, std::string name, int index = -1)
      : Control(form, ControlKind::kOptionButton, std::move(name), index) {}

  bool value() const { return value_; }
  // Selecting one clears the others of its group and fires on_click when it was not selected.
  void SetValue(bool value);

  void Paint(Painter& painter) override;
  bool HandleKeyDown(const term::KeyEvent& key) override;
  bool HandleKeyPress(uint8_t ch) override;
  void HandleMouseRelease(const MouseArgs& args, bool inside, bool double_click) override;
  void HandleAccessKey() override;

 private:
  // Selects and clicks, as the user does.
  void Choose();
  bool value_ = false;
};

}  // namespace qb::forms
