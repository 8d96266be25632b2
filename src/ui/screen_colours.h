// The five items the colour dialog sets, the main-window controls each one colours, and the
// six colour pairs the configuration file stores as the main window shows them.
#pragma once

#include <array>
#include <string_view>

#include "session/session.h"
#include "session/settings.h"

namespace qb {

class MainWindow;

enum class ColourItem { kMainMenu, kDataWindows, kCommentWindow, kSubMenus, kButtonBox };
inline constexpr int kColourItemCount = 5;

// The name the colour dialog shows for the item ("Main Menu", ...).
std::string_view ColourItemName(ColourItem item);

// The item's current colours, read from its first control: the form, DISKLIST, COMMENTWINDOW,
// MESSAGE or QUILLBOXDATA.
ColourPair ItemColours(MainWindow& window, ColourItem item);

// Gives the item's controls `colours` (the Button Box's buttons and panels the background
// only, then the ZIP and Edit buttons their switch colours), and keeps the session's colours
// in step.
void ApplyItemColours(MainWindow& window, Session& session, ColourItem item, ColourPair colours);

// The main window's current colours in the order of the configuration file.
std::array<ColourPair, kColourRoleCount> ShownColours(MainWindow& window);

}  // namespace qb
