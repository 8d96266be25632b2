// DOS colour numbers (0 black, 1 blue, ... 15 bright white) onto a terminal's colours: the
// colour numbers to use, folded for terminals with only 8 colours or none.
#pragma once

#include <array>
#include <cstdint>

namespace qb::term {

// Curses (ANSI) number of each DOS colour: bits 0 and 2 swap, intensity stays (DOS 1 blue is
// ANSI 4, DOS 4 red is ANSI 1).
inline constexpr std::array<short, 16> kDosToCurses = {0, 4,  2,  6,  1, 5,  3,  7,
                                                       8, 12, 10, 14, 9, 13, 11, 15};

// How one DOS (foreground, background) pair is shown.
struct TerminalColors {
  short fg = 7;  // curses colour numbers
  short bg = 0;
  bool bold = false;     // bright foreground on an 8-colour terminal
  bool reverse = false;  // monochrome terminal: a light background shown reversed
  bool operator==(const TerminalColors&) const = default;
};

// `terminal_colors` is the terminal's colour count (curses COLORS; 0 when it has none).
// 16 or more: the real colours. 8: bright foregrounds as bold, bright backgrounds as their dim
// partner (dim text that would then match its background turns black, or grey on black).
// Fewer: no colours, reverse video where the background is the lighter one.
TerminalColors MapDosColors(uint8_t fg, uint8_t bg, int terminal_colors);

}  // namespace qb::term
