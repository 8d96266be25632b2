// The terminal headers that other layers include bring no curses macros with them: curses
// defines `border`, `move`, `OK` and more, which would rewrite the forms' own names.
#include <gtest/gtest.h>

#include "platform/terminal/mouse_decoder.h"
#include "platform/terminal/ncurses_terminal.h"

namespace qb::term {
namespace {

#if defined(border) || defined(move) || defined(OK) || defined(ERR) || defined(KEY_UP)
constexpr bool kCursesMacrosLeak = true;
#else
constexpr bool kCursesMacrosLeak = false;
#endif

TEST(TerminalHeadersTest, LeaveNoCursesMacrosBehind) {
  EXPECT_FALSE(kCursesMacrosLeak);
}

}  // namespace
}  // namespace qb::term
