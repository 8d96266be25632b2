// A list box: lines of text, optionally kept sorted (by byte value), with a selected line
// and a top line. Up, Down, PgUp, PgDn, Home and End move the selection and each move is a
// click; Enter is a double-click; a letter moves to the next line starting with it. A mouse
// press selects the line under it, the release clicks, and a quick second click is a
// double-click. Moving the selection costs the same however long the list is.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/scroll_bar.h"

namespace qb::forms {

class ListBox : public Control {
 public:
  static constexpr int kDefaultCapacity = 32767;

  ListBox(Form& form, std::string name, int index = -1)
      : ListBox(form, ControlKind::kListBox, std::move(name), index) {}

  // --- Contents ---
  // Adds a line at the end, before line `index`, or in its place when the list is sorted.
  // False, and nothing added, when the list already holds `capacity()` lines.
  bool AddItem(std::string text, int index = -1);
  void RemoveItem(int index);
  void Clear();
  // Nothing selected and the first line at the top, as after Clear and refilling; no click.
  void ResetView();
  int ListCount() const {
    return source_ ? source_count_ : static_cast<int>(items_.size() + pending_.size());
  }
  // Lines made on demand: `count` lines, line i being `line(i)`, kept by the caller, so a list
  // of millions of lines costs nothing here. Replaces the lines; Clear ends it, and AddItem,
  // RemoveItem and SetList leave such a list as it is.
  void SetLineSource(int count, std::function<std::string(int)> line);
  // Line `index`; empty out of range.
  const std::string& List(int index) const;
  void SetList(int index, std::string text);
  bool sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  int capacity() const { return capacity_; }
  void SetCapacity(int capacity) { capacity_ = std::max(0, capacity); }

  // --- Selection and view ---
  int list_index() const { return list_index_; }  // -1: nothing selected
  // Selects line `index` (-1: none) and scrolls it into view; fires on_click when the
  // selection changes.
  void SetListIndex(int index);
  std::string text() const;  // the selected line; empty when none
  // True while on_click runs for a selection moved by a key (arrows, Home, End, a letter),
  // not by the mouse or the program: a handler may then only show the line, not act on it.
  bool click_by_key() const { return click_by_key_; }
  int top_index() const { return top_; }
  void SetTopIndex(int index);
  int VisibleRows() const;
  bool border() const { return border_ ? *border_ : height() >= 3; }
  void SetBorder(bool on);

  // --- Control ---
  void Paint(Painter& painter) override;
  bool HandleKeyDown(const term::KeyEvent& key) override;
  bool HandleKeyPress(uint8_t ch) override;
  void HandleMousePress(const MouseArgs& args, bool double_click) override;
  void HandleMouseRelease(const MouseArgs& args, bool inside, bool double_click) override;
  void HandleWheel(int rows) override;
  void Resized() override;

 protected:
  ListBox(Form& form, ControlKind kind, std::string name, int index)
      : Control(form, kind, std::move(name), index) {}
  // Moves the selection as a key would: selects, scrolls, fires on_click when it changed.
  void MoveTo(int index);
  // Selects without firing (the mouse press; the release clicks).
  void Select(int index);
  Rect ItemsRect() const;  // where the lines go (screen)
  // The mouse press now being released went to a line (not the scroll bar).
  bool press_on_line() const { return press_selected_; }

 private:
  bool HasBar() const { return ListCount() > VisibleRows(); }
  void EnsureVisible();
  void Normalize() const;  // merges lines added to a sorted list in bulk
  ScrollState Scroll() const { return {top_, VisibleRows(), ListCount()}; }

  mutable std::vector<std::string> items_;
  mutable std::vector<std::string> pending_;  // sorted lines not merged yet
  int list_index_ = -1;
  int top_ = 0;
  bool sorted_ = false;
  int capacity_ = kDefaultCapacity;
  std::optional<bool> border_;
  bool press_selected_ = false;
  bool click_by_key_ = false;
  std::function<std::string(int)> source_;
  int source_count_ = 0;
  mutable std::string source_line_;  // the line List last made
};

}  // namespace qb::forms
