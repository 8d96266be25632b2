/*
 * Holds the state that controls share and works out what follows from it. Setters store a value
 * and mark the application dirty; nothing is drawn until the loop repaints. Place, visibility and
 * usability depend on the chain of containers, so they are computed on request, not stored. The
 * focus belongs to the form, which is asked for it each time.
 */
#include "platform/forms/control.h"

#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace qb::forms {
namespace {

// Keeps the low four bits, so 16 becomes 0 and -1 becomes 15, and the result is always a colour
// from 0 to 15.
uint8_t Colour(int value) {
  return static_cast<uint8_t>(value & 15);
}

}  // namespace

Control::Control(Form& form, ControlKind kind, std::string name, int index)
    : form_(&form), kind_(kind), name_(std::move(name)), index_(index) {}

void Control::SetContainer(Control* container) {
  if (container != nullptr && (!container->IsContainer() || &container->form() != form_)) {
    throw std::logic_error("not a container of this form: " + container->name());
  }
  container_ = container;
  Refresh();
}

void Control::Move(int row, int col, int height, int width) {
  row_ = row;
  col_ = col;
  height_ = std::max(0, height);
  width_ = std::max(0, width);
  Resized();
  Refresh();
}

Rect Control::ScreenRect() const {
  // row_ and col_ count from the inside of the container, so moving a container carries its
  // controls along without changing them.
  const Rect origin = container_ ? container_->InsideRect() : form_->ClientRect();
  return {origin.row + row_, origin.col + col_, height_, width_};
}

void Control::SetForeColour(int colour) {
  fg_ = Colour(colour);
  Refresh();
}

void Control::SetBackColour(int colour) {
  bg_ = Colour(colour);
  Refresh();
}

void Control::SetColours(int fore, int back) {
  SetForeColour(fore);
  SetBackColour(back);
}

void Control::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Refresh();
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  // Asks the focused control, not this one: hiding a container also takes the focus from a control
  // inside it. SetEnabled does the same.
  if (!visible && form_->focused() != nullptr && !form_->focused()->CanFocus()) {
    form_->FocusNext();
  }
  Refresh();
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled && form_->focused() != nullptr && !form_->focused()->CanFocus()) {
    form_->FocusNext();
  }
  Refresh();
}

bool Control::Shown() const {
  for (const Control* c = this; c != nullptr; c = c->container_) {
    if (!c->visible_) return false;
  }
  return true;
}

bool Control::Usable() const {
  for (const Control* c = this; c != nullptr; c = c->container_) {
    if (!c->enabled_) return false;
  }
  return true;
}

bool Control::CanFocus() const {
  if (!TakesFocus()) return false;
  for (const Control* c = this; c != nullptr; c = c->container_) {
    if (!c->visible_ || !c->enabled_) return false;
  }
  return true;
}

bool Control::HasFocus() const {
  return form_->focused() == this;
}

void Control::SetFocus() {
  form_->SetFocus(this);
}

void Control::Refresh() const {
  form_->app().Invalidate();
}

Application& Control::app() const {
  return form_->app();
}

bool Control::ShowsFocus() const {
  return HasFocus() && form_->is_active();
}

uint8_t Control::AccessColour() const {
  const DesktopColours& desktop = app().desktop_colours();
  for (DesktopEntry entry : {DesktopEntry::kControlAccessKey, DesktopEntry::kIcon}) {
    const uint8_t c = desktop[entry];
    if (c != fg_ && c != bg_) return c;
  }
  // Flipping bit 3 turns 7 into 15 and 12 into 4, so the letter still differs from the rest of the
  // caption.
  return fg_ ^ 8;  // the other intensity of the text colour
}

uint8_t Control::TextColour() const {
  if (enabled_) return fg_;
  const uint8_t grey = app().desktop_colours()[DesktopEntry::kDisabledText];
  // Disabled text in the background's own colour would vanish, so the other intensity of the text
  // colour replaces it.
  return grey == bg_ ? static_cast<uint8_t>(fg_ ^ 8) : grey;
}

void Control::HandleMouseRelease(const MouseArgs& args, bool inside, bool double_click) {
  if (!inside) return;
  // Without a double-click handler a quick second click is a click, so a label used as a
  // button answers every press.
  if (double_click && on_dbl_click) {
    FireDblClick();
  } else {
    FireClick();
  }
}

void Control::HandleAccessKey() {
  SetFocus();
}

}  // namespace qb::forms
