// The main window's design as data: every control with its kind, place, tab order, caption and
// designed colours; the menu tree with its captions; and the keys of the two lists. The window
// (main_window.h) builds itself from these tables and runs the commands they name.
#pragma once

#include <span>

namespace qb {

// Everything the window can start from a menu item, a button or a key.
enum class Command {
  kOpenDatabase,
  kDosShell,
  kExit,
  kAddUpdateDisks,
  kToggleCommentEditing,
  kReportToScreen,
  kReportToFile,
  kReportToPrinter,
  kRestoreFiles,          // the menu item: ends the results filter first
  kRestoreKeepingFilter,  // Ctrl+R in the File List
  kDeleteDisksMode,
  kDeleteFilesMode,
  kLabelDisks,
  kFileNameSearch,
  kCommentSearch,
  kDiskNameSearch,
  kDuplicateFiles,
  kCancelSearchResults,
  kCompressDatabase,
  kExpandDatabase,
  kMakeDatabase,
  kSortDisksByName,
  kSortDisksBySpace,
  kShowFreeSpace,
  kConfiguration,
  kHelp,
  kAbout,
  kDeleteChosenDisk,   // Del in the Disk List
  kDeleteChosenFile,   // Del in the File List
  kSingleCommentEdit,  // Ins in the File List
};

enum class ControlType { kLabel, kListBox, kTextBox, kFrame, kButton };

// Which colours a control takes: its designed ones, or a pair the configuration sets.
enum class ColourSource {
  kDesigned,
  kMainWindow,
  kMessage,
  kDiskList,
  kFileList,
  kStatusFrame,
  kCommentWindow,
};

struct ControlDesign {
  const char* name;
  ControlType type;
  int row, col, height, width;  // in the client area, or inside the status frame
  int tab_index;
  const char* caption;  // caption, or the text of a text box
  int back, fore;       // designed colours
  ColourSource colours;
  int flags;  // kInStatusFrame, kMultiLine
};

inline constexpr int kInStatusFrame = 1;  // placed inside the status frame
inline constexpr int kMultiLine = 2;      // a text box of several lines, with a scroll bar

inline constexpr char kStatusFrameName[] = "QUILLBOXDATA";

// In creation order: the frame before the drive button that lies over its corner, so that the
// button is drawn on top and gets the mouse.
std::span<const ControlDesign> MainWindowControls();

struct MenuDesign {
  const char* name;
  const char* caption;
  bool clears_message;  // choosing the title empties the message box
  // A title without items is chosen like an item and starts this.
  bool has_command;
  Command command;
};

struct MenuItemDesign {
  const char* menu;  // the title it belongs to
  const char* name;
  const char* caption;  // nullptr: a separator
  Command command;
};

std::span<const MenuDesign> MainWindowMenus();
std::span<const MenuItemDesign> MainWindowMenuItems();

// The keys of the two lists. Key codes come from the key-down notification, character codes
// from the key-press notification.
enum class KeyList { kDiskList, kFileList };
enum class KeyNotification { kKeyDown, kKeyPress };

struct ListKeyDesign {
  KeyList list;
  KeyNotification notification;
  int code;
  Command command;
};

std::span<const ListKeyDesign> MainWindowListKeys();

}  // namespace qb
