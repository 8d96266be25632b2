/*
 * Shows a framed list of lines as a modal window and returns the index picked. Run blocks in
 * RunModal while the key and mouse handlers move the highlight; Finish records the result and
 * hides the window, after which Run returns it. The highlight is an index into all lines, and top_
 * is the first one shown.
 */
#include "platform/forms/popup_list.h"

#include <algorithm>

#include "platform/forms/application.h"

namespace qb::forms {

PopupList::PopupList(Application& app, std::vector<std::string> lines, int selected, int row,
                     int col, int width, uint8_t fg, uint8_t bg)
    : app_(app), lines_(std::move(lines)), selected_(selected), fg_(fg), bg_(bg) {
  // At least one row even for an empty list, and few enough that the two border rows still fit on
  // the screen.
  const int rows = std::clamp(static_cast<int>(lines_.size()), 1, term::kScreenHeight - 2);
  int top = row;
  // A box that would run off the bottom is moved up until its last row is the screen's last.
  if (top + rows + 2 > term::kScreenHeight) top = std::max(0, term::kScreenHeight - rows - 2);
  const int w = std::min(width, term::kScreenWidth);
  bounds_ = {top, std::clamp(col, 0, term::kScreenWidth - w), rows + 2, w};
  selected_ = std::clamp(selected_, 0, std::max(0, static_cast<int>(lines_.size()) - 1));
}

PopupList::~PopupList() {
  app_.Forget(*this);
}

int PopupList::Run() {
  // With no lines there is nothing to pick, so the window never opens and no handler can finish
  // with index 0.
  if (lines_.empty()) return -1;
  app_.RunModal(*this);
  return chosen_;
}

void PopupList::Finish(int chosen) {
  chosen_ = chosen;
  app_.HideWindow(*this);
}

bool PopupList::HandleKey(const term::KeyEvent& key) {
  const int last = static_cast<int>(lines_.size()) - 1;
  const int rows = bounds_.height - 2;
  switch (key.key_code) {
    case term::key::kUp:
      selected_ = std::max(0, selected_ - 1);
      break;
    case term::key::kDown:
      selected_ = std::min(last, selected_ + 1);
      break;
    case term::key::kHome:
      selected_ = 0;
      break;
    case term::key::kEnd:
      selected_ = last;
      break;
    case term::key::kEnter:
      Finish(selected_);
      return true;
    case term::key::kEscape:
    case term::key::kTab:
      Finish(-1);
      return true;
    default:
      // Other keys are swallowed, so they don't reach anything else while the list is open.
      return true;
  }
  if (selected_ < top_) top_ = selected_;
  if (selected_ >= top_ + rows) top_ = selected_ - rows + 1;
  app_.Invalidate();
  return true;
}

void PopupList::HandleMouse(const term::MouseEvent& mouse, bool double_click) {
  const Rect inside = bounds_.Inset(1);
  if (!bounds_.Contains(mouse.row, mouse.col)) {
    // Only a press dismisses. A release outside is ignored, so letting go of the button there
    // leaves the list open.
    if (mouse.action == term::MouseAction::kPress) Finish(-1);
    return;
  }
  if (!inside.Contains(mouse.row, mouse.col)) return;
  const int line = top_ + mouse.row - inside.row;
  if (line >= static_cast<int>(lines_.size())) return;
  selected_ = line;
  app_.Invalidate();
  // Press and movement only move the highlight; the release makes the choice, so the user can drag
  // to a line first.
  if (mouse.action == term::MouseAction::kRelease) Finish(line);
}

void PopupList::PaintWindow(Painter& painter, bool active) {
  painter.Fill(bounds_, ' ', fg_, bg_);
  painter.Box(bounds_, BoxStyle::kSingle, fg_, bg_);
  const Rect inside = bounds_.Inset(1);
  for (int y = 0; y < inside.height && top_ + y < static_cast<int>(lines_.size()); ++y) {
    const bool lit = top_ + y == selected_;
    // The highlighted line swaps the two colours, and the fill carries them across the full width.
    const uint8_t fg = lit ? bg_ : fg_, bg = lit ? fg_ : bg_;
    painter.Fill({inside.row + y, inside.col, 1, inside.width}, ' ', fg, bg);
    painter.Text(inside.row + y, inside.col, lines_[top_ + y], fg, bg, inside.width);
  }
}

}  // namespace qb::forms
