/*
 * Gives a dialog and its controls one pair of colours, each passed through ShownColour first,
 * while command buttons take foreground 0 on the same background.
 */
#include "ui/dialog_colours.h"

namespace qb {
namespace {

constexpr int kButtonFore = 0;

}  // namespace

void ColourAsMessageBox(forms::Form& dialog, ColourPair message_colours) {
  const int fg = ShownColour(message_colours.fg), bg = ShownColour(message_colours.bg);
  dialog.SetColours(fg, bg);
  for (const auto& control : dialog.controls()) {
    const bool button = control->kind() == forms::ControlKind::kCommandButton;
    control->SetColours(button ? kButtonFore : fg, bg);
  }
}

}  // namespace qb
