// Reading a whole host text file (the configuration, the mtools drive maps) the one way the
// program does it: only a regular file is read, and nothing else is ever opened so that it
// could block.
#pragma once

#include <string>

namespace qb {

// The bytes of the file at `path`, unchanged. Throws IoError with errno when the file is
// missing or cannot be read, and when it is not a regular file: a directory (EISDIR), a FIFO
// or a device (EINVAL) is refused at once, without waiting for a writer or reading forever.
std::string ReadTextFile(const std::string& path);

}  // namespace qb
