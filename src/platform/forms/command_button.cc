#include "platform/forms/command_button.h"

#include <algorithm>

#include "platform/forms/form.h"

namespace qb::forms {

void CommandButton::Paint(Painter& painter) {
  const Rect r = ScreenRect();
  const uint8_t fg = TextColour();
  const uint8_t bg = back_colour();
  const bool focus = ShowsFocus();
  // The default button looks pressed-ready while no other button has the focus.
  const Control* focused = form().focused();
  const bool is_default = form().default_button() == this && form().is_active() &&
                          (focused == nullptr || focused->kind() != ControlKind::kCommandButton);
  painter.Fill(r, ' ', fg, bg);
  Caption caption = ParseCaption(this->caption());
  if (r.height >= 3) {
    painter.Box(r, focus || is_default ? BoxStyle::kDouble : BoxStyle::kSingle, fg, bg);
    const Rect inside = r.Inset(1);
    const int row = inside.row + (inside.height - 1) / 2;
    painter.CaptionLine(row, inside.col, inside.width, caption, Align::kCenter, fg, bg,
                        AccessColour());
    if (focus) {
      // The focus inverts the caption: a brighter caption alone could look like the grey of a
      // disabled button. The button's own colour stays round it (a switch that is on).
      const int len = std::min(static_cast<int>(caption.text.size()), inside.width);
      const int at = inside.col + Painter::AlignOffset(len, inside.width, Align::kCenter);
      painter.CaptionLine(row, at, len, caption, Align::kLeft, bg, fg, AccessColour());
    }
    return;
  }
  const int len = static_cast<int>(caption.text.size());
  const bool brackets = r.width >= len + 4;
  if (brackets) {
    const uint8_t left = focus ? glyph::kPointRight : '<';
    const uint8_t right = focus ? glyph::kPointLeft : '>';
    painter.Put(r.row, r.col, left, fg, bg);
    painter.Put(r.row, r.right() - 1, right, fg, bg);
    painter.CaptionLine(r.row, r.col + 1, r.width - 2, caption, Align::kCenter, fg, bg,
                        AccessColour());
  } else {
    // No room for brackets: the focus shows as inverted colours.
    painter.CaptionLine(r.row, r.col, r.width, caption, Align::kCenter, focus ? bg : fg,
                        focus ? fg : bg, AccessColour());
  }
}

bool CommandButton::HandleKeyPress(uint8_t ch) {
  if (ch != term::key::kEnter && ch != term::key::kSpace) return false;
  FireClick();
  return true;
}

void CommandButton::HandleMouseRelease(const MouseArgs& args, bool inside, bool double_click) {
  if (inside) FireClick();
}

void CommandButton::HandleAccessKey() {
  SetFocus();
  FireClick();
}

}  // namespace qb::forms
