// The terminal the program runs on. Kept apart because the curses headers behind the real
// backend define macros (border, move, ...) that would clash with the forms' names.
#pragma once

#include <memory>

#include "platform/terminal/terminal.h"

namespace qb {

// Takes over the terminal; throws std::runtime_error when it cannot be used.
std::unique_ptr<term::Terminal> OpenRealTerminal();

}  // namespace qb
