#include "platform/terminal/dos_colors.h"

namespace qb::term {
namespace {

// Rough lightness of each DOS colour, for the monochrome fallback.
constexpr std::array<uint8_t, 16> kLightness = {0, 1, 3, 4, 1, 2, 3, 6, 4, 5, 7, 8, 5, 6, 9, 10};

}  // namespace

TerminalColors MapDosColors(uint8_t fg, uint8_t bg, int terminal_colors) {
  fg &= 15;
  bg &= 15;
  TerminalColors out;
  if (terminal_colors >= 16) {
    out.fg = kDosToCurses[fg];
    out.bg = kDosToCurses[bg];
  } else if (terminal_colors >= 8) {
    out.fg = kDosToCurses[fg & 7];
    out.bg = kDosToCurses[bg & 7];
    out.bold = fg >= 8;
    // Dim text on the bright background of its own hue (black on dark grey) would vanish
    // once the background is folded: keep it readable.
    if (!out.bold && out.fg == out.bg && fg != bg) out.fg = out.bg == 0 ? 7 : 0;
  } else {
    out.fg = 7;
    out.bg = 0;
    out.bold = fg >= 8;
    out.reverse = kLightness[bg] > kLightness[fg];
  }
  return out;
}

}  // namespace qb::term
