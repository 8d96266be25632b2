// What the end-to-end tests read off the main window's screen and the steps they share:
// which list has the focus, and the way from an empty folder to the Make a Database dialog.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace qb::testing {

inline constexpr int kDiskList = 0;
inline constexpr int kFileList = 1;

// Whether the list's frame (the Disk List is the first on the row under the headings, the
// File List the second) is drawn with the double line of the focused control.
inline bool ListHasFocus(const std::string& screen, int list) {
  const size_t headings = screen.find("Disk Name");
  if (headings == std::string::npos) return false;
  const size_t from = screen.find('\n', headings) + 1;
  const std::string line = screen.substr(from, screen.find('\n', from) - from);
  int corner = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const bool doubled = line.compare(i, 3, "╔") == 0;
    if (!doubled && line.compare(i, 3, "┌") != 0) continue;
    if (corner++ == list) return doubled;
  }
  return false;
}

// The program in `dir` (no database there) under `term`.
inline TmuxSession::Options InFolder(const TempDir& dir, const std::string& term) {
  TmuxSession::Options options;
  options.dir = dir.path().string();
  options.term = term;
  return options;
}

// No database in the folder: the open failure's box is up first.
inline bool WaitForOpenFailure(TmuxSession& tmux) {
  return tmux.WaitForText("Please select a different database for use.");
}

// From the main window to the Make a Database dialog with "db" typed as the name.
inline void StartMakingDatabaseDb(TmuxSession& tmux) {
  tmux.SendKey("M-u");
  ASSERT_TRUE(tmux.WaitForText("Make a Database"));
  tmux.SendKey("m");
  ASSERT_TRUE(tmux.WaitForText("Create a Quillbox for DOS Database"));
  tmux.SendText("db");
  ASSERT_TRUE(tmux.WaitForText("db "));
}

}  // namespace qb::testing
