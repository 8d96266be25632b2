/*
 * Asks access() for write permission and words the common errno values itself. A missing file also
 * counts as not writable, with strerror's text as the reason.
 */
#include "platform/host/write_access.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qb {

std::string WhyNotWritable(const std::string& path) {
  if (access(path.c_str(), W_OK) == 0) return "";
  switch (errno) {
    case EACCES:
    case EPERM:
      return "you have no permission to write it";
    case EROFS:
      return "it lies on a file system mounted read-only";
    case ETXTBSY:
      return "it is in use as a running program";
    default:
      return std::strerror(errno);
  }
}

}  // namespace qb
