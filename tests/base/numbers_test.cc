/*
 * Checks the number helpers against small tables: rounding with ties to even, narrowing to
 * integers, and reading a number off the front of a text.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const struct {
    double in;
    double out;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {66.5, 66}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(RoundToInt, ReportsOverflow) {
  EXPECT_EQ(RoundToInt16(32767.4), 32767);
  // The tie goes to the even 32768, which no longer fits; -32768.5 goes to the even -32768, which
  // does.
  EXPECT_FALSE(RoundToInt16(32767.5).has_value());
  EXPECT_EQ(RoundToInt16(-32768.5), -32768);
  EXPECT_FALSE(RoundToInt32(3e9).has_value());
}

TEST(ReadLeadingNumber, TakesTheLeadingNumberOnly) {
  const struct {
    const char* in;
    double out;
  } cases[] = {{"66.5", 66.5}, {" 60", 60},   {"12abc", 12}, {"abc", 0},   {"", 0},
               {"-7", -7},     {"1e3", 1000}, {"5e", 5},     {"+.5", 0.5}, {"-", 0}};
  for (const auto& c : cases) EXPECT_EQ(ReadLeadingNumber(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace qb
