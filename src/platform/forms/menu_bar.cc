/*
 * Holds the menus of a form, works out where their titles stand on the bar, and turns keys and bar
 * presses into an open menu or a chosen item. Painting and hit-testing both go through TitleColumn
 * and TitleWidth, so a title is found exactly where it is drawn. Opening runs a MenuSession until
 * it closes, and the session calls back here for the geometry, the bar's painting and Choose.
 * Handlers of chosen items are posted to the application instead of being called directly.
 */
#include "platform/forms/menu_bar.h"

#include "base/text.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/menu_session.h"

namespace qb::forms {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return ToUpper(a) == ToUpper(b);
}

constexpr int kF10 = term::key::kF1 + 9;
constexpr int kAltAlone = 18;  // the Alt key on its own, where a terminal reports it

}  // namespace

// --- Menu ---

MenuItem& Menu::AddItem(std::string name, std::string caption, Handler on_click,
                        Shortcut shortcut) {
  // Each item has its own allocation, so the reference returned stays valid while items_ grows.
  auto item = std::make_unique<MenuItem>();
  item->name = std::move(name);
  item->caption = std::move(caption);
  item->on_click = std::move(on_click);
  item->shortcut = shortcut;
  items_.push_back(std::move(item));
  return *items_.back();
}

MenuItem& Menu::AddSeparator(std::string name) {
  MenuItem& item = AddItem(std::move(name), "");
  item.separator = true;
  return item;
}

MenuItem* Menu::Find(std::string_view name) const {
  for (const auto& item : items_) {
    if (SameName(item->name, name)) return item.get();
  }
  return nullptr;
}

bool Menu::HasItems() const {
  for (const auto& item : items_) {
    if (item->visible && !item->separator) return true;
  }
  return false;
}

// --- MenuBar ---

Menu& MenuBar::AddMenu(std::string name, std::string caption, Handler on_click) {
  menus_.push_back(std::make_unique<Menu>(std::move(name), std::move(caption)));
  menus_.back()->on_click = std::move(on_click);
  form_.app().Invalidate();
  return *menus_.back();
}

Menu* MenuBar::FindMenu(std::string_view name) const {
  for (const auto& menu : menus_) {
    if (SameName(menu->name, name)) return menu.get();
  }
  return nullptr;
}

MenuItem* MenuBar::FindItem(std::string_view name) const {
  for (const auto& menu : menus_) {
    if (MenuItem* item = menu->Find(name)) return item;
  }
  return nullptr;
}

void MenuBar::Open(int title, bool drop_down) {
  if (title < 0 || title >= static_cast<int>(menus_.size())) return;
  // The session lives on this stack frame, and Run returns once the menu is done with.
  MenuSession session(*this, title);
  session.Run(drop_down);
}

Rect MenuBar::BarRect() const {
  const Rect client = form_.ClientRect();
  // The bar is the row directly above the client area, so the form's client rectangle must already
  // leave it out.
  return {client.row - 1, client.col, 1, client.width};
}

int MenuBar::TitleWidth(int title) const {
  // One blank on either side of the shown text: a title shown as "File" takes 6 columns.
  return static_cast<int>(ParseCaption(menus_[title]->caption).text.size()) + 2;
}

int MenuBar::TitleColumn(int title) const {
  int col = BarRect().col + 1;
  for (int i = 0; i < title; ++i) {
    // Hidden titles take no room. With the bar at column 1 and "File" first, the titles start at
    // columns 2 and 8.
    if (menus_[i]->visible) col += TitleWidth(i);
  }
  return col;
}

int MenuBar::TitleAt(int col) const {
  for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
    if (!menus_[i]->visible) continue;
    const int start = TitleColumn(i);
    // Disabled titles are found too; callers check enabled before they open one.
    if (col >= start && col < start + TitleWidth(i)) return i;
  }
  return -1;
}

void MenuBar::PaintBar(Painter& painter, const Rect& bar, int highlighted) const {
  const DesktopColours& d = form_.app().desktop_colours();
  const uint8_t fg = d[DesktopEntry::kMenuBarText];
  const uint8_t bg = d[DesktopEntry::kMenuBarBack];
  painter.Fill(bar, ' ', fg, bg);
  for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
    const Menu& menu = *menus_[i];
    if (!menu.visible) continue;
    const bool lit = i == highlighted;
    const uint8_t tfg = lit ? d[DesktopEntry::kSelectedItemText]
                            : (menu.enabled ? fg : d[DesktopEntry::kMenuDisabledText]);
    const uint8_t tbg = lit ? d[DesktopEntry::kSelectedItemBack] : bg;
    const uint8_t access = menu.enabled ? d[DesktopEntry::kMenuAccessKey] : tfg;
    // An access letter in the colour of its background would vanish, so it takes the text colour
    // instead.
    painter.CaptionLine(bar.row, TitleColumn(i), TitleWidth(i), ParseCaption(menu.caption),
                        Align::kCenter, tfg, tbg, access == tbg ? tfg : access);
  }
}

bool MenuBar::HandleAccelerator(const term::KeyEvent& key) {
  int first = -1;
  for (int i = 0; i < static_cast<int>(menus_.size()) && first < 0; ++i) {
    if (menus_[i]->visible) first = i;
  }
  // With no visible title the whole bar is off, item shortcuts included.
  if (first < 0) return false;
  if ((key.key_code == kF10 && key.shift == 0) || (key.key_code == kAltAlone)) {
    Open(first, false);
    return true;
  }
  if ((key.shift & term::kAlt) != 0) {
    const int code = key.key_code;
    for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
      const Menu& menu = *menus_[i];
      // Alt+letter comes before the shortcuts below, so a title wins over an item whose shortcut
      // is the same key.
      if (menu.visible && menu.enabled && code != 0 && AccessKeyOf(menu.caption) == code) {
        Open(i, true);
        return true;
      }
    }
  }
  // Items without a shortcut hold key code 0, and a key without a code would match them.
  if (key.key_code == 0) return false;
  for (const auto& menu : menus_) {
    if (!menu->visible || !menu->enabled) continue;
    for (const auto& item : menu->items()) {
      // The shift state must be equal, not merely contain the wanted keys: a plain F1 shortcut
      // does not answer to Shift+F1. The first match in menu order wins.
      if (item->visible && item->enabled && !item->separator &&
          item->shortcut.key_code == key.key_code && item->shortcut.shift == key.shift) {
        Choose(item->on_click);
        return true;
      }
    }
  }
  return false;
}

void MenuBar::OpenAtColumn(int col) {
  const int title = TitleAt(col);
  if (title >= 0 && menus_[title]->enabled) Open(title, true);
}

void MenuBar::Choose(const Handler& handler) const {
  // An item without a handler is accepted and does nothing.
  if (handler) form_.app().Post(handler, &form_);
}

}  // namespace qb::forms
