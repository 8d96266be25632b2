/*
 * Enlarges a pipe's kernel buffer through fcntl, leaving one that is already as large alone.
 */
#include "app/pipe_buffer.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace qb {

void WidenPipeBuffer(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
  constexpr int kSize = 1 << 20;
  if (fcntl(fd, F_GETPIPE_SZ) < kSize) (void)fcntl(fd, F_SETPIPE_SZ, kSize);
}

}  // namespace qb
