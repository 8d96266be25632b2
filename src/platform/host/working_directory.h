// The host's working directory (getcwd), as the directory of a database named without one.
// Not the data drive's current directory: that is the DOS service CurrentDirectory of
// disk/disk_services.h.
#pragma once

#include <string>

namespace qb {

// The working directory as an absolute path without a trailing slash; "" for the root, so that
// directory + "/" + name gives the path back; "." when it cannot be found.
std::string HostWorkingDirectory();

}  // namespace qb
