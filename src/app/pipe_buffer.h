// A larger kernel buffer for a pipe the program writes much into: the reader and the writer
// then take turns a few times per megabyte instead of every 64 KiB.
#pragma once

namespace qb {

// Asks for a 1 MiB buffer (the most an ordinary user may set by default) when `fd` is a pipe;
// nothing changes when it is not one or the system refuses.
void WidenPipeBuffer(int fd);

}  // namespace qb
