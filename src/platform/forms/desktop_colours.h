// The desktop colour table: the colours of what the toolkit draws itself (menus, title bars,
// dialogs, shadows), addressed by entry number as start-up sets them. Controls and forms carry
// their own colours; this table is only for the toolkit's own parts.
#pragma once

#include <array>
#include <cstdint>

namespace qb::forms {

// Entry numbers. Start-up sets nine of them by number: the menu colours (1, 2, 16, 17), the
// selected menu item (9, 10), the title bar (11, 12) and the menus' access letters (0).
enum class DesktopEntry : int {
  kMenuAccessKey = 0,  // access letters in the menu bar and the drop-down menus
  kMenuBarBack = 1,
  kMenuBarText = 2,
  kMenuDisabledText = 3,
  kDesktopBack = 4,  // the screen behind the forms
  kDesktopText = 5,
  kShadowText = 6,  // the colours that shadowed cells take
  kShadowBack = 7,
  kDialogBack = 8,        // message boxes and input boxes
  kSelectedItemBack = 9,  // the highlighted title or item of an open menu
  kSelectedItemText = 10,
  kTitleBarBack = 11,  // the active form's title bar
  kTitleBarText = 12,
  kInactiveTitleBack = 13,
  kInactiveTitleText = 14,
  kDialogText = 15,
  kMenuBack = 16,  // drop-down menus
  kMenuText = 17,
  kControlAccessKey = 18,  // access letters of labels, buttons and option buttons
  kDisabledText = 19,      // captions of disabled controls
  kIcon = 20,              // the icon of a message box
  kInputBack = 21,         // the text field of an input box
  kInputText = 22,
};
inline constexpr int kDesktopEntryCount = 23;

class DesktopColours {
 public:
  DesktopColours();

  // Entries outside 0..kDesktopEntryCount-1 and colours outside 0..15 are ignored.
  void Set(int entry, int colour);
  void Set(DesktopEntry entry, int colour) { Set(static_cast<int>(entry), colour); }
  uint8_t Get(int entry) const;
  uint8_t operator[](DesktopEntry entry) const { return Get(static_cast<int>(entry)); }

  // The table before anything was set: a grey desktop.
  void Reset();

 private:
  std::array<uint8_t, kDesktopEntryCount> colours_{};
};

}  // namespace qb::forms
