#include "ui/main_window_layout.h"

namespace qb {
namespace {

using enum forms::ControlKind;
using enum ColourRole;
using forms::style::kBorder;
using forms::style::kCentered;
using forms::style::kLocked;  // the user reads these; the program writes them

constexpr unsigned kScrolled = forms::style::kMultiLine | forms::style::kScrollBar;

// Rows and columns in the client area (under the title and the menu bar); status panel controls
// inside the frame's inside. Columns: name, kind, row, col, height, width, tab index, caption
// (or text), fg, bg as designed, container, array index, style; then the configured pair.
constexpr MainWindowControl kControls[] = {
    {{"DiskLabel", kLabel, 0, 2, 1, 25, 0, "&Disk Name   Free  # Files", 14, 8}, kMainWindow},
    {{"disklist", kListBox, 1, 1, 15, 27, 1, "", 11, 4}, kDiskList},
    {{"FileLabel", kLabel, 0, 30, 1, 20, 2, "F&ile Name  Comment", 14, 8}, kMainWindow},
    {{"filelist", kListBox, 1, 29, 15, 20, 3, "", 11, 4}, kFileList},
    {{"MessageLabel", kLabel, 0, 53, 1, 18, 4, "Quillbox &Messages", 14, 8}, kMainWindow},
    {{"message", kTextBox, 1, 50, 6, 27, 5, "", 15, 2, {}, -1, kScrolled | kLocked}, kMessage},
    {{kStatusFrameName, kFrame, 7, 50, 11, 27, 18, "", 0, 7}, kStatusFrame},
    {{"dbbutton", kCommandButton, 0, 10, 3, 14, 6, "12345678.QBW", 0, 7, kStatusFrameName}},
    {{"ZIPBtn", kCommandButton, 3, 0, 3, 10, 7, "Zip Off", 0, 7, kStatusFrameName}},
    {{"sizepanel", kTextBox, 3, 10, 3, 7, 20, "123K", 0, 7, kStatusFrameName, -1, kLocked}},
    {{"freebtn", kCommandButton, 3, 17, 3, 7, 8, "88%", 0, 7, kStatusFrameName}},
    {{"EditBtn", kCommandButton, 6, 0, 3, 10, 9, "Edit Off", 0, 7, kStatusFrameName}},
    {{"usedpanel", kTextBox, 6, 10, 3, 7, 19, "15", 0, 7, kStatusFrameName, -1, kLocked}},
    {{"maxbtn", kCommandButton, 6, 17, 3, 7, 10, "999", 0, 7, kStatusFrameName}},
    {{"DrvBtn", kLabel, 8, 53, 3, 6, 17, "A:", 0, 7, {}, -1, kBorder | kCentered}},
    {{"dirtext", kTextBox, 16, 1, 1, 37, 14, "", 14, 8, {}, -1, kLocked}, kMainWindow},
    {{"Label6", kLabel, 16, 38, 1, 11, 16, "<-Directory", 14, 8}, kMainWindow},
    {{"CommentLabel", kLabel, 17, 1, 1, 11, 11, "Commen&t:", 14, 8}, kMainWindow},
    {{"datetime", kTextBox, 17, 15, 1, 23, 13, "", 14, 8, {}, -1, kLocked}, kMainWindow},
    {{"Label5", kLabel, 17, 38, 1, 11, 15, "<-Date/Time", 14, 8}, kMainWindow},
    {{"commentwindow", kTextBox, 18, 1, 4, 76, 12, "", 15, 1, {}, -1, kScrolled}, kCommentWindow},
};

constexpr MenuDesign kMenus[] = {
    {"filemenu", "&File", true},         {"action", "&Action", true},
    {"search", "&Search", true},         {"utilities", "&Utilities", true},
    {"config", "&Configuration", false}, {"helpmenu", "&Help", false},
};

}  // namespace

std::span<const MainWindowControl> MainWindowControls() {
  return kControls;
}
std::span<const MenuDesign> MainWindowMenus() {
  return kMenus;
}

}  // namespace qb
