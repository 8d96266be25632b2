// A text box: one line, or several word-wrapped lines with an optional vertical scroll bar.
// It keeps a caret and a selection (start and length, as offsets into the text), scrolls to
// keep the caret in view, and edits the text with the usual keys unless it is locked
// (read-only: the caret still moves and the text still scrolls). A key-press handler may
// discard or replace characters before they are typed.
#pragma once

#include <vector>

#include "platform/forms/caption.h"
#include "platform/forms/control.h"
#include "platform/forms/scroll_bar.h"

namespace qb::forms {

class TextBox : public Control {
 public:
  TextBox(Form& form, std::string name, int index = -1)
      : Control(form, ControlKind::kTextBox, std::move(name), index) {}

  // --- Text (for a text box the design-time caption is its text) ---
  const std::string& text() const { return text_; }
  // Replaces the text: caret at the start, nothing selected, view at the top; fires on_change
  // when the text differs.
  void SetText(std::string text);
  void SetCaption(std::string caption) override { SetText(std::move(caption)); }

  // --- Caret and selection ---
  int sel_start() const { return std::min(caret_, anchor_); }
  int sel_length() const { return std::abs(caret_ - anchor_); }
  int caret() const { return caret_; }
  // Puts the caret at `start` (clamped to the text) with nothing selected; scrolls it into view.
  void SetSelStart(int start);
  // Selects `length` characters from the selection start; the caret goes to their end.
  void SetSelLength(int length);
  std::string sel_text() const { return text_.substr(sel_start(), sel_length()); }
  // Replaces the selection (or inserts at the caret); fires on_change.
  void SetSelText(const std::string& text);

  // --- Style ---
  bool multi_line() const { return multi_line_; }
  void SetMultiLine(bool on);
  bool scroll_bar() const { return scroll_bar_; }
  void SetScrollBar(bool on);
  bool locked() const { return locked_; }
  void SetLocked(bool on) { locked_ = on; }
  // Off for a box that only shows a figure: no caret while it has the focus.
  void SetCaretShown(bool on) { caret_shown_ = on; }
  int max_length() const { return max_length_; }  // 0: no limit
  void SetMaxLength(int length) { max_length_ = std::max(0, length); }
  // A box round the text; by default when the box is three rows high or more.
  bool border() const { return border_ ? *border_ : height() >= 3; }
  void SetBorder(bool on);
  int top_line() const { return top_line_; }
  void SetTopLine(int line);
  int LineCount() const { return static_cast<int>(Layout().size()); }

  // --- Control ---
  void Paint(Painter& painter) override;
  bool HandleKeyDown(const term::KeyEvent& key) override;
  bool HandleKeyPress(uint8_t ch) override;
  void HandleMousePress(const MouseArgs& args, bool double_click) override;
  void HandleWheel(int rows) override;
  // Inserted at the caret as typed text is, unless locked; line breaks as the box takes them
  // (a one-line box gets a blank), each character through the key-press handler.
  bool HandlePaste(const term::PasteEvent& paste) override;
  std::optional<std::pair<int, int>> CaretCell() const override;

 private:
  Rect TextRect() const;  // where the text lines go (screen)
  bool HasBar() const { return multi_line_ && scroll_bar_; }
  const std::vector<LineSpan>& Layout() const;
  int LineOf(int offset) const;
  int LineCaretEnd(int line) const;
  void MoveCaret(int offset, bool extend);
  void EnsureCaretVisible();
  // Cut to the length limit; false when nothing changed.
  bool Replace(int begin, int end, const std::string& with);
  void Edited();
  ScrollState Scroll() const;

  std::string text_;
  int caret_ = 0;
  int anchor_ = 0;
  int top_line_ = 0;
  int scroll_col_ = 0;  // first column shown of a one-line box
  bool multi_line_ = false;
  bool scroll_bar_ = false;
  bool locked_ = false;
  bool caret_shown_ = true;
  int max_length_ = 0;
  std::optional<bool> border_;
  mutable std::vector<LineSpan> layout_;
  mutable int layout_width_ = -1;
  mutable bool layout_valid_ = false;
};

}  // namespace qb::forms
