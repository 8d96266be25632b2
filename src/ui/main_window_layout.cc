#include "ui/main_window_layout.h"

namespace qb {
namespace {

using enum ControlType;
using enum ColourSource;

// Rows and columns in the client area (under the title and the menu bar); status panel controls
// inside the frame's inside. Colours are (background, foreground) as designed.
constexpr ControlDesign kControls[] = {
    {"DiskLabel", kLabel, 0, 2, 1, 25, 0, "&Disk Name   Free  # Files", 8, 14, kMainWindow, 0},
    {"disklist", kListBox, 1, 1, 15, 27, 1, "", 4, 11, kDiskList, 0},
    {"FileLabel", kLabel, 0, 30, 1, 20, 2, "F&ile Name  Comment", 8, 14, kMainWindow, 0},
    {"filelist", kListBox, 1, 29, 15, 20, 3, "", 4, 11, kFileList, 0},
    {"MessageLabel", kLabel, 0, 53, 1, 18, 4, "Quillbox &Messages", 8, 14, kMainWindow, 0},
    {"message", kTextBox, 1, 50, 6, 27, 5, "", 2, 15, kMessage, kMultiLine},
    {"QUILLBOXDATA", kFrame, 7, 50, 11, 27, 18, "", 7, 0, kStatusFrame, 0},
    {"dbbutton", kButton, 0, 10, 3, 14, 6, "12345678.QBW", 7, 0, kDesigned, kInStatusFrame},
    {"ZIPBtn", kButton, 3, 0, 3, 10, 7, "Zip Off", 7, 0, kDesigned, kInStatusFrame},
    {"sizepanel", kTextBox, 3, 10, 3, 7, 20, "123K", 7, 0, kDesigned, kInStatusFrame},
    {"freebtn", kButton, 3, 17, 3, 7, 8, "88%", 7, 0, kDesigned, kInStatusFrame},
    {"EditBtn", kButton, 6, 0, 3, 10, 9, "Edit Off", 7, 0, kDesigned, kInStatusFrame},
    {"usedpanel", kTextBox, 6, 10, 3, 7, 19, "15", 7, 0, kDesigned, kInStatusFrame},
    {"maxbtn", kButton, 6, 17, 3, 7, 10, "999", 7, 0, kDesigned, kInStatusFrame},
    {"DrvBtn", kLabel, 8, 53, 3, 6, 17, "A:", 7, 0, kDesigned, 0},
    {"dirtext", kTextBox, 16, 1, 1, 37, 14, "", 8, 14, kMainWindow, 0},
    {"Label6", kLabel, 16, 38, 1, 11, 16, "<-Directory", 8, 14, kMainWindow, 0},
    {"CommentLabel", kLabel, 17, 1, 1, 11, 11, "Commen&t:", 8, 14, kMainWindow, 0},
    {"datetime", kTextBox, 17, 15, 1, 23, 13, "", 8, 14, kMainWindow, 0},
    {"Label5", kLabel, 17, 38, 1, 11, 15, "<-Date/Time", 8, 14, kMainWindow, 0},
    {"commentwindow", kTextBox, 18, 1, 4, 76, 12, "", 1, 15, kCommentWindow, kMultiLine},
};

constexpr MenuDesign kMenus[] = {
    {"filemenu", "&File", true, false, {}},
    {"action", "&Action", true, false, {}},
    {"search", "&Search", true, false, {}},
    {"utilities", "&Utilities", true, false, {}},
    {"config", "&Configuration", false, true, Command::kConfiguration},
    {"helpmenu", "&Help", false, false, {}},
};

// Captions carry their key names, padded with blanks so that they line up.
constexpr MenuItemDesign kMenuItems[] = {
    {"filemenu", "opendatabase", "&Open a Database", Command::kOpenDatabase},
    {"filemenu", "filesep1", nullptr, {}},
    {"filemenu", "dosshell", "&Dos Shell", Command::kDosShell},
    {"filemenu", "filesep2", nullptr, {}},
    {"filemenu", "alldone", "E&xit", Command::kExit},
    {"action", "updatedisks", "&Add/Update Disks   Ins", Command::kAddUpdateDisks},
    {"action", "editcomments", "Add/Edit &Comments  Ins", Command::kToggleCommentEditing},
    {"action", "Actionsep1", nullptr, {}},
    {"action", "reporttoscreen", "Report to &Screen   ^S", Command::kReportToScreen},
    {"action", "report2file", "Report to &File     ^I", Command::kReportToFile},
    {"action", "report2print", "Report to &Print    ^P", Command::kReportToPrinter},
    {"action", "actionsep2", nullptr, {}},
    {"action", "restorefiles", "&Restore Files      ^R", Command::kRestoreFiles},
    {"action", "Actionsep3", nullptr, {}},
    {"action", "deletedisks", "&Delete Disks       Del", Command::kDeleteDisksMode},
    {"action", "deletefiles", "Delete &Files       Del", Command::kDeleteFilesMode},
    {"action", "Actionsep4", nullptr, {}},
    {"action", "label", "&Label Disks        ^L", Command::kLabelDisks},
    {"search", "filename", "&Filename", Command::kFileNameSearch},
    {"search", "comment", "&Comment", Command::kCommentSearch},
    {"search", "diskname", "&Diskname", Command::kDiskNameSearch},
    {"search", "duplicates", "D&uplicate Files", Command::kDuplicateFiles},
    {"search", "searchsep1", nullptr, {}},
    {"search", "searchcancel", "Cance&l Search Results", Command::kCancelSearchResults},
    {"utilities", "compress", "&Compress Database", Command::kCompressDatabase},
    {"utilities", "expand", "&Expand Database", Command::kExpandDatabase},
    {"utilities", "make", "&Make a Database", Command::kMakeDatabase},
    {"utilities", "utilitiessep1", nullptr, {}},
    {"utilities", "sortdisksbyname", "Sort Disknames by &Name        ^N",
     Command::kSortDisksByName},
    {"utilities", "sortdisksbyspace", "Sort Disknames by &Free Space  ^F",
     Command::kSortDisksBySpace},
    {"utilities", "utilitiessep2", nullptr, {}},
    {"utilities", "freespace", "Show Free &Space", Command::kShowFreeSpace},
    {"helpmenu", "help", "&Help\tF1", Command::kHelp},
    {"helpmenu", "aboutit", "&About", Command::kAbout},
};

using enum KeyNotification;

// Ins and Del come as key codes, the Ctrl keys as characters (Ctrl+L is 12).
constexpr ListKeyDesign kListKeys[] = {
    {KeyList::kDiskList, kKeyDown, 45, Command::kAddUpdateDisks},
    {KeyList::kDiskList, kKeyDown, 46, Command::kDeleteChosenDisk},
    {KeyList::kDiskList, kKeyPress, 12, Command::kLabelDisks},
    {KeyList::kDiskList, kKeyPress, 19, Command::kReportToScreen},
    {KeyList::kDiskList, kKeyPress, 9, Command::kReportToFile},
    {KeyList::kDiskList, kKeyPress, 16, Command::kReportToPrinter},
    {KeyList::kDiskList, kKeyPress, 14, Command::kSortDisksByName},
    {KeyList::kDiskList, kKeyPress, 6, Command::kSortDisksBySpace},
    {KeyList::kFileList, kKeyDown, 45, Command::kSingleCommentEdit},
    {KeyList::kFileList, kKeyDown, 46, Command::kDeleteChosenFile},
    {KeyList::kFileList, kKeyPress, 18, Command::kRestoreKeepingFilter},
};

}  // namespace

std::span<const ControlDesign> MainWindowControls() {
  return kControls;
}
std::span<const MenuDesign> MainWindowMenus() {
  return kMenus;
}
std::span<const MenuItemDesign> MainWindowMenuItems() {
  return kMenuItems;
}
std::span<const ListKeyDesign> MainWindowListKeys() {
  return kListKeys;
}

}  // namespace qb
