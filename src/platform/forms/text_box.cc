/*
 * Holds the text as one string and marks the caret and the selection as offsets into it, so
 * editing, painting and mouse presses all work on offsets. Layout() cuts the string into line
 * spans on demand and caches them; code that changes the text or a style that affects wrapping
 * clears layout_valid_. Keys and presses move the caret through MoveCaret and change text through
 * Replace, and both scroll the caret into view. Edited runs after Replace, so a change handler
 * meets the finished text. The wheel, the bar and SetTopLine move only the view.
 */
#include "platform/forms/text_box.h"

#include <algorithm>

#include "platform/forms/form.h"

namespace qb::forms {

// --- Text and selection ---

void TextBox::SetText(std::string text) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
// g++ 12 at -O2 and above sees the moved-in string as uninitialized inside the inlined compare.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  // Compared before the move below takes the contents of `text`. An equal text still resets the
  // caret, selection and view, but reports no change.
  const bool changed = text != text_;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  text_ = std::move(text);
  layout_valid_ = false;
  caret_ = anchor_ = 0;
  top_line_ = 0;
  scroll_col_ = 0;
  Refresh();
  if (changed) FireChange();
}

void TextBox::SetSelStart(int start) {
  caret_ = anchor_ = std::clamp(start, 0, static_cast<int>(text_.size()));
  EnsureCaretVisible();
  Refresh();
}

void TextBox::SetSelLength(int length) {
  // The selection may have been made backwards, so its lower end is read before either offset
  // changes. With caret 3 and anchor 8, a length of 2 gives anchor 3 and caret 5; a negative
  // length counts as 0.
  const int start = sel_start();
  anchor_ = start;
  caret_ = std::clamp(start + std::max(0, length), start, static_cast<int>(text_.size()));
  EnsureCaretVisible();
  Refresh();
}

// The lock is not tested here: the key and paste handlers test it before they call, so a direct
// call edits a locked box too.
void TextBox::SetSelText(const std::string& text) {
  // A full box takes nothing: no change to report.
  if (Replace(sel_start(), sel_start() + sel_length(), text)) Edited();
}

// --- Style ---

void TextBox::SetMultiLine(bool on) {
  multi_line_ = on;
  // The width may stay the same when the mode changes, so the width check in Layout() alone would
  // keep the old spans.
  layout_valid_ = false;
  Refresh();
}

void TextBox::SetScrollBar(bool on) {
  scroll_bar_ = on;
  layout_valid_ = false;
  Refresh();
}

void TextBox::SetBorder(bool on) {
  border_ = on;
  layout_valid_ = false;
  Refresh();
}

void TextBox::SetTopLine(int line) {
  // The last line may stand at the top here, while the wheel and Page Down stop once the last line
  // reaches the bottom row.
  top_line_ = std::clamp(line, 0, std::max(0, LineCount() - 1));
  Refresh();
}

// --- Layout ---

Rect TextBox::TextRect() const {
  Rect r = ScreenRect();
  // With a border the bar is drawn over the border's right column, so the text gives up no further
  // column for it.
  if (border()) r = r.Inset(1);
  if (HasBar() && !border()) r.width -= 1;  // without a border the bar takes the last column
  r.width = std::max(1, r.width);
  r.height = std::max(1, r.height);
  return r;
}

const std::vector<LineSpan>& TextBox::Layout() const {
  const int width = TextRect().width;
  // The width is checked as well as the flag because it can change without any setter here being
  // called, for example when the control is resized.
  if (!layout_valid_ || width != layout_width_) {
    if (multi_line_) {
      layout_ = WrapText(text_, width);
    } else {
      layout_.assign(1, LineSpan{0, static_cast<int>(text_.size())});
    }
    layout_width_ = width;
    layout_valid_ = true;
  }
  return layout_;
}

int TextBox::LineOf(int offset) const {
  const std::vector<LineSpan>& lines = Layout();
  auto it = std::upper_bound(lines.begin(), lines.end(), offset,
                             [](int value, const LineSpan& s) { return value < s.begin; });
  return std::max(0, static_cast<int>(it - lines.begin()) - 1);
}

int TextBox::LineCaretEnd(int line) const {
  const std::vector<LineSpan>& lines = Layout();
  const LineSpan& s = lines[line];
  // A soft-wrapped line hands its end offset to the next line.
  if (line + 1 < static_cast<int>(lines.size()) && lines[line + 1].begin == s.end &&
      s.end > s.begin) {
    // A line spanning 0 to 10 with the next beginning at 10 gives 9, because LineOf(10) is already
    // the next line. Returning 10 would make End jump down a line.
    return s.end - 1;
  }
  return s.end;
}

ScrollState TextBox::Scroll() const {
  return {top_line_, TextRect().height, LineCount()};
}

void TextBox::EnsureCaretVisible() {
  const Rect r = TextRect();
  if (multi_line_) {
    const int line = LineOf(caret_);
    if (line < top_line_) top_line_ = line;
    if (line >= top_line_ + r.height) top_line_ = line - r.height + 1;
  } else {
    if (caret_ < scroll_col_) scroll_col_ = caret_;
    // The caret needs a cell of its own, even after the last character: at width 20, caret 25
    // gives column 6, which shows columns 6 to 25.
    if (caret_ >= scroll_col_ + r.width) scroll_col_ = caret_ - r.width + 1;
  }
}

void TextBox::MoveCaret(int offset, bool extend) {
  caret_ = std::clamp(offset, 0, static_cast<int>(text_.size()));
  // Never between the CR and LF of a line break.
  if (caret_ > 0 && caret_ < static_cast<int>(text_.size()) && text_[caret_] == '\n' &&
      text_[caret_ - 1] == '\r') {
    --caret_;
  }
  // Leaving the anchor behind is what extends the selection. It is set after the line break
  // adjustment, so an unextended move never leaves a one-character selection.
  if (!extend) anchor_ = caret_;
  EnsureCaretVisible();
  Refresh();
}

// --- Editing ---

bool TextBox::Replace(int begin, int end, const std::string& with) {
  std::string insert = with;
  if (max_length_ > 0) {
    // Room is counted as if the replaced range were already gone. At limit 10 with 9 characters
    // and nothing selected, room is 1: a typed "\r\n" is cut to "\r", which is then dropped too,
    // and the result is false.
    const int room = max_length_ - (static_cast<int>(text_.size()) - (end - begin));
    if (room < static_cast<int>(insert.size())) {
      insert.resize(std::max(0, room));
      // A line break goes in whole or not at all.
      if (!insert.empty() && insert.back() == '\r' && with[insert.size()] == '\n') {
        insert.pop_back();
      }
    }
  }
  text_.replace(begin, end - begin, insert);
  layout_valid_ = false;
  // The caret goes after what was really inserted, not after the full length of `with`, which may
  // have been cut.
  caret_ = anchor_ = begin + static_cast<int>(insert.size());
  EnsureCaretVisible();
  return end > begin || !insert.empty();
}

void TextBox::Edited() {
  Refresh();
  FireChange();
}

bool TextBox::HandleKeyDown(const term::KeyEvent& key) {
  const bool extend = (key.shift & term::kShift) != 0;
  const bool ctrl = (key.shift & term::kCtrl) != 0;
  const std::vector<LineSpan>& lines = Layout();
  const int line = LineOf(caret_);
  const int column = caret_ - lines[line].begin;
  const int rows = TextRect().height;
  // Keeps the caret's column on the target line, or stops at that line's end if it is shorter. The
  // column is taken from the caret on each key, so passing a short line loses the wider column.
  auto to_line = [&](int target) {
    target = std::clamp(target, 0, static_cast<int>(lines.size()) - 1);
    return std::min(lines[target].begin + column, LineCaretEnd(target));
  };
  switch (key.key_code) {
    case term::key::kLeft:
      // Without Shift, an arrow key first collapses the selection to its edge on that side instead
      // of moving one character.
      if (sel_length() > 0 && !extend) {
        MoveCaret(sel_start(), false);
      } else {
        int to = caret_ - 1;
        if (to > 0 && text_[to] == '\n' && text_[to - 1] == '\r') --to;
        MoveCaret(to, extend);
      }
      return true;
    case term::key::kRight:
      if (sel_length() > 0 && !extend) {
        MoveCaret(sel_start() + sel_length(), false);
      } else {
        int to = caret_ + 1;
        // Steps over both characters of a line break. In "a\r\nb" the caret goes from 1 to 3;
        // stopping at 2 would make MoveCaret pull it back to 1, and the key would never pass the
        // break.
        if (caret_ < static_cast<int>(text_.size()) && text_[caret_] == '\r' &&
            to < static_cast<int>(text_.size()) && text_[to] == '\n') {
          ++to;
        }
        MoveCaret(to, extend);
      }
      return true;
    case term::key::kHome:
      MoveCaret(ctrl ? 0 : lines[line].begin, extend);
      return true;
    case term::key::kEnd:
      MoveCaret(ctrl ? static_cast<int>(text_.size()) : LineCaretEnd(line), extend);
      return true;
    case term::key::kUp:
      if (!multi_line_) return false;
      MoveCaret(to_line(line - 1), extend);
      return true;
    case term::key::kDown:
      if (!multi_line_) return false;
      MoveCaret(to_line(line + 1), extend);
      return true;
    case term::key::kPageUp:
      if (!multi_line_) return false;
      top_line_ = std::max(0, top_line_ - rows);
      MoveCaret(to_line(line - rows), extend);
      return true;
    case term::key::kPageDown:
      if (!multi_line_) return false;
      top_line_ = std::clamp(top_line_ + rows, 0, std::max(0, LineCount() - rows));
      MoveCaret(to_line(line + rows), extend);
      return true;
    case term::key::kDelete:
      // A locked box still reports the key as used. So does Delete at the end of the text, which
      // changes nothing and fires no change.
      if (locked_) return true;
      if (sel_length() > 0) {
        Replace(sel_start(), sel_start() + sel_length(), "");
      } else if (caret_ < static_cast<int>(text_.size())) {
        int end = caret_ + 1;
        if (text_[caret_] == '\r' && end < static_cast<int>(text_.size()) && text_[end] == '\n') {
          ++end;
        }
        Replace(caret_, end, "");
      } else {
        return true;
      }
      Edited();
      return true;
    default:
      return false;
  }
}

bool TextBox::HandleKeyPress(uint8_t ch) {
  if (ch == term::key::kBackspace) {
    if (locked_) return true;
    if (sel_length() > 0) {
      Replace(sel_start(), sel_start() + sel_length(), "");
    } else if (caret_ > 0) {
      int begin = caret_ - 1;
      // Takes the CR along with the LF, so that deleting backwards never leaves half a line break.
      if (begin > 0 && text_[begin] == '\n' && text_[begin - 1] == '\r') --begin;
      Replace(begin, caret_, "");
    } else {
      return true;
    }
    Edited();
    return true;
  }
  // Handled before the test for codes below 32, which would otherwise reject it.
  if (ch == term::key::kEnter) {
    if (!multi_line_) return false;  // the form's default button
    if (locked_) return true;
    SetSelText("\r\n");
    return true;
  }
  if (ch < 32) return false;  // other control characters are not typed
  if (locked_) return true;
  SetSelText(std::string(1, static_cast<char>(ch)));
  return true;
}

// --- Mouse ---

void TextBox::HandleMousePress(const MouseArgs& args, bool double_click) {
  const Rect outer = ScreenRect();
  const Rect r = TextRect();
  const int row = outer.row + args.row;
  const int col = outer.col + args.col;
  if (HasBar() && col == outer.right() - 1) {
    const int bar_top = border() ? outer.row + 1 : outer.row;
    const int bar_height = border() ? outer.height - 2 : outer.height;
    // A press on the bar scrolls the view only; the caret may end up outside it, and CaretCell
    // then returns nothing.
    top_line_ = ApplyScroll(HitScrollBar(row - bar_top, bar_height, Scroll()), Scroll());
    Refresh();
    return;
  }
  if (!r.Contains(row, col)) return;
  if (multi_line_) {
    const std::vector<LineSpan>& lines = Layout();
    // A press below the last line counts as one on the last line, and one to the right of the text
    // goes to that line's caret end.
    const int line = std::min(top_line_ + row - r.row, static_cast<int>(lines.size()) - 1);
    MoveCaret(std::min(lines[line].begin + (col - r.col), LineCaretEnd(line)), false);
  } else {
    MoveCaret(scroll_col_ + col - r.col, false);
  }
}

void TextBox::HandleWheel(int rows) {
  if (!multi_line_) return;
  top_line_ = std::clamp(top_line_ + rows, 0, std::max(0, LineCount() - TextRect().height));
  Refresh();
}

// --- Painting ---

void TextBox::Paint(Painter& painter) {
  const Rect outer = ScreenRect();
  const uint8_t fg = TextColour();
  const uint8_t bg = back_colour();
  painter.Fill(outer, ' ', fg, bg);
  if (border()) {
    painter.Box(outer, ShowsFocus() ? BoxStyle::kDouble : BoxStyle::kSingle, fg, bg);
  }
  const Rect r = TextRect();
  const std::vector<LineSpan>& lines = Layout();
  const int sel_begin = sel_start();
  const int sel_end = sel_begin + sel_length();
  const int first_col = multi_line_ ? 0 : scroll_col_;
  for (int y = 0; y < r.height; ++y) {
    const int index = top_line_ + y;
    // Rows past the last line need no painting, as the fill above has already blanked them.
    if (index >= static_cast<int>(lines.size())) break;
    const LineSpan& s = lines[index];
    for (int x = 0; x < r.width; ++x) {
      const int offset = s.begin + first_col + x;
      if (offset >= s.end) break;
      // The end offset is not part of the selection, so an empty selection highlights nothing.
      const bool selected = offset >= sel_begin && offset < sel_end;
      painter.Put(r.row + y, r.col + x, static_cast<uint8_t>(text_[offset]), selected ? bg : fg,
                  selected ? fg : bg);
    }
  }
  if (HasBar()) {
    const int bar_top = border() ? outer.row + 1 : outer.row;
    const int bar_height = border() ? outer.height - 2 : outer.height;
    PaintScrollBar(painter, bar_top, outer.right() - 1, bar_height, Scroll(), fg, bg);
  }
}

bool TextBox::HandlePaste(const term::PasteEvent& paste) {
  if (locked_) return false;
  std::string text;
  for (size_t i = 0; i < paste.text.size(); ++i) {
    const bool line_break = paste.text.compare(i, 2, "\r\n") == 0;
    if (line_break) {
      ++i;
      // Line breaks skip the key-press handler. A lone CR or LF does not: it goes to the handler
      // and is dropped below unless the handler turns it into a code of 32 or more.
      text += multi_line_ ? "\r\n" : " ";
      continue;
    }
    // The handler sees each character, as if typed: it may discard it (Enter and Esc never
    // come this way, so a paste does not end an edit).
    KeyPressArgs press{static_cast<uint8_t>(paste.text[i])};
    if (on_key_press) on_key_press(press);
    if (press.key_ascii >= 32) text += static_cast<char>(press.key_ascii);
  }
  // Inserted in one piece, so a paste fires one change at most. When every character was
  // discarded, the selection stays as it was.
  if (!text.empty()) SetSelText(text);
  return true;
}

std::optional<std::pair<int, int>> TextBox::CaretCell() const {
  if (!caret_shown_) return std::nullopt;
  const Rect r = TextRect();
  if (multi_line_) {
    const int line = LineOf(caret_);
    if (line < top_line_ || line >= top_line_ + r.height) return std::nullopt;
    // After a line that fills the whole width the caret would fall one column outside, so it is
    // shown on the last column.
    const int col = std::min(caret_ - Layout()[line].begin, r.width - 1);
    return std::make_pair(r.row + line - top_line_, r.col + col);
  }
  const int col = caret_ - scroll_col_;
  if (col < 0 || col >= r.width) return std::nullopt;
  return std::make_pair(r.row, r.col + col);
}

}  // namespace qb::forms
