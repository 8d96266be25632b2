// The settings of the session: what quillbxd.cfg holds, with the start-up defaults.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qb {

// Foreground and background colour (0..15) of one part of the main window.
struct ColourPair {
  int16_t fg = 0;
  int16_t bg = 0;
  bool operator==(const ColourPair&) const = default;
};

// The six colour pairs the configuration file stores, in file order.
enum class ColourRole { kMainWindow, kMessage, kDiskList, kFileList, kStatusFrame, kCommentWindow };
inline constexpr int kColourRoleCount = 6;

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
