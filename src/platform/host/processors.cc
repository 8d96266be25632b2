#include "platform/host/processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace qb {

unsigned ProcessorsToRunOn() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&allowed));
  }
  // More processors than a cpu_set_t holds, or no affinity to ask: every one that is online.
  return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace qb
