// Drawing into the screen buffer, clipped to a rectangle: text, fills, boxes, captions with
// their access letter, shadows. Every control and form paints through one of these.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/forms/caption.h"
#include "platform/forms/geometry.h"
#include "platform/terminal/screen_buffer.h"

namespace qb::forms {

enum class BoxStyle { kSingle, kDouble };
enum class Align { kLeft, kCenter, kRight };

class Painter {
 public:
  Painter(term::ScreenBuffer& screen, Rect clip);

  // A painter for the part of `area` that lies inside this one's clip.
  Painter Clipped(const Rect& area) const { return Painter(*screen_, clip_.Intersect(area)); }
  const Rect& clip() const { return clip_; }

  void Put(int row, int col, uint8_t ch, uint8_t fg, uint8_t bg);
  // The bytes of `text` from (row, col), at most `max_width` cells (negative: no limit).
  void Text(int row, int col, std::string_view text, uint8_t fg, uint8_t bg, int max_width = -1);
  void Fill(const Rect& area, uint8_t ch, uint8_t fg, uint8_t bg);
  // The border of `area` (its edge cells only).
  void Box(const Rect& area, BoxStyle style, uint8_t fg, uint8_t bg);
  // A caption in a field of `width` cells at (row, col): blank-filled, aligned, cut at the
  // width, with the access letter in `access_fg`.
  void CaptionLine(int row, int col, int width, const Caption& caption, Align align, uint8_t fg,
                   uint8_t bg, uint8_t access_fg);
  // Darkens the cells of `area` that lie in the clip, keeping their characters.
  void Shadow(const Rect& area, uint8_t fg, uint8_t bg);

  // Offset of a text of `length` aligned in a field of `width`.
  static int AlignOffset(int length, int width, Align align);

 private:
  term::ScreenBuffer* screen_;
  Rect clip_;
};

}  // namespace qb::forms
