// Runs a peer tool (mkfs.fat, mcopy, zip, tmux, ...) for fixtures and checks.
#pragma once

#include <string>
#include <vector>

namespace qb::testing {

struct CommandResult {
  int status = -1;     // exit status; -1 when it could not run or was killed
  std::string output;  // standard output and standard error together
};

// Runs argv[0] with the arguments (no shell, so names need no quoting), optionally in `dir`
// and with `input` on standard input. The peer gets the test's environment with the settings
// a user may have for the peers pinned: the locale C.UTF-8, a HOME that does not exist (so no
// ~/.mtoolsrc), the mtools settings at their defaults (24-hour clock, yyyy-mm-dd dates,
// upper-case short names, code page 850) whatever $MTOOLSRC and /etc/mtools.conf say, no
// default options for zip or unzip, and none of the program's QUILLBOX_ variables.
CommandResult Run(const std::vector<std::string>& argv, const std::string& dir = "",
                  const std::string& input = "");

// Runs and fails the test when the exit status is not 0; returns the output.
std::string RunOk(const std::vector<std::string>& argv, const std::string& dir = "");

// The path of the program under test (build tree).
std::string QuillboxBinary();

}  // namespace qb::testing
