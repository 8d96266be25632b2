// Whole-file replacement that a crash cannot leave half written: the new contents go to a new
// file (new_file.h) that replaces the old one in one step once complete.
#pragma once

#include <string>

namespace qb {

// Writes `bytes` as the whole file `path`; throws IoError when that fails (the old file, if
// any, is then unchanged and no temporary file is left).
void WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace qb
