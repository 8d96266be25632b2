// A label: text that never takes the focus. Its caption may carry an access key, which moves
// the focus to the next control in tab order; it is word-wrapped over its height. Labels get
// mouse events and clicks, so one can serve as a mouse-only button.
#pragma once

#include "platform/forms/control.h"

namespace qb::forms {

class Label : public Control {
 public:
  Label(Form& form, std::string name, int index = -1)
      : Control(form, ControlKind::kLabel, std::move(name), index) {}

  Align alignment() const { return alignment_; }
  void SetAlignment(Align alignment);
  // A single-line box round the text (the text then sits inside it).
  bool border() const { return border_; }
  void SetBorder(bool border);

  void Paint(Painter& painter) override;
  bool TakesFocus() const override { return false; }
  void HandleAccessKey() override;

 private:
  Align alignment_ = Align::kLeft;
  bool border_ = false;
};

}  // namespace qb::forms
