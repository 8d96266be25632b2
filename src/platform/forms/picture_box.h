// A picture box: a rectangle of cells that code prints text into; what is printed stays until
// it is cleared. It can take the focus (its key events then go to its handlers), and it is a
// container: controls inside are placed relative to its inside. Changing the back colour
// clears it, as clearing paints the back colour.
#pragma once

#include <vector>

#include "platform/forms/control.h"
#include "platform/terminal/screen_buffer.h"

namespace qb::forms {

class PictureBox : public Control {
 public:
  PictureBox(Form& form, std::string name, int index = -1)
      : Control(form, ControlKind::kPictureBox, std::move(name), index) {}

  // Clears to the back colour; the print position goes to the top left.
  void Cls();
  // Prints at the print position in the fore colour, then moves it on; CR LF (or LF) starts
  // a new line. Text beyond the right edge is cut.
  void Print(std::string_view text);
  // Prints `text` at (row, col) of the inside, in `fg` (-1: the fore colour).
  void PrintAt(int row, int col, std::string_view text, int fg = -1);
  int current_row() const { return cur_row_; }
  int current_col() const { return cur_col_; }
  void SetCurrent(int row, int col);
  // The printed cell at (row, col) of the inside.
  term::Cell CellAt(int row, int col) const;

  // A single-line box round the inside.
  bool border() const { return border_; }
  void SetBorder(bool on);

  void Paint(Painter& painter) override;
  bool IsContainer() const override { return true; }
  Rect InsideRect() const override { return border_ ? ScreenRect().Inset(1) : ScreenRect(); }

 private:
  void Fit();  // the cell store follows the inside's size
  int rows_ = 0, cols_ = 0;
  std::vector<term::Cell> cells_;
  uint8_t cleared_bg_ = 0;
  int cur_row_ = 0, cur_col_ = 0;
  bool border_ = false;
};

}  // namespace qb::forms
