/*
 * Wraps getcwd with a PATH_MAX buffer; a path too long for it gives ".", like other failures.
 */
#include "platform/host/working_directory.h"

#include <unistd.h>

#include <climits>
#include <vector>

namespace qb {

std::string HostWorkingDirectory() {
  std::vector<char> buffer(PATH_MAX);
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return ".";
  std::string directory = buffer.data();
  return directory == "/" ? "" : directory;
}

}  // namespace qb
