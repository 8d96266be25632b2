/*
 * Keeps one option button of a container selected and turns keys and mouse into clicks. Space, the
 * arrows, the access key and the mouse end in Choose, which goes through SetValue when the
 * selection has to move. SetValue clears the rest of the group before it fires the click, so a
 * handler sees only the new button selected.
 */
#include "platform/forms/option_button.h"

#include "platform/forms/form.h"

namespace qb::forms {
namespace {

std::vector<OptionButton*> GroupOf(const OptionButton& button) {
  std::vector<OptionButton*> group;
  for (Control* c : button.form().TabOrder(false)) {
    auto* option = dynamic_cast<OptionButton*>(c);
    if (option != nullptr && option->container() == button.container()) group.push_back(option);
  }
  return group;
}

}  // namespace

void OptionButton::SetValue(bool value) {
  if (value == value_) return;
  value_ = value;
  Refresh();
  if (!value) return;
  for (const auto& c : form().controls()) {
    auto* other = dynamic_cast<OptionButton*>(c.get());
    if (other != nullptr && other != this && other->container() == container()) {
      // Written straight to the field: SetValue on the others would do needless work for each.
      // Clearing a button fires no click.
      other->value_ = false;
    }
  }
  FireClick();
}

void OptionButton::Choose() {
  if (value_) {
    // Choosing the selected button again still clicks, which SetValue would skip as no change.
    FireClick();
  } else {
    SetValue(true);
  }
}

void OptionButton::Paint(Painter& painter) {
  const Rect r = ScreenRect();
  const uint8_t fg = TextColour();
  const uint8_t bg = back_colour();
  painter.Fill(r, ' ', fg, bg);
  painter.Put(r.row, r.col, '(', fg, bg);
  painter.Put(r.row, r.col + 1, value_ ? glyph::kBullet : ' ', fg, bg);
  painter.Put(r.row, r.col + 2, ')', fg, bg);
  const bool focus = ShowsFocus();
  // The focus shows as inverted colours on the caption.
  painter.CaptionLine(r.row, r.col + 4, std::max(0, r.width - 4), ParseCaption(caption()),
                      Align::kLeft, focus ? bg : fg, focus ? fg : bg, AccessColour());
}

bool OptionButton::HandleKeyDown(const term::KeyEvent& key) {
  int step = 0;
  if (key.key_code == term::key::kDown || key.key_code == term::key::kRight) step = 1;
  if (key.key_code == term::key::kUp || key.key_code == term::key::kLeft) step = -1;
  if (step == 0) return false;
  std::vector<OptionButton*> group = GroupOf(*this);
  const int n = static_cast<int>(group.size());
  for (int i = 0; i < n; ++i) {
    if (group[i] == this) {
      // Adding n keeps the index from going negative, so the group wraps: in a group of 3, Up from
      // 0 gives (0 - 1 + 3) % 3 = 2.
      OptionButton* next = group[(i + step + n) % n];
      next->SetFocus();
      next->Choose();
      break;
    }
  }
  return true;
}

bool OptionButton::HandleKeyPress(uint8_t ch) {
  if (ch != term::key::kSpace) return false;
  Choose();
  return true;
}

void OptionButton::HandleMouseRelease(const MouseArgs& args, bool inside, bool double_click) {
  if (!inside) return;
  // Without a double-click handler the second release counts as another choice.
  if (double_click && on_dbl_click) {
    FireDblClick();
  } else {
    Choose();
  }
}

void OptionButton::HandleAccessKey() {
  SetFocus();
  Choose();
}

}  // namespace qb::forms
