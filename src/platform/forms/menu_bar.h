// A form's menu bar: titles, each with a drop-down list of items (separators, check marks,
// enabled state, a shortcut key and its text). F10 (or Alt alone) opens the bar, Alt+letter
// opens a title's menu, letters choose items, Esc closes. Choosing an item posts its click,
// which runs after the menu has closed; opening a title's menu fires the title's click first,
// and a title without items is chosen like an item.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"

namespace qb::forms {

class Form;

// A key that chooses an item from anywhere on the form (F1 for Help).
struct Shortcut {
  int key_code = 0;  // 0: none
  int shift = 0;
};

struct MenuItem {
  std::string name;
  // "&" marks the access letter; a tab separates the shortcut text shown at the right
  // ("&Help\tF1"). Blanks in the caption are kept, so texts padded to line up stay so.
  std::string caption;
  bool separator = false;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  Shortcut shortcut;
  Handler on_click;
};

class Menu {
 public:
  Menu(std::string name, std::string caption)
      : name(std::move(name)), caption(std::move(caption)) {}

  std::string name;
  std::string caption;
  bool enabled = true;
  bool visible = true;
  Handler on_click;  // the title itself: fired when its menu opens, or when it has no items

  MenuItem& AddItem(std::string name, std::string caption, Handler on_click = {},
                    Shortcut shortcut = {});
  MenuItem& AddSeparator(std::string name = "");
  MenuItem* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
  // Items that can be highlighted: visible, not separators.
  bool HasItems() const;

 private:
  std::vector<std::unique_ptr<MenuItem>> items_;
};

class MenuBar {
 public:
  explicit MenuBar(Form& form) : form_(form) {}

  Menu& AddMenu(std::string name, std::string caption, Handler on_click = {});
  // Titles and items by name, case-blind.
  Menu* FindMenu(std::string_view name) const;
  MenuItem* FindItem(std::string_view name) const;
  const std::vector<std::unique_ptr<Menu>>& menus() const { return menus_; }
  Form& form() const { return form_; }

  // Opens the bar with title `title` highlighted, its menu dropped down or not, and runs it
  // until it closes (a modal loop).
  void Open(int title, bool drop_down);

  // --- For the form and the open menu ---
  // Menu keys of the form: F10, Alt alone, Alt+title letter, item shortcuts. True when used.
  bool HandleAccelerator(const term::KeyEvent& key);
  // A mouse press on the bar row at screen column `col`.
  void OpenAtColumn(int col);
  void PaintBar(Painter& painter, const Rect& bar, int highlighted) const;
  // The screen column of title i's first cell, and the title under a column (-1: none).
  int TitleColumn(int title) const;
  int TitleWidth(int title) const;
  int TitleAt(int col) const;
  Rect BarRect() const;
  // Posts the click of an item or of an item-less title.
  void Choose(const Handler& handler) const;

 private:
  Form& form_;
  std::vector<std::unique_ptr<Menu>> menus_;
};

}  // namespace qb::forms
