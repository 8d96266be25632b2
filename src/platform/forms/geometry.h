// Cell rectangles in screen coordinates, and the CP437 bytes the toolkit draws with.
#pragma once

#include <algorithm>
#include <cstdint>

namespace qb::forms {

struct Rect {
  int row = 0;
  int col = 0;
  int height = 0;
  int width = 0;

  int bottom() const { return row + height; }  // one past the last row
  int right() const { return col + width; }    // one past the last column
  bool empty() const { return height <= 0 || width <= 0; }
  bool Contains(int r, int c) const { return r >= row && r < bottom() && c >= col && c < right(); }
  Rect Inset(int n) const { return {row + n, col + n, height - 2 * n, width - 2 * n}; }
  Rect Intersect(const Rect& o) const {
    const int top = std::max(row, o.row);
    const int left = std::max(col, o.col);
    return {top, left, std::max(0, std::min(bottom(), o.bottom()) - top),
            std::max(0, std::min(right(), o.right()) - left)};
  }
  bool operator==(const Rect&) const = default;
};

// CP437 glyphs; box drawing through the code page, never through the terminal's line set.
namespace glyph {
inline constexpr uint8_t kHLine = 0xC4, kVLine = 0xB3;
inline constexpr uint8_t kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9;
inline constexpr uint8_t kDHLine = 0xCD, kDVLine = 0xBA;
inline constexpr uint8_t kDTopLeft = 0xC9, kDTopRight = 0xBB, kDBottomLeft = 0xC8,
                         kDBottomRight = 0xBC;
inline constexpr uint8_t kTeeRight = 0xC3, kTeeLeft = 0xB4;      // ├ ┤ (menu separators)
inline constexpr uint8_t kArrowUp = 0x1E, kArrowDown = 0x1F;     // ▲ ▼
inline constexpr uint8_t kPointRight = 0x10, kPointLeft = 0x11;  // ► ◄
inline constexpr uint8_t kTrack = 0xB0, kThumb = 0xDB;           // ░ █
inline constexpr uint8_t kCheck = 0xFB, kBullet = 0x07, kSquare = 0xFE;  // √ • ■
}  // namespace glyph

}  // namespace qb::forms
