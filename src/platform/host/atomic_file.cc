/*
 * Replaces a whole file by writing a NewFile from position 1 and committing it.
 */
#include "platform/host/atomic_file.h"

#include "platform/host/new_file.h"

namespace qb {

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  NewFile file(path);
  file.WriteAt(1, bytes.data(), bytes.size());
  file.Commit(/*replace_existing=*/true);
}

}  // namespace qb
