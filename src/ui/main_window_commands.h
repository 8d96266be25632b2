// The main window's command table: one row per command with everything that starts it (its
// menu item, its status panel button, its keys in the two lists), whether this build has it,
// and its handler. The window builds its menus, buttons and list keys from the rows alone, so
// a command without a row cannot be started.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/forms/menu_bar.h"
#include "platform/terminal/event.h"

namespace qb {

class MainWindow;

// Where a command sits in the menu bar: an item of the title's menu, or with no item the title
// itself (a title without a menu is chosen like an item). Items appear in table order.
struct MenuPlace {
  std::string_view title{};             // the title's name; empty: in no menu
  std::string_view item{};              // the item's name
  std::string_view caption{};           // key names padded so that they line up
  std::string_view separator_before{};  // the name of a separator line above the item
  forms::Shortcut shortcut{};           // a key that chooses the item anywhere on the window
};

// The two lists take keys in their own notifications: Ins and Del as key codes (key-down),
// Ctrl letters as the characters they type (key-press).
enum class KeyList { kDiskList, kFileList };
enum class KeyNotification { kKeyDown, kKeyPress };

struct ListKey {
  KeyList list = KeyList::kDiskList;
  KeyNotification notification = KeyNotification::kKeyDown;
  int code = 0;  // 0: no key
};

constexpr ListKey KeyDown(KeyList list, int key_code) {
  return {list, KeyNotification::kKeyDown, key_code};
}
constexpr ListKey CtrlKey(KeyList list, char letter) {
  return {list, KeyNotification::kKeyPress, term::key::CtrlChar(letter)};
}

inline constexpr int kMaxListKeys = 2;

struct CommandSpec {
  std::string_view name{};  // the operation's name, as the rest of the system calls it
  MenuPlace menu{};
  std::string_view button{};  // the status panel button that starts it
  ListKey keys[kMaxListKeys] = {};
  // This build has its operation; the menu items and buttons of the others are disabled.
  bool available = false;
  void (*run)(MainWindow&) = nullptr;
};

}  // namespace qb
