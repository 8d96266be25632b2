/*
 * Paints a caption wrapped into the label's rectangle, with an optional box, and passes its access
 * key on to the form. The setters change one field and ask for a repaint; the wrapping is worked
 * out anew at each paint, so no stored layout can go stale.
 */
#include "platform/forms/label.h"

#include "platform/forms/form.h"

namespace qb::forms {

void Label::SetAlignment(Align alignment) {
  alignment_ = alignment;
  Refresh();
}

void Label::SetBorder(bool border) {
  border_ = border;
  Refresh();
}

void Label::Paint(Painter& painter) {
  Rect r = ScreenRect();
  painter.Fill(r, ' ', fore_colour(), back_colour());
  // With fewer than three rows or columns a box would leave no room for text, so it is left out.
  if (border_ && r.height >= 3 && r.width >= 3) {
    painter.Box(r, BoxStyle::kSingle, fore_colour(), back_colour());
    r = r.Inset(1);
  }
  const Caption caption = ParseCaption(this->caption());
  // Wrap the shown text; the access letter keeps its place by offset.
  const std::vector<LineSpan> lines = WrapText(caption.text, r.width);
  // A bordered label of one line centres it vertically, as a button would.
  const int top = border_ && lines.size() == 1 ? r.row + (r.height - 1) / 2 : r.row;
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) < r.height; ++i) {
    const LineSpan span = lines[i];
    Caption line{caption.text.substr(span.begin, span.end - span.begin), -1, 0};
    while (!line.text.empty() && line.text.back() == ' ') line.text.pop_back();
    // The access position counts from the start of the whole caption: position 12 in a line
    // spanning 10 to 18 becomes 2.
    if (caption.access_pos >= span.begin && caption.access_pos < span.end) {
      line.access_pos = caption.access_pos - span.begin;
    }
    painter.CaptionLine(top + static_cast<int>(i), r.col, r.width, line, alignment_, TextColour(),
                        back_colour(), AccessColour());
  }
}

void Label::HandleAccessKey() {
  form().FocusAfter(*this);
}

}  // namespace qb::forms
