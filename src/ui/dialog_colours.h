// The dialogs the main window opens (file open, create a database, restore) take on the colours
// of its message box, so that they read as part of it whatever the configuration sets.
#pragma once

#include "platform/forms/form.h"
#include "session/settings.h"

namespace qb {

// The dialog and every control on it in `message_colours` as the screen can show them; the
// command buttons keep their designed black text on that background. Called once the
// dialog's controls are added.
void ColourAsMessageBox(forms::Form& dialog, ColourPair message_colours);

}  // namespace qb
