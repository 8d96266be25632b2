// The commands Quillbox runs from the shell, one row each: how `--help` lists it, its own help
// page, and how its arguments are declared on the command-line parser (CLI11). The parser in
// command_line.cc knows nothing of a command beyond its row.
#pragma once

#include <functional>
#include <span>

namespace CLI {
class App;
}

namespace qb {

// Runs a parsed command; returns its exit status (0 done, 1 an error was reported), or
// kWrongArguments for arguments the parser let through but the command refuses.
using ShellRun = std::function<int()>;
inline constexpr int kWrongArguments = 2;

struct ShellCommand {
  const char* name;      // "files"
  const char* synopsis;  // what follows the name: "DB DISKNAME"
  const char* summary;   // one line for the usage list
  const char* details;   // the rest of `quillbox help NAME`, lines ended by "\n"
  // Declares the positionals and options on `command` (bound to storage the returned run
  // keeps), and returns the run.
  ShellRun (*define)(CLI::App& command);
};

// Every shell command, in the order the usage lists them.
std::span<const ShellCommand> ShellCommands();

}  // namespace qb
