// The logical 80 x 25 text screen: one CP437 byte and a DOS colour pair per cell, plus the
// caret. The toolkit paints into it; a terminal backend shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qb::term {

inline constexpr int kScreenWidth = 80;
inline constexpr int kScreenHeight = 25;

// DOS colour numbers 0..15 (0 black, 1 blue, ... 14 yellow, 15 bright white).
struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

class ScreenBuffer {
 public:
  ScreenBuffer() { Clear(); }

  // Every cell a blank in these colours, which are also the desktop's round the screen on a
  // larger terminal.
  void Clear(uint8_t fg = 7, uint8_t bg = 0);
  Cell blank() const { return blank_; }

  // Cells outside the screen are ignored on writes; reads outside give a blank cell.
  Cell At(int row, int col) const;
  void Put(int row, int col, uint8_t ch, uint8_t fg, uint8_t bg);
  // Writes the bytes of `text` from (row, col) to the right, cut at the screen edge.
  void PutText(int row, int col, std::string_view text, uint8_t fg, uint8_t bg);
  void Fill(int row, int col, int height, int width, uint8_t ch, uint8_t fg, uint8_t bg);

  // The caret (text cursor); hidden when no text box has the focus.
  void SetCaret(int row, int col, bool visible);
  int caret_row() const { return caret_row_; }
  int caret_col() const { return caret_col_; }
  bool caret_visible() const { return caret_visible_; }

  bool operator==(const ScreenBuffer&) const = default;

 private:
  std::array<Cell, kScreenWidth * kScreenHeight> cells_;
  Cell blank_;
  int caret_row_ = 0;
  int caret_col_ = 0;
  bool caret_visible_ = false;
};

}  // namespace qb::term
