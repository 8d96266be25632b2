// What the shell commands share when something goes wrong: one line on standard error with
// status 1, in the same words for the same failure, and the read-only open that reports them.
#pragma once

#include <string>

#include "database/database.h"

namespace qb::shell {

// Writes `message` and a line break to standard error; returns the exit status 1.
int Fail(const std::string& message);

// "Error opening or reading database PATH."
std::string ReadError(const std::string& path);

// Opens `path` read-only into `database`; on failure writes the error and leaves the exit
// status in `status`.
bool OpenReadOnly(const std::string& path, Database& database, int& status);

}  // namespace qb::shell
