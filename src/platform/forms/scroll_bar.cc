/*
 * Paints a vertical scroll bar and turns a mouse position on it into a new first line. It keeps no
 * state: callers pass a ScrollState, and painting and hit testing both use ThumbRow, so clicks
 * agree with the thumb drawn.
 */
#include "platform/forms/scroll_bar.h"

#include <algorithm>

namespace qb::forms {
namespace {

// Row of the thumb inside the track (0 .. track - 1).
int ThumbRow(int track, const ScrollState& s) {
  const int range = s.total - s.visible;
  if (track <= 1 || range <= 0) return 0;
  const int first = std::clamp(s.first, 0, range);
  // Multiplies before dividing, in 64 bits to avoid overflow. With 100 lines, 20 visible, first 40
  // and a track of 11, the row is 40 * 10 / 80 = 5.
  return static_cast<int>(static_cast<long long>(first) * (track - 1) / range);
}

}  // namespace

void PaintScrollBar(Painter& painter, int row, int col, int height, const ScrollState& state,
                    uint8_t fg, uint8_t bg) {
  if (height <= 0) return;
  painter.Put(row, col, glyph::kArrowUp, fg, bg);
  if (height == 1) return;
  painter.Put(row + height - 1, col, glyph::kArrowDown, fg, bg);
  const int track = height - 2;
  for (int i = 0; i < track; ++i) painter.Put(row + 1 + i, col, glyph::kTrack, fg, bg);
  if (track > 0) painter.Put(row + 1 + ThumbRow(track, state), col, glyph::kThumb, fg, bg);
}

ScrollHit HitScrollBar(int offset, int height, const ScrollState& state) {
  if (offset < 0 || offset >= height) return ScrollHit::kNone;
  if (offset == 0) return ScrollHit::kLineUp;
  if (offset == height - 1) return ScrollHit::kLineDown;
  // The 1 skips the up arrow. A hit on the thumb itself gives kNone.
  const int thumb = 1 + ThumbRow(height - 2, state);
  if (offset < thumb) return ScrollHit::kPageUp;
  if (offset > thumb) return ScrollHit::kPageDown;
  return ScrollHit::kNone;
}

int ApplyScroll(ScrollHit hit, const ScrollState& s) {
  int first = s.first;
  switch (hit) {
    case ScrollHit::kLineUp:
      --first;
      break;
    case ScrollHit::kLineDown:
      ++first;
      break;
    case ScrollHit::kPageUp:
      first -= s.visible;
      break;
    case ScrollHit::kPageDown:
      first += s.visible;
      break;
    case ScrollHit::kNone:
      break;
  }
  // Stops at the last full page; when everything fits, the upper limit is 0.
  return std::clamp(first, 0, std::max(0, s.total - s.visible));
}

}  // namespace qb::forms
