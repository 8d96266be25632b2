/*
 * Stores printed text in a grid of cells and copies it to the screen on each paint. Fit brings the
 * grid in line with the current inside and back colour, and it runs before printing and painting
 * rather than when the size changes. Print splits text into lines and passes them to PrintAt,
 * which writes the cells.
 */
#include "platform/forms/picture_box.h"

namespace qb::forms {

void PictureBox::Fit() {
  const Rect inside = InsideRect();
  const int rows = std::max(0, inside.height);
  const int cols = std::max(0, inside.width);
  if (rows == rows_ && cols == cols_ && cleared_bg_ == back_colour()) return;
  // A new back colour discards the contents; a mere change of size keeps the overlapping top left
  // part. Cells cut off by shrinking are lost even if the box grows again.
  if (cleared_bg_ != back_colour()) {
    cells_.assign(static_cast<size_t>(rows) * cols, term::Cell{' ', fore_colour(), back_colour()});
    cleared_bg_ = back_colour();
  } else {
    std::vector<term::Cell> resized(static_cast<size_t>(rows) * cols,
                                    term::Cell{' ', fore_colour(), back_colour()});
    for (int r = 0; r < std::min(rows, rows_); ++r) {
      // Old and new grids have different row strides, hence cols on one side and cols_ on the
      // other.
      for (int c = 0; c < std::min(cols, cols_); ++c) resized[r * cols + c] = cells_[r * cols_ + c];
    }
    cells_ = std::move(resized);
  }
  rows_ = rows;
  cols_ = cols;
}

void PictureBox::Cls() {
  // The complement can never equal the back colour, so Fit takes its clearing branch even when
  // size and colour are unchanged.
  cleared_bg_ = static_cast<uint8_t>(~back_colour());  // forces a fresh clear
  Fit();
  cur_row_ = cur_col_ = 0;
  Refresh();
}

void PictureBox::SetCurrent(int row, int col) {
  cur_row_ = std::max(0, row);
  cur_col_ = std::max(0, col);
}

void PictureBox::PrintAt(int row, int col, std::string_view text, int fg) {
  Fit();
  const uint8_t colour = fg < 0 ? fore_colour() : static_cast<uint8_t>(fg & 15);
  for (char ch : text) {
    // Cells outside are skipped while the column still advances, so text starting at column -2
    // shows from its third character.
    if (row >= 0 && row < rows_ && col >= 0 && col < cols_) {
      cells_[row * cols_ + col] = term::Cell{static_cast<uint8_t>(ch), colour, back_colour()};
    }
    ++col;
  }
  Refresh();
}

void PictureBox::Print(std::string_view text) {
  size_t start = 0;
  while (start <= text.size()) {
    const size_t brk = text.find_first_of("\r\n", start);
    const std::string_view part =
        text.substr(start, brk == std::string_view::npos ? std::string_view::npos : brk - start);
    PrintAt(cur_row_, cur_col_, part);
    cur_col_ += static_cast<int>(part.size());
    if (brk == std::string_view::npos) break;
    ++cur_row_;
    cur_col_ = 0;
    start = brk + 1;
    // CR LF counts as one break and a lone CR or LF as one too. For "a\r\nb" the break is at 1,
    // start goes to 2 and then 3, and "b" lands one row down.
    if (text[brk] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

term::Cell PictureBox::CellAt(int row, int col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
    return {' ', fore_colour(), back_colour()};
  return cells_[row * cols_ + col];
}

void PictureBox::SetBorder(bool on) {
  border_ = on;
  Refresh();
}

void PictureBox::Paint(Painter& painter) {
  Fit();
  const Rect r = ScreenRect();
  painter.Fill(r, ' ', fore_colour(), back_colour());
  if (border_) painter.Box(r, BoxStyle::kSingle, fore_colour(), back_colour());
  const Rect inside = InsideRect();
  for (int y = 0; y < rows_; ++y) {
    for (int x = 0; x < cols_; ++x) {
      const term::Cell& c = cells_[y * cols_ + x];
      // Takes the control's back colour rather than the cell's, matching the fill above.
      painter.Put(inside.row + y, inside.col + x, c.ch, c.fg, back_colour());
    }
  }
}

}  // namespace qb::forms
