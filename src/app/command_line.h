// The program's entry: the full-screen catalogue when started without arguments, otherwise
// --help, --version and the inspection commands for scripts.
#pragma once

namespace qb {

// Returns the process exit status: 0 done, 1 an error was reported, 2 wrong arguments.
int RunCommandLine(int argc, char** argv);

}  // namespace qb
