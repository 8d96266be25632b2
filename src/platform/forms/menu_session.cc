/*
 * Runs an open menu bar as a modal window of its own: it tracks the current title (title_),
 * whether its list is down (dropped_) and the highlighted item (item_, -1 for none), and paints
 * from these three. Keys and mouse presses change them through Drop, MoveTitle and MoveItem. A
 * choice goes through ChooseItem or ChooseTitle, which close the session first and then post the
 * handler. Items are addressed by their index among all items, hidden ones included, so Selectable
 * is asked before one is highlighted or chosen.
 */
#include "platform/forms/menu_session.h"

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace qb::forms {
namespace {

// The caption and the shortcut text of an item ("&Help\tF1").
std::pair<std::string, std::string> SplitCaption(const std::string& caption) {
  const size_t tab = caption.find('\t');
  if (tab == std::string::npos) return {caption, ""};
  return {caption.substr(0, tab), caption.substr(tab + 1)};
}

// Gives the upper-case letter or digit of a key, trying the key code before the character; other
// printable ASCII characters come back as they are, and 0 means there is nothing to match.
char LetterOf(const term::KeyEvent& key) {
  const int code = key.key_code;
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return static_cast<char>(code);
  const uint8_t ch = key.char_code;
  if (ch >= 'a' && ch <= 'z') return static_cast<char>(ch - 'a' + 'A');
  if (ch > ' ' && ch < 127) return static_cast<char>(ch);
  return 0;
}

}  // namespace

MenuSession::MenuSession(MenuBar& bar, int title)
    : bar_(bar), app_(bar.form().app()), title_(title) {}

MenuSession::~MenuSession() {
  // The session is a local of MenuBar::Open, so the application has to let go of it before it
  // disappears.
  app_.Forget(*this);
}

void MenuSession::Run(bool drop_down) {
  if (drop_down) {
    Drop(title_);
    if (!menu().HasItems()) {
      // Posts the title's handler and skips the modal loop, as there is no list to show.
      ChooseTitle();  // a title without items is chosen at once
      return;
    }
  }
  app_.RunModal(*this);
}

Rect MenuSession::DropRect() const {
  const Rect bar = bar_.BarRect();
  int caption_width = 0;
  int shortcut_width = 0;
  int rows = 0;
  for (const auto& item : menu().items()) {
    if (!item->visible) continue;
    ++rows;
    auto [text, shortcut] = SplitCaption(item->caption);
    caption_width = std::max<int>(caption_width, ParseCaption(text).text.size());
    shortcut_width = std::max<int>(shortcut_width, shortcut.size());
  }
  // Frame (2), check mark column, caption, a gap of 2 before any shortcut, and a closing blank:
  // "&Help\tF1" alone needs 2 + 1 + 4 + 4 + 1 = 12 columns.
  const int width = 2 + 1 + caption_width + (shortcut_width > 0 ? 2 + shortcut_width : 0) + 1;
  int col = bar_.TitleColumn(title_);
  // Moves a wide list left so that two columns stay free at its right, but not past column 0.
  col = std::max(0, std::min(col, term::kScreenWidth - width - 2));
  return {bar.row + 1, col, rows + 2, width};
}

Rect MenuSession::Bounds() const {
  if (dropped_ && menu().HasItems()) return DropRect();
  return bar_.BarRect();
}

bool MenuSession::HasShadow() const {
  return dropped_ && menu().HasItems();
}

std::string MenuSession::Describe() const {
  return "open menu \"" + ParseCaption(menu().caption).text + "\" of " + bar_.form().Describe();
}

bool MenuSession::Selectable(int item) const {
  const auto& items = menu().items();
  if (item < 0 || item >= static_cast<int>(items.size())) return false;
  return items[item]->visible && items[item]->enabled && !items[item]->separator;
}

void MenuSession::Drop(int title) {
  title_ = title;
  dropped_ = true;
  // Highlights the first selectable item before the title's handler runs. The handler may still
  // disable that item, which is why ChooseItem checks again.
  item_ = -1;
  for (int i = 0; i < static_cast<int>(menu().items().size()) && item_ < 0; ++i) {
    if (Selectable(i)) item_ = i;
  }
  app_.Invalidate();
  // The title's click comes before its menu shows, so a handler can update the items.
  if (menu().HasItems() && menu().on_click) {
    Window::BusyScope busy(bar_.form());
    menu().on_click();
  }
}

void MenuSession::MoveTitle(int delta) {
  const int count = static_cast<int>(bar_.menus().size());
  int t = title_;
  for (int i = 0; i < count; ++i) {
    // Adding count keeps the remainder from going negative: from title 0 of 3, -1 gives 2. After
    // count steps the search is back where it began, so a lone enabled title stays current.
    t = (t + delta + count) % count;
    if (bar_.menus()[t]->visible && bar_.menus()[t]->enabled) break;
  }
  if (dropped_) {
    // With a list down, moving sideways drops the next one and so fires that title's click too.
    Drop(t);
  } else {
    title_ = t;
  }
  app_.Invalidate();
}

void MenuSession::MoveItem(int delta) {
  const int count = static_cast<int>(menu().items().size());
  if (count == 0) return;
  // With nothing highlighted the start lies just outside the list, so the first step down lands on
  // item 0 and the first step up on the last item.
  int i = item_ < 0 ? (delta > 0 ? -1 : count) : item_;
  for (int n = 0; n < count; ++n) {
    i = (i + delta + count) % count;
    if (Selectable(i)) {
      item_ = i;
      break;
    }
  }
  app_.Invalidate();
}

void MenuSession::Close() {
  app_.HideWindow(*this);
}

void MenuSession::ChooseItem(int item) {
  // Callers may pass -1 or a separator; the menu then stays open.
  if (!Selectable(item)) return;
  // The handler is copied out first, so posting it after Close does not depend on the menu's
  // state.
  const Handler handler = menu().items()[item]->on_click;
  Close();
  bar_.Choose(handler);
}

void MenuSession::ChooseTitle() {
  const Handler handler = menu().on_click;
  Close();
  bar_.Choose(handler);
}

bool MenuSession::ChooseByLetter(char letter) {
  const auto& items = menu().items();
  const int count = static_cast<int>(items.size());
  std::vector<int> matches;
  for (int i = 0; i < count; ++i) {
    // The shortcut text is cut off first, so it plays no part in finding the access letter.
    if (Selectable(i) && AccessKeyOf(SplitCaption(items[i]->caption).first) == letter) {
      matches.push_back(i);
    }
  }
  if (matches.empty()) return false;
  if (matches.size() == 1) {
    ChooseItem(matches[0]);
    return true;
  }
  // Items sharing the letter ("Report to &File", "Delete &Files"): the letter moves the
  // highlight to the next of them and Enter chooses, so each stays reachable.
  const auto next = std::upper_bound(matches.begin(), matches.end(), item_);
  // The matches are in ascending order, as the search needs: with matches 1 and 4, the highlight
  // goes from 1 to 4 and from 4 back to 1.
  item_ = next == matches.end() ? matches.front() : *next;
  return true;
}

bool MenuSession::OpenByLetter(char letter) {
  const auto& menus = bar_.menus();
  for (int i = 0; i < static_cast<int>(menus.size()); ++i) {
    if (menus[i]->visible && menus[i]->enabled && AccessKeyOf(menus[i]->caption) == letter) {
      Drop(i);
      if (!menu().HasItems()) ChooseTitle();
      return true;
    }
  }
  return false;
}

bool MenuSession::HandleKey(const term::KeyEvent& key) {
  const bool has_items = menu().HasItems();
  switch (key.key_code) {
    case term::key::kEscape:
    case term::key::kF1 + 9:  // F10
      Close();
      return true;
    case term::key::kLeft:
      MoveTitle(-1);
      return true;
    case term::key::kRight:
      MoveTitle(+1);
      return true;
    case term::key::kDown:
      if (!dropped_) {
        Drop(title_);
      } else {
        MoveItem(+1);
      }
      return true;
    case term::key::kUp:
      if (dropped_) MoveItem(-1);
      return true;
    case term::key::kHome:
      // Clearing the highlight makes MoveItem start from outside the list, which finds the first
      // selectable item; End does the same from the other side.
      item_ = -1;
      MoveItem(+1);
      return true;
    case term::key::kEnd:
      item_ = -1;
      MoveItem(-1);
      return true;
    case term::key::kEnter:
      // Enter chooses a title without items, chooses the highlighted item of a dropped list, and
      // otherwise drops the list.
      if (!has_items) {
        ChooseTitle();
      } else if (dropped_ && item_ >= 0) {
        ChooseItem(item_);
      } else {
        Drop(title_);
      }
      return true;
    default:
      break;
  }
  const char letter = LetterOf(key);
  if (letter == 0) return true;  // every key stays with the open menu
  // With Alt held the letter skips the items and goes to the titles; a plain letter that matches
  // no item goes there as well.
  if (dropped_ && has_items && (key.shift & term::kAlt) == 0 && ChooseByLetter(letter)) {
    return true;
  }
  OpenByLetter(letter);
  return true;
}

int MenuSession::ItemAtRow(int row) const {
  const Rect r = DropRect();
  int shown = 0;
  const auto& items = menu().items();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (!items[i]->visible) continue;
    // Counts rows of visible items, separators included: if the second of three items is hidden,
    // the third is at the second row inside the frame. The frame rows give -1.
    if (r.row + 1 + shown == row) return i;
    ++shown;
  }
  return -1;
}

void MenuSession::HandleMouse(const term::MouseEvent& mouse, bool double_click) {
  if (mouse.button == term::MouseButton::kWheelUp ||
      mouse.button == term::MouseButton::kWheelDown) {
    return;
  }
  const Rect bar = bar_.BarRect();
  const bool on_bar = bar.Contains(mouse.row, mouse.col);
  const bool in_drop = dropped_ && menu().HasItems() && DropRect().Contains(mouse.row, mouse.col);
  // The frame belongs to the list but holds no item, so a press on it neither chooses nor closes.
  const bool inside_drop = in_drop && DropRect().Inset(1).Contains(mouse.row, mouse.col);
  if (mouse.action == term::MouseAction::kPress) {
    if (on_bar) {
      const int t = bar_.TitleAt(mouse.col);
      if (t < 0) {
        Close();
      } else if (t == title_ && dropped_ && menu().HasItems()) {
        Close();  // a second press on the open title closes it
      } else if (bar_.menus()[t]->enabled) {
        Drop(t);
        if (!menu().HasItems()) ChooseTitle();
      }
      return;
    }
    if (inside_drop) {
      const int i = ItemAtRow(mouse.row);
      // A press moves the highlight; the item is chosen on release, by the row the pointer is on
      // then, so the user can slide to another item first.
      if (Selectable(i)) item_ = i;
      app_.Invalidate();
      return;
    }
    if (!in_drop) Close();
    return;
  }
  // Release.
  if (inside_drop) ChooseItem(ItemAtRow(mouse.row));
}

void MenuSession::PaintWindow(Painter& painter, bool active) {
  // The bar is painted here as well, to show the current title lit while the session is open.
  bar_.PaintBar(painter, bar_.BarRect(), title_);
  if (!dropped_ || !menu().HasItems()) return;
  const DesktopColours& d = app_.desktop_colours();
  const uint8_t fg = d[DesktopEntry::kMenuText];
  const uint8_t bg = d[DesktopEntry::kMenuBack];
  const Rect r = DropRect();
  painter.Fill(r, ' ', fg, bg);
  painter.Box(r, BoxStyle::kSingle, fg, bg);
  int row = r.row + 1;
  const auto& items = menu().items();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const MenuItem& item = *items[i];
    if (!item.visible) continue;
    if (item.separator) {
      // The tees join the separator to the frame at both sides, so it covers the frame columns
      // that the other rows leave alone.
      painter.Put(row, r.col, glyph::kTeeRight, fg, bg);
      for (int x = r.col + 1; x < r.right() - 1; ++x) painter.Put(row, x, glyph::kHLine, fg, bg);
      painter.Put(row, r.right() - 1, glyph::kTeeLeft, fg, bg);
      ++row;
      continue;
    }
    const bool lit = i == item_;
    const uint8_t ifg = lit ? d[DesktopEntry::kSelectedItemText]
                            : (item.enabled ? fg : d[DesktopEntry::kMenuDisabledText]);
    const uint8_t ibg = lit ? d[DesktopEntry::kSelectedItemBack] : bg;
    uint8_t access = item.enabled ? d[DesktopEntry::kMenuAccessKey] : ifg;
    if (access == ibg) access = ifg;
    const int inner = r.width - 2;
    painter.Fill({row, r.col + 1, 1, inner}, ' ', ifg, ibg);
    if (item.checked) painter.Put(row, r.col + 1, glyph::kCheck, ifg, ibg);
    auto [text, shortcut] = SplitCaption(item.caption);
    const Caption caption = ParseCaption(text);
    painter.CaptionLine(row, r.col + 2, static_cast<int>(caption.text.size()), caption,
                        Align::kLeft, ifg, ibg, access);
    if (!shortcut.empty()) {
      // Ends one blank short of the frame: in a list 12 wide from column 10, "F1" stands at
      // columns 18 and 19, the blank at 20 and the frame at 21.
      painter.Text(row, r.right() - 2 - static_cast<int>(shortcut.size()), shortcut, ifg, ibg);
    }
    ++row;
  }
}

}  // namespace qb::forms
