// The full-screen program: start-up (desktop colours, configuration, the configured database)
// and the main window's event loop on the real terminal, until the window is closed.
#pragma once

namespace qb::forms {
class DesktopColours;
}  // namespace qb::forms

namespace qb {

// The desktop colour table as start-up sets it: menus, the selected item, title bars.
void SetStartUpDesktopColours(forms::DesktopColours& colours);

// Runs the program; returns the process exit status (1 when the terminal cannot be used).
int RunProgram();

}  // namespace qb
