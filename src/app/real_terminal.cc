/*
 * Supplies the ncurses backend behind the plain terminal interface.
 */
#include "app/real_terminal.h"

#include "platform/terminal/ncurses_terminal.h"

namespace qb {

std::unique_ptr<term::Terminal> OpenRealTerminal() {
  return std::make_unique<term::NcursesTerminal>();
}

}  // namespace qb
