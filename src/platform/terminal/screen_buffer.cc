/*
 * Keeps the cells in one row-major array; PutText and Fill write through Put, so its bounds check
 * alone clips text and rectangles.
 */
#include "platform/terminal/screen_buffer.h"

namespace qb::term {
namespace {

bool Inside(int row, int col) {
  return row >= 0 && row < kScreenHeight && col >= 0 && col < kScreenWidth;
}

}  // namespace

// Resets the cells and the remembered blank, but leaves the caret as it was.
void ScreenBuffer::Clear(uint8_t fg, uint8_t bg) {
  blank_ = Cell{' ', fg, bg};
  cells_.fill(blank_);
}

Cell ScreenBuffer::At(int row, int col) const {
  // Row 1, column 2 is index 1 * 80 + 2 = 82. Outside, the result is a default Cell, not blank_.
  return Inside(row, col) ? cells_[row * kScreenWidth + col] : Cell{};
}

void ScreenBuffer::Put(int row, int col, uint8_t ch, uint8_t fg, uint8_t bg) {
  if (Inside(row, col)) cells_[row * kScreenWidth + col] = Cell{ch, fg, bg};
}

void ScreenBuffer::PutText(int row, int col, std::string_view text, uint8_t fg, uint8_t bg) {
  for (char c : text) Put(row, col++, static_cast<uint8_t>(c), fg, bg);
}

void ScreenBuffer::Fill(int row, int col, int height, int width, uint8_t ch, uint8_t fg,
                        uint8_t bg) {
  for (int r = row; r < row + height; ++r) {
    for (int c = col; c < col + width; ++c) Put(r, c, ch, fg, bg);
  }
}

// Stored without a bounds check, unlike cell writes.
void ScreenBuffer::SetCaret(int row, int col, bool visible) {
  caret_row_ = row;
  caret_col_ = col;
  caret_visible_ = visible;
}

}  // namespace qb::term
