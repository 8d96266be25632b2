/*
 * Draws a box with its caption set into the top edge, and hands its access key on to the next
 * control.
 */
#include "platform/forms/frame.h"

#include "platform/forms/form.h"

namespace qb::forms {

void Frame::Paint(Painter& painter) {
  const Rect r = ScreenRect();
  const uint8_t fg = TextColour();
  const uint8_t bg = back_colour();
  painter.Fill(r, ' ', fg, bg);
  painter.Box(r, BoxStyle::kSingle, fg, bg);
  const Caption caption = ParseCaption(this->caption());
  if (caption.text.empty() || r.width < 5) return;
  const int room = r.width - 4;
  const int len = std::min<int>(room, static_cast<int>(caption.text.size()));
  // A blank on each side of the caption moves access_pos up by one. Width 20 leaves 16 characters
  // plus the 2 blanks.
  painter.CaptionLine(r.row, r.col + 1, len + 2,
                      Caption{" " + caption.text.substr(0, len) + " ",
                              caption.access_pos < 0 ? -1 : caption.access_pos + 1, 0},
                      Align::kLeft, fg, bg, AccessColour());
}

void Frame::HandleAccessKey() {
  form().FocusAfter(*this);
}

}  // namespace qb::forms
