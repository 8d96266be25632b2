// Whether this process may write a file, and if not, why, in words for the user.
#pragma once

#include <string>

namespace qb {

// Empty when `path` can be written; otherwise the reason, such as "you have no permission to
// write it" or "it lies on a file system mounted read-only".
std::string WhyNotWritable(const std::string& path);

}  // namespace qb
