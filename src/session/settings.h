// The settings of the session: what quillbxd.cfg holds, with the start-up defaults.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qb {

// The configuration file's name in the current directory, found case-blind (FindDosName).
inline constexpr char kConfigurationFileName[] = "quillbxd.cfg";

// Foreground and background colour (0..15) of one part of the main window.
struct ColourPair {
  int16_t fg = 0;
  int16_t bg = 0;
  bool operator==(const ColourPair&) const = default;
};

// The six colour pairs the configuration file stores, in file order. The main window's design
// (ui/main_window_layout.cc) names the role each of its controls takes.
enum class ColourRole { kMainWindow, kMessage, kDiskList, kFileList, kStatusFrame, kCommentWindow };
inline constexpr int kColourRoleCount = static_cast<int>(ColourRole::kCommentWindow) + 1;

struct Settings {
  std::string data_drive = "A:";
  int16_t report_body_lines = 53;
  int16_t printlines_per_page = 60;  // always report body lines + 7
  int16_t report_type = 1;
  int16_t archive_switch = 0;  // -1 on, 0 off
  int16_t comment_editing_switch = 0;
  // As the main window is designed: (fg, bg) of main window, MESSAGE, DISKLIST, FILELIST,
  // QUILLBOXDATA, COMMENTWINDOW.
  std::array<ColourPair, kColourRoleCount> colours = {
      {{0, 8}, {15, 2}, {11, 4}, {11, 4}, {0, 7}, {15, 1}}};

  ColourPair& colour(ColourRole role) { return colours[static_cast<int>(role)]; }
  const ColourPair& colour(ColourRole role) const { return colours[static_cast<int>(role)]; }
};

}  // namespace qb

namespace qb {

// A colour number from the file or the dialog as the screen can show it: values outside
// 0..15 (the file is not checked when read) are drawn as the nearest valid colour.
inline uint8_t ShownColour(int16_t colour) {
  return static_cast<uint8_t>(colour < 0 ? 0 : colour > 15 ? 15 : colour);
}

// The report type as the reports can use it: 1..5, others shown as the nearest.
inline int16_t UsableReportType(int16_t report_type) {
  return report_type < 1 ? 1 : report_type > 5 ? 5 : report_type;
}

}  // namespace qb
