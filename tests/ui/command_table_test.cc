// The main window's command table against the window built from it: every menu item, command
// title and button is one row and shows that row's availability, no key is bound twice in one
// list, every command this build has can run, and the key a caption names is bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/forms/command_button.h"
#include "platform/forms/menu_bar.h"
#include "ui/main_window_fixture.h"

namespace qb {
namespace {

std::span<const CommandSpec> Rows() {
  return MainWindow::Commands();
}

// The row of a menu item, or of a title when `item` is empty; nullptr when there is none.
const CommandSpec* RowOf(std::string_view title, std::string_view item) {
  for (const CommandSpec& row : Rows()) {
    if (row.menu.title == title && row.menu.item == item) return &row;
  }
  return nullptr;
}

// Equality that ignores case. The sizes are compared first because std::equal reads as many
// characters of `b` as `a` has. The casts matter too: toupper is undefined for a negative char.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

TEST(CommandTableTest, NamesItemsAndButtonsAreEachOnOneRow) {
  std::set<std::string> names, items, buttons;
  for (const CommandSpec& row : Rows()) {
    EXPECT_FALSE(row.name.empty());
    // insert gives false in `second` when the name is already in the set, so the later of two
    // equal rows is the one reported.
    EXPECT_TRUE(names.insert(std::string(row.name)).second) << row.name;
    if (!row.menu.title.empty()) {
      const auto menus = MainWindowMenus();
      EXPECT_TRUE(std::any_of(menus.begin(), menus.end(),
                              [&](const MenuDesign& m) { return m.name == row.menu.title; }))
          << row.name << " names the menu title " << row.menu.title << ", which the bar lacks";
      // The slash joins title and item into one key. A title that is a command has an empty item
      // and so ends in the slash, which keeps it apart from the items under a title.
      EXPECT_TRUE(
          items.insert(std::string(row.menu.title) + "/" + std::string(row.menu.item)).second)
          << row.name << " has the menu place of another row";
    }
    if (!row.button.empty()) {
      EXPECT_TRUE(buttons.insert(std::string(row.button)).second) << row.name << " " << row.button;
    }
    // A row nothing reaches is a command that cannot be started.
    bool has_key = false;
    // Code 0 marks an unused slot in `keys`, so a row with nothing but such slots counts as having
    // no key.
    for (const ListKey& key : row.keys) has_key = has_key || key.code != 0;
    EXPECT_TRUE(!row.menu.title.empty() || !row.button.empty() || has_key) << row.name;
  }
}

TEST(CommandTableTest, NoKeyIsBoundTwiceInOneList) {
  // List, notification and code together make up a binding. The same code may therefore serve two
  // lists, or both key-down and key-press in one list, without a clash.
  std::map<std::tuple<KeyList, KeyNotification, int>, std::string_view> bound;
  for (const CommandSpec& row : Rows()) {
    for (const ListKey& key : row.keys) {
      if (key.code == 0) continue;
      // emplace leaves an existing entry as it was, so on a clash `at` still holds the row that
      // came first and the message can name both.
      const auto [at, fresh] =
          bound.emplace(std::tuple(key.list, key.notification, key.code), row.name);
      EXPECT_TRUE(fresh) << row.name << " and " << at->second << " both bind code " << key.code
                         << " in list " << static_cast<int>(key.list);
    }
  }
}

TEST(CommandTableTest, EveryCommandThisBuildHasRuns) {
  for (const CommandSpec& row : Rows()) {
    // Rows that are not available are passed over, so they may have a null `run`.
    if (row.available) {
      EXPECT_NE(row.run, nullptr) << row.name;
    }
  }
}

// "Ins", "Del", "^L" or "F1" at the end of a caption, after a tab or a run of blanks.
std::string KeyNameOf(std::string_view caption) {
  // A tab wins over blanks. Otherwise the last pair of blanks is found and the rest of the run
  // skipped: in "Add   Ins" the pair starts at 4 and the name at 6. Single blanks between words do
  // not count, so such a caption names no key.
  const size_t tab = caption.rfind('\t');
  const size_t blanks = caption.rfind("  ");
  if (tab != std::string_view::npos) return std::string(caption.substr(tab + 1));
  if (blanks == std::string_view::npos) return "";
  return std::string(caption.substr(caption.find_first_not_of(' ', blanks)));
}

// The list is not compared, and the binding may sit on a different row from the one whose caption
// names the key.
bool SomeRowBinds(KeyNotification notification, int code) {
  for (const CommandSpec& row : Rows()) {
    for (const ListKey& key : row.keys) {
      if (key.code == code && key.notification == notification) return true;
    }
  }
  return false;
}

TEST(CommandTableTest, TheKeyACaptionNamesIsBound) {
  int named = 0;
  for (const CommandSpec& row : Rows()) {
    const std::string key = KeyNameOf(row.menu.caption);
    if (key.empty()) continue;
    SCOPED_TRACE(std::string(row.name) + ": " + key);
    ++named;
    // Ins and Del have to be bound as key-down codes, a caret name as the key-press of its control
    // character: "^L" passes 'L' to CtrlChar. F1 is looked for in the row's own menu shortcut, not
    // in `keys`.
    if (key == "Ins") {
      EXPECT_TRUE(SomeRowBinds(KeyNotification::kKeyDown, term::key::kInsert));
    } else if (key == "Del") {
      EXPECT_TRUE(SomeRowBinds(KeyNotification::kKeyDown, term::key::kDelete));
    } else if (key.size() == 2 && key[0] == '^') {
      EXPECT_TRUE(SomeRowBinds(KeyNotification::kKeyPress, term::key::CtrlChar(key[1])));
    } else if (key == "F1") {
      EXPECT_EQ(row.menu.shortcut.key_code, term::key::kF1);
    } else {
      // A caption with a new kind of key name fails here until it gets a branch of its own.
      ADD_FAILURE() << "a key name the table does not know";
    }
  }
  EXPECT_GT(named, 0);  // the captions were read at all
}

class CommandTableWindowTest : public testing::MainWindowTest {
 protected:
  forms::MenuBar& Bar() { return window_->form().menu_bar(); }
};

TEST_F(CommandTableWindowTest, EveryMenuItemAndTitleCommandIsARowShownAsAvailable) {
  StartWithoutDatabase();
  int item_rows = 0;
  for (const CommandSpec& row : Rows()) item_rows += !row.menu.item.empty();
  int items = 0;
  for (const auto& menu : Bar().menus()) {
    SCOPED_TRACE(menu->name);
    if (const CommandSpec* row = RowOf(menu->name, "")) {
      EXPECT_FALSE(menu->HasItems()) << "a title that is a command has no menu";
      EXPECT_EQ(menu->enabled, row->available);
    } else {
      EXPECT_TRUE(menu->enabled);
      EXPECT_TRUE(menu->HasItems()) << "a title that neither opens a menu nor starts a command";
    }
    // The separator directly above the next item, or nullptr. It is cleared after each item, so a
    // separator counts for one item only, and an item without one needs an empty
    // `separator_before`.
    const forms::MenuItem* above = nullptr;
    for (const auto& item : menu->items()) {
      if (item->separator) {
        above = item.get();
        continue;
      }
      ++items;
      // ASSERT rather than EXPECT, because the checks below dereference `row`.
      const CommandSpec* row = RowOf(menu->name, item->name);
      ASSERT_NE(row, nullptr) << item->name;
      EXPECT_EQ(item->caption, row->menu.caption);
      EXPECT_EQ(item->enabled, row->available) << item->name;
      EXPECT_EQ(above != nullptr ? above->name : "", row->menu.separator_before) << item->name;
      above = nullptr;
    }
  }
  // Each item met above had a row, so a lower count here means that some row's item was never met
  // in the bar.
  EXPECT_EQ(items, item_rows) << "a row names a menu title the bar does not have";
}

TEST_F(CommandTableWindowTest, EveryButtonIsARowShownAsAvailable) {
  StartWithoutDatabase();
  int buttons = 0;
  for (const auto& control : window_->form().controls()) {
    if (control->kind() != forms::ControlKind::kCommandButton) continue;
    ++buttons;
    const CommandSpec* found = nullptr;
    for (const CommandSpec& row : Rows()) {
      // Case is ignored because row and control may spell the name differently. A row without a
      // button has an empty name and cannot match a named control.
      if (SameName(row.button, control->name())) found = &row;
    }
    ASSERT_NE(found, nullptr) << control->name() << " starts nothing";
    EXPECT_EQ(control->enabled(), found->available) << control->name();
  }
  // Without this the test would pass on a form that has no buttons at all.
  EXPECT_GT(buttons, 0);
}

}  // namespace
}  // namespace qb
