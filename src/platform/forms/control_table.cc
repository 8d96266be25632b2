/*
 * Builds a form's controls from rows of a layout table. AddControls passes the rows in order to
 * AddControl, which finds the container by name, has Create construct the class for the row's
 * kind, and then lets ApplyStyle turn the style flags into setter calls. The lookup sees what the
 * form already holds, so a container's row has to come before the rows placed inside it.
 * SetArrayHandler is for afterwards: it binds one handler to the elements that exist when it is
 * called.
 */
#include "platform/forms/control_table.h"

#include "platform/forms/command_button.h"
#include "platform/forms/dir_list_box.h"
#include "platform/forms/drive_list_box.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/option_button.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/text_box.h"

namespace qb::forms {
namespace {

// The switch has no default case, so a compiler can warn when a new ControlKind lacks one; a value
// outside the enum falls through to the throw.
Control& Create(Form& form, ControlKind kind, const Placement& p) {
  switch (kind) {
    case ControlKind::kLabel:
      return form.Add<Label>(p);
    case ControlKind::kTextBox:
      return form.Add<TextBox>(p);
    case ControlKind::kCommandButton:
      return form.Add<CommandButton>(p);
    case ControlKind::kOptionButton:
      return form.Add<OptionButton>(p);
    case ControlKind::kFrame:
      return form.Add<Frame>(p);
    case ControlKind::kPictureBox:
      return form.Add<PictureBox>(p);
    case ControlKind::kListBox:
      return form.Add<ListBox>(p);
    case ControlKind::kDriveListBox:
      return form.Add<DriveListBox>(p);
    case ControlKind::kDirListBox:
      return form.Add<DirListBox>(p);
    case ControlKind::kFileListBox:
      return form.Add<FileListBox>(p);
  }
  throw std::logic_error("unknown control kind");
}

// Flags that do not fit the control's class are ignored. Directory and file list boxes derive from
// ListBox and take that branch, while a drive list box gets just the two general flags. Where both
// border flags are given to a text or list box, kNoBorder is tested last and wins.
void ApplyStyle(Form& form, Control& c, unsigned s) {
  if (s & style::kNoTabStop) c.SetTabStop(false);
  if (s & style::kHidden) c.SetVisible(false);
  if (auto* text = dynamic_cast<TextBox*>(&c)) {
    if (s & style::kMultiLine) text->SetMultiLine(true);
    if (s & style::kScrollBar) text->SetScrollBar(true);
    if (s & style::kLocked) text->SetLocked(true);
    if (s & style::kBorder) text->SetBorder(true);
    if (s & style::kNoBorder) text->SetBorder(false);
  } else if (auto* list = dynamic_cast<ListBox*>(&c)) {
    if (s & style::kSorted) list->SetSorted(true);
    if (s & style::kBorder) list->SetBorder(true);
    if (s & style::kNoBorder) list->SetBorder(false);
  } else if (auto* label = dynamic_cast<Label*>(&c)) {
    if (s & style::kBorder) label->SetBorder(true);
    if (s & style::kCentered) label->SetAlignment(Align::kCenter);
  } else if (auto* button = dynamic_cast<CommandButton*>(&c)) {
    if (s & style::kDefault) form.SetDefaultButton(button);
    if (s & style::kCancel) form.SetCancelButton(button);
  } else if (auto* option = dynamic_cast<OptionButton*>(&c)) {
    if (s & style::kSelected) option->SetValue(true);
  } else if (auto* picture = dynamic_cast<PictureBox*>(&c)) {
    if (s & style::kBorder) picture->SetBorder(true);
  }
}

}  // namespace

Control& AddControl(Form& form, const ControlSpec& entry) {
  Control* container = nullptr;
  if (!entry.container.empty()) {
    container = form.Find(entry.container);
    // Checked before Create runs, so a bad container name adds no control for this row; rows
    // handled earlier stay on the form.
    if (container == nullptr || !container->IsContainer()) {
      throw std::logic_error("no container " + std::string(entry.container) + " for " +
                             std::string(entry.name));
    }
  }
  Control& c = Create(form, entry.kind,
                      {.name = std::string(entry.name),
                       .row = entry.row,
                       .col = entry.col,
                       .height = entry.height,
                       .width = entry.width,
                       .tab_index = entry.tab_index,
                       .caption = std::string(entry.caption),
                       .fg = entry.fg,
                       .bg = entry.bg,
                       .container = container,
                       .index = entry.index});
  ApplyStyle(form, c, entry.style);
  return c;
}

void AddControls(Form& form, std::span<const ControlSpec> table) {
  for (const ControlSpec& entry : table) AddControl(form, entry);
}

// Each element gets its own copy of `handler` along with its index, so state captured by value is
// not shared between elements. Elements added later need another call.
void SetArrayHandler(Form& form, std::string_view name, Handler Control::*event,
                     std::function<void(int)> handler) {
  for (Control* c : form.Elements(name)) {
    const int index = c->index();
    c->*event = [handler, index] { handler(index); };
  }
}

}  // namespace qb::forms
