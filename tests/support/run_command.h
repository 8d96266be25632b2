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
// and with `input` on standard input.
CommandResult Run(const std::vector<std::string>& argv, const std::string& dir = "",
                  const std::string& input = "");

// Runs and fails the test when the exit status is not 0; returns the output.
std::string RunOk(const std::vector<std::string>& argv, const std::string& dir = "");

// The path of the program under test (build tree).
std::string QuillboxBinary();

}  // namespace qb::testing
