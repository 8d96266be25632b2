/*
 * Checks that work split into numbered parts runs completely, reports one predictable failure, and
 * divides items into ranges without gaps.
 */
#include "report/in_parallel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace qb {
namespace {

TEST(InParallelTest, RunsEachPartOnceAndThrowsTheLowestPartsFailure) {
  std::vector<int> runs(6);
  // Each part touches only its own element, so the counts need no lock.
  InParallel(6, [&](int part) { ++runs[part]; });
  EXPECT_EQ(runs, std::vector<int>(6, 1));

  std::vector<int> ran(4);
  try {
    InParallel(4, [&](int part) {
      ran[part] = 1;
      if (part == 3) throw std::runtime_error("three");
      // Parts 1 and 3 both fail; the failure of part 1 must come out, whichever throws first.
      if (part == 1) throw std::runtime_error("one");
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "one");
  }
  EXPECT_EQ(ran, std::vector<int>(4, 1));  // the others still ran to their end
}

TEST(InParallelTest, PartsShareTheItemsEvenlyInOrder) {
  for (const size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{1000003}}) {
    for (const int parts : {1, 3, 8}) {
      size_t at = 0;
      for (int part = 0; part < parts; ++part) {
        const auto [first, end] = PartRange(count, parts, part);
        // Each range starts where the last one ended, so no item is skipped or shared; 7 items in
        // 3 parts give sizes of 2 or 3.
        EXPECT_EQ(first, at);
        EXPECT_LE(end - first, count / parts + 1);
        EXPECT_GE(end - first, count / parts);
        at = end;
      }
      EXPECT_EQ(at, count) << count << " " << parts;
    }
  }
  EXPECT_EQ(PartsFor(100), 1);
  EXPECT_GE(PartsFor(size_t{1} << 24), 1);
  EXPECT_LE(PartsFor(size_t{1} << 24), 8);
}

}  // namespace
}  // namespace qb
