// A frame: a box with an optional caption in its top edge that groups controls. Controls
// inside are placed relative to its inside (one cell in from the edge). Its access key moves
// the focus to the next control in tab order.
#pragma once

#include "platform/forms/control.h"

namespace qb::forms {

class Frame : public Control {
 public:
  Frame(Form& form, std::string name, int index = -1)
      : Control(form, ControlKind::kFrame, std::move(name), index) {}

  void Paint(Painter& painter) override;
  bool TakesFocus() const override { return false; }
  bool IsContainer() const override { return true; }
  Rect InsideRect() const override { return ScreenRect().Inset(1); }
  void HandleAccessKey() override;
};

}  // namespace qb::forms
