// The main window's design as data: every control with its kind, place, tab order, caption,
// designed colours and the configured colour pair it takes; and the menu bar's titles. The
// window (main_window.h) builds itself from these tables; its commands, with their menu items,
// buttons and keys, are in main_window_commands.h.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/forms/control_table.h"
#include "session/settings.h"

namespace qb {

struct MainWindowControl {
  forms::ControlSpec control;
  // The configured pair it takes (line 2 of the configuration); none: it keeps its design.
  std::optional<ColourRole> colours = std::nullopt;
};

// The form itself takes this pair too.
inline constexpr ColourRole kFormColours = ColourRole::kMainWindow;

inline constexpr char kStatusFrameName[] = "QUILLBOXDATA";

// In creation order: the frame before the drive button that lies over its corner, so that the
// button is drawn on top and gets the mouse.
std::span<const MainWindowControl> MainWindowControls();

// The menu bar's titles in order. Their items, and the title that is itself a command, are
// rows of the command table.
struct MenuDesign {
  std::string_view name;
  std::string_view caption;
  bool clears_message;  // choosing the title empties the message box
};

std::span<const MenuDesign> MainWindowMenus();

}  // namespace qb
