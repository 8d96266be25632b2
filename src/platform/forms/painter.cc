/*
 * Draws characters and colours into the screen buffer, limited to a clip rectangle. The
 * constructor cuts the clip to the screen, and every write stays inside it: Put tests each cell,
 * while Fill and Shadow intersect their area once and then write directly. Text, Box and
 * CaptionLine go through these, so callers may pass positions that are partly or wholly outside.
 */
#include "platform/forms/painter.h"

namespace qb::forms {

Painter::Painter(term::ScreenBuffer& screen, Rect clip)
    : screen_(&screen), clip_(clip.Intersect({0, 0, term::kScreenHeight, term::kScreenWidth})) {}

void Painter::Put(int row, int col, uint8_t ch, uint8_t fg, uint8_t bg) {
  if (clip_.Contains(row, col)) screen_->Put(row, col, ch, fg, bg);
}

void Painter::Text(int row, int col, std::string_view text, uint8_t fg, uint8_t bg, int max_width) {
  const int n = max_width < 0 ? static_cast<int>(text.size())
                              : std::min<int>(max_width, static_cast<int>(text.size()));
  for (int i = 0; i < n; ++i) Put(row, col + i, static_cast<uint8_t>(text[i]), fg, bg);
}

void Painter::Fill(const Rect& area, uint8_t ch, uint8_t fg, uint8_t bg) {
  const Rect r = area.Intersect(clip_);
  for (int y = r.row; y < r.bottom(); ++y) {
    for (int x = r.col; x < r.right(); ++x) screen_->Put(y, x, ch, fg, bg);
  }
}

void Painter::Box(const Rect& area, BoxStyle style, uint8_t fg, uint8_t bg) {
  // Below two rows or columns the opposite edges would fall on the same cells.
  if (area.height < 2 || area.width < 2) return;
  const bool d = style == BoxStyle::kDouble;
  const uint8_t h = d ? glyph::kDHLine : glyph::kHLine;
  const uint8_t v = d ? glyph::kDVLine : glyph::kVLine;
  const int top = area.row, bottom = area.bottom() - 1, left = area.col, right = area.right() - 1;
  // The edges leave out the corners, which are put last. Each cell is clipped by itself, so a box
  // partly outside the clip shows just its visible part.
  for (int x = left + 1; x < right; ++x) {
    Put(top, x, h, fg, bg);
    Put(bottom, x, h, fg, bg);
  }
  for (int y = top + 1; y < bottom; ++y) {
    Put(y, left, v, fg, bg);
    Put(y, right, v, fg, bg);
  }
  Put(top, left, d ? glyph::kDTopLeft : glyph::kTopLeft, fg, bg);
  Put(top, right, d ? glyph::kDTopRight : glyph::kTopRight, fg, bg);
  Put(bottom, left, d ? glyph::kDBottomLeft : glyph::kBottomLeft, fg, bg);
  Put(bottom, right, d ? glyph::kDBottomRight : glyph::kBottomRight, fg, bg);
}

int Painter::AlignOffset(int length, int width, Align align) {
  // A text too long for its field starts at the left whatever the alignment, so the offset is
  // never negative.
  if (length >= width) return 0;
  switch (align) {
    case Align::kLeft:
      return 0;
    case Align::kCenter:
      // An odd remainder goes to the right: length 5 in width 10 gives offset 2, leaving 3 cells
      // after it.
      return (width - length) / 2;
    case Align::kRight:
      return width - length;
  }
  return 0;
}

void Painter::CaptionLine(int row, int col, int width, const Caption& caption, Align align,
                          uint8_t fg, uint8_t bg, uint8_t access_fg) {
  // The whole field is blanked first, so no cells of a longer earlier caption remain.
  Fill({row, col, 1, width}, ' ', fg, bg);
  const int len = static_cast<int>(caption.text.size());
  const int start = col + AlignOffset(len, width, align);
  for (int i = 0; i < len && i < width; ++i) {
    const uint8_t colour = i == caption.access_pos ? access_fg : fg;
    Put(row, start + i, static_cast<uint8_t>(caption.text[i]), colour, bg);
  }
}

void Painter::Shadow(const Rect& area, uint8_t fg, uint8_t bg) {
  const Rect r = area.Intersect(clip_);
  for (int y = r.row; y < r.bottom(); ++y) {
    // Reads each character back and writes it with the new colours, so this must run after what
    // lies beneath has been painted.
    for (int x = r.col; x < r.right(); ++x) screen_->Put(y, x, screen_->At(y, x).ch, fg, bg);
  }
}

}  // namespace qb::forms
