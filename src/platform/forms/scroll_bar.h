// The vertical scroll bar that list boxes and multi-line text boxes draw along their right
// edge: arrows at both ends, a track and a thumb, and what a mouse press on it means.
#pragma once

#include "platform/forms/painter.h"

namespace qb::forms {

enum class ScrollHit { kNone, kLineUp, kLineDown, kPageUp, kPageDown };

struct ScrollState {
  int first = 0;    // first row shown
  int visible = 1;  // rows shown
  int total = 0;    // rows in all
};

// Draws the bar in column `col` from `row` over `height` rows.
void PaintScrollBar(Painter& painter, int row, int col, int height, const ScrollState& state,
                    uint8_t fg, uint8_t bg);

// What a press `offset` rows below the top of a bar of `height` rows does.
ScrollHit HitScrollBar(int offset, int height, const ScrollState& state);

// The first row after applying `hit`, kept inside 0 .. total - visible.
int ApplyScroll(ScrollHit hit, const ScrollState& state);

}  // namespace qb::forms
