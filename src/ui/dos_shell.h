// The DOS shell of the File menu on Linux: the user's shell ($SHELL, else /bin/sh) run as a
// child on the terminal, waited for until the user leaves it with exit.
#pragma once

#include <string>

namespace qb {

// $SHELL when it is set and not empty, else /bin/sh.
std::string ShellPath();

// Runs `shell` interactively and waits for it; false when it could not be started. The caller
// hands the terminal over first (Application::RunOutside).
bool RunShell(const std::string& shell);

}  // namespace qb
