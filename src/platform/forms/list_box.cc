/*
 * Keeps the lines, the selection and the scroll position of a list, and turns keys and mouse
 * events into selection moves and clicks. Lines come either from items_, with pending_ as a queue
 * for sorted lists, or from a callback that makes them on demand; ListCount and List hide the
 * difference. Code that needs positions in items_ calls Normalize first, since queued lines have
 * no place yet. Select changes the selection silently, SetListIndex adds the click, and MoveTo
 * also marks that click as caused by a key.
 */
#include "platform/forms/list_box.h"

#include <algorithm>

namespace qb::forms {
namespace {

// List returns a reference, so an index out of range needs a string that outlives the call.
const std::string kEmpty;

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

// --- Contents ---

void ListBox::Normalize() const {
  if (pending_.empty()) return;
  std::stable_sort(pending_.begin(), pending_.end());
  // Where the old lines end and the new ones begin; both runs are in order, as the merge below
  // requires.
  const size_t middle = items_.size();
  items_.insert(items_.end(), std::make_move_iterator(pending_.begin()),
                std::make_move_iterator(pending_.end()));
  pending_.clear();
  // Stable: lines already there come before equal lines added later.
  std::inplace_merge(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(middle),
                     items_.end());
}

bool ListBox::AddItem(std::string text, int index) {
  if (source_ || ListCount() >= capacity_) return false;
  if (sorted_) {
    // Without a selection there is no index to keep right, so the line can wait in the queue. With
    // one, the line's place must be known at once.
    if (list_index_ < 0) {
      // Bulk filling: merged in order when the lines are next looked at.
      pending_.push_back(std::move(text));
    } else {
      Normalize();
      auto at = std::upper_bound(items_.begin(), items_.end(), text);
      // Taken before the insertion, which invalidates the iterator.
      const int pos = static_cast<int>(at - items_.begin());
      items_.insert(at, std::move(text));
      if (pos <= list_index_) ++list_index_;
    }
  } else {
    const int count = static_cast<int>(items_.size());
    // An index outside the list appends: 9 in a list of 5 lines becomes 5.
    const int pos = index < 0 || index > count ? count : index;
    items_.insert(items_.begin() + pos, std::move(text));
    if (list_index_ >= 0 && pos <= list_index_) ++list_index_;
  }
  Refresh();
  return true;
}

void ListBox::RemoveItem(int index) {
  if (source_) return;
  Normalize();
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  items_.erase(items_.begin() + index);
  if (index == list_index_) {
    list_index_ = -1;
  } else if (index < list_index_) {
    --list_index_;
  }
  // A shorter list may no longer fill the view: 20 lines in 10 rows allow a top of 10, 19 lines
  // one of 9.
  top_ = std::clamp(top_, 0, std::max(0, ListCount() - VisibleRows()));
  Refresh();
}

void ListBox::SetLineSource(int count, std::function<std::string(int)> line) {
  items_.clear();
  pending_.clear();
  source_ = std::move(line);
  source_count_ = source_ ? std::max(0, count) : 0;
  list_index_ = -1;
  top_ = 0;
  Refresh();
}

void ListBox::Clear() {
  source_ = nullptr;
  source_count_ = 0;
  items_.clear();
  pending_.clear();
  list_index_ = -1;
  top_ = 0;
  Refresh();
}

void ListBox::ResetView() {
  list_index_ = -1;
  top_ = 0;
  Refresh();
}

const std::string& ListBox::List(int index) const {
  if (source_) {
    if (index < 0 || index >= source_count_) return kEmpty;
    // The result is held in one buffer, so the next call to List overwrites the line an earlier
    // reference points to.
    source_line_ = source_(index);
    return source_line_;
  }
  Normalize();
  if (index < 0 || index >= static_cast<int>(items_.size())) return kEmpty;
  return items_[index];
}

void ListBox::SetList(int index, std::string text) {
  if (source_) return;
  Normalize();
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  items_[index] = std::move(text);
  Refresh();
}

void ListBox::SetSorted(bool sorted) {
  // Merged first, so no line is left in the queue of a list that is no longer sorted. Turning
  // sorting off keeps the present order.
  Normalize();
  sorted_ = sorted;
  if (sorted_) std::stable_sort(items_.begin(), items_.end());
  Refresh();
}

// --- Selection and view ---

std::string ListBox::text() const {
  return list_index_ >= 0 ? List(list_index_) : kEmpty;
}

Rect ListBox::ItemsRect() const {
  Rect r = ScreenRect();
  if (border()) r = r.Inset(1);
  return r;
}

int ListBox::VisibleRows() const {
  // At least one, even for a list without height, so that paging and scrolling have a step to work
  // with.
  return std::max(1, ItemsRect().height);
}

void ListBox::SetBorder(bool on) {
  border_ = on;
  Refresh();
}

void ListBox::EnsureVisible() {
  if (list_index_ < 0) return;
  const int rows = VisibleRows();
  if (list_index_ < top_) top_ = list_index_;
  if (list_index_ >= top_ + rows) top_ = list_index_ - rows + 1;
}

void ListBox::Select(int index) {
  Normalize();
  list_index_ = index < 0 || index >= ListCount() ? -1 : index;
  EnsureVisible();
  Refresh();
}

void ListBox::SetListIndex(int index) {
  const int before = list_index_;
  Select(index);
  // Comes last, so the handler finds the selection and the view already updated.
  if (list_index_ != before) FireClick();
}

void ListBox::MoveTo(int index) {
  if (ListCount() == 0) return;
  // The old value is put back afterwards, so a handler that itself moves the selection does not
  // clear the mark for the move around it.
  const bool outer = click_by_key_;
  click_by_key_ = true;
  // Key handlers pass targets beyond the ends and rely on this clamp; Up on the first line stays
  // at 0 and fires no click.
  SetListIndex(std::clamp(index, 0, ListCount() - 1));
  click_by_key_ = outer;
}

void ListBox::SetTopIndex(int index) {
  top_ = std::clamp(index, 0, std::max(0, ListCount() - VisibleRows()));
  Refresh();
}

// --- Input ---

bool ListBox::HandleKeyDown(const term::KeyEvent& key) {
  const int page = std::max(1, VisibleRows() - 1);  // a list showing one line pages by one
  const int at = list_index_;
  switch (key.key_code) {
    case term::key::kUp:
      MoveTo(at < 0 ? 0 : at - 1);
      return true;
    case term::key::kDown:
      MoveTo(at < 0 ? 0 : at + 1);
      return true;
    case term::key::kPageUp:
      MoveTo(at < 0 ? 0 : at - page);
      return true;
    case term::key::kPageDown:
      MoveTo(at < 0 ? 0 : at + page);
      return true;
    case term::key::kHome:
      MoveTo(0);
      return true;
    case term::key::kEnd:
      MoveTo(ListCount() - 1);
      return true;
    default:
      return false;
  }
}

bool ListBox::HandleKeyPress(uint8_t ch) {
  if (ch == term::key::kEnter) {
    FireDblClick();
    return true;
  }
  if (ch <= ' ') return false;
  // The next line that starts with the letter, wrapping round.
  Normalize();
  const int count = ListCount();
  const char want = Upper(static_cast<char>(ch));
  for (int n = 1; n <= count; ++n) {
    const int i = (std::max(list_index_, -1) + n) % count;
    const std::string& line = List(i);
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && Upper(line[first]) == want) {
      MoveTo(i);
      return true;
    }
  }
  return true;
}

void ListBox::HandleMousePress(const MouseArgs& args, bool double_click) {
  press_selected_ = false;
  const Rect outer = ScreenRect();
  const Rect r = ItemsRect();
  const int row = outer.row + args.row;
  const int col = outer.col + args.col;
  // The bar takes the rightmost column, which in a list with a border is the border itself. A
  // press there scrolls and leaves press_selected_ false, so its release does not click.
  if (HasBar() && col == outer.right() - 1) {
    top_ = ApplyScroll(HitScrollBar(row - r.row, r.height, Scroll()), Scroll());
    Refresh();
    return;
  }
  if (!r.Contains(row, col)) return;
  const int index = top_ + row - r.row;
  if (index >= ListCount()) return;
  Select(index);
  press_selected_ = true;
}

void ListBox::HandleMouseRelease(const MouseArgs& args, bool inside, bool double_click) {
  if (!press_selected_) return;
  // Cleared before the click fires; an override that needs press_on_line() has to ask before
  // calling this method.
  press_selected_ = false;
  if (double_click) {
    FireDblClick();
  } else {
    FireClick();
  }
}

void ListBox::HandleWheel(int rows) {
  // Moves the view alone, so the selected line may scroll out of sight.
  SetTopIndex(top_ + rows);
}

void ListBox::Resized() {
  // Lines may have been added before the list had its size: show the selection anew.
  top_ = 0;
  EnsureVisible();
}

// --- Painting ---

void ListBox::Paint(Painter& painter) {
  Normalize();
  const Rect outer = ScreenRect();
  const uint8_t fg = TextColour();
  const uint8_t bg = back_colour();
  const bool focus = ShowsFocus();
  painter.Fill(outer, ' ', fg, bg);
  if (border()) {
    painter.Box(outer, focus ? BoxStyle::kDouble : BoxStyle::kSingle, fg, bg);
  }
  const bool bar = HasBar();
  Rect r = ItemsRect();
  // Without a border the bar takes a column from the text; with one it is drawn over the right
  // edge.
  if (bar && !border()) r.width -= 1;
  const int count = ListCount();
  for (int y = 0; y < r.height && top_ + y < count; ++y) {
    const int i = top_ + y;
    const bool selected = i == list_index_;
    // The chosen line inverted while the list has the focus; without it, on the other
    // intensity of the text colour, so the user sees which list the keys go to.
    const uint8_t away = static_cast<uint8_t>(fg ^ 8);
    const uint8_t lfg = selected ? bg : fg;
    // When the other intensity equals the background, the line falls back to plain inversion: text
    // 15 on 7 would give 7 on 7, so it is shown as 7 on 15. Text 0 on 7 gives 7 on 8.
    const uint8_t lbg = !selected ? bg : (focus || away == bg || away == lfg) ? fg : away;
    if (selected) painter.Fill({r.row + y, r.col, 1, r.width}, ' ', lfg, lbg);
    painter.Text(r.row + y, r.col, List(i), lfg, lbg, r.width);
  }
  if (bar) {
    PaintScrollBar(painter, ItemsRect().row, outer.right() - 1, ItemsRect().height, Scroll(), fg,
                   bg);
  }
}

}  // namespace qb::forms
