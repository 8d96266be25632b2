#include "platform/host/processors.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace qb {
namespace {

// Narrowed to one and then two of the processors it may use, the count follows; a count of
// every processor online would not.
TEST(Processors, TheCountIsOfTheProcessorsThisThreadMayRunOn) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  EXPECT_EQ(ProcessorsToRunOn(), static_cast<unsigned>(CPU_COUNT(&allowed)));
  cpu_set_t narrowed;
  CPU_ZERO(&narrowed);
  for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    CPU_SET(cpu, &narrowed);
    ++kept;
    ASSERT_EQ(sched_setaffinity(0, sizeof narrowed, &narrowed), 0);
    EXPECT_EQ(ProcessorsToRunOn(), static_cast<unsigned>(kept));
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
}

}  // namespace
}  // namespace qb
