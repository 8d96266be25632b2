// Forms laid out from a table, one row per control as a form design lists them: name, kind,
// place, tab index, caption (or text), colours, container, array index and style flags. Also
// the handler of a whole control array, called with the element's index.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "platform/forms/control.h"

namespace qb::forms {

class Form;

namespace style {
inline constexpr unsigned kMultiLine = 1 << 0;  // text box of several lines
inline constexpr unsigned kScrollBar = 1 << 1;  // text box with a vertical scroll bar
inline constexpr unsigned kLocked = 1 << 2;     // read-only text box
inline constexpr unsigned kSorted = 1 << 3;     // sorted list box
inline constexpr unsigned kBorder = 1 << 4;     // border on (labels, picture boxes, ...)
inline constexpr unsigned kNoBorder = 1 << 5;   // border off (text and list boxes)
inline constexpr unsigned kDefault = 1 << 6;    // the form's default button (Enter)
inline constexpr unsigned kCancel = 1 << 7;     // the form's cancel button (Esc)
inline constexpr unsigned kSelected = 1 << 8;   // option button selected
inline constexpr unsigned kNoTabStop = 1 << 9;  // skipped by Tab
inline constexpr unsigned kCentered = 1 << 10;  // label text centred
inline constexpr unsigned kHidden = 1 << 11;    // not visible at first
}  // namespace style

struct ControlSpec {
  std::string_view name;
  ControlKind kind = ControlKind::kLabel;
  int row = 0;
  int col = 0;
  int height = 1;
  int width = 1;
  int tab_index = -1;          // -1: after the controls added so far
  std::string_view caption{};  // caption, or a text box's text
  int fg = -1;                 // -1: the form's colours
  int bg = -1;
  std::string_view container{};  // a frame or picture box added before
  int index = -1;                // element of a control array
  unsigned style = 0;
};

// Adds one control, or every control of a table in order. Throws std::logic_error for a
// container that is not there.
Control& AddControl(Form& form, const ControlSpec& entry);
void AddControls(Form& form, std::span<const ControlSpec> table);

// Sets `event` (for example &Control::on_click) of every element of the control array `name`
// to call `handler` with the element's index.
void SetArrayHandler(Form& form, std::string_view name, Handler Control::*event,
                     std::function<void(int)> handler);

}  // namespace qb::forms
