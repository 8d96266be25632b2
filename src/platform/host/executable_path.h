// Where the running program lies, so that files installed beside it can be found whatever the
// working directory.
#pragma once

#include <string>

namespace qb {

// The folder of the running executable (from /proc/self/exe), without a trailing slash; ""
// when it cannot be found.
std::string ExecutableDirectory();

}  // namespace qb
