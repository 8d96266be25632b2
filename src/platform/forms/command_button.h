// A command button: Enter, Space, its access key or a mouse click (left or right button)
// clicks it; a quick second click is a click too. Three rows or more draw it as a box, double-lined
// while it has the focus or is the form's default button; one row draws it as "< Caption >".
#pragma once

#include "platform/forms/control.h"

namespace qb::forms {

class CommandButton : public Control {
 public:
  CommandButton(Form& form, std::string name, int index = -1)
      : Control(form, ControlKind::kCommandButton, std::move(name), index) {}

  void Paint(Painter& painter) override;
  bool HandleKeyPress(uint8_t ch) override;
  // Every press and release inside is a click, however quick: a button has no double click.
  void HandleMouseRelease(const MouseArgs& args, bool inside, bool double_click) override;
  void HandleAccessKey() override;
};

}  // namespace qb::forms
