// How many threads are worth running at once.
#pragma once

namespace qb {

// The processors this process may run on (its affinity, as `taskset` or a container's cpuset
// sets it), at least 1: more threads than that only take turns on them.
unsigned ProcessorsToRunOn();

}  // namespace qb
