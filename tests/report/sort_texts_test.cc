#include "report/sort_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace qb {
namespace {

// Byte order over std::string, the oracle (char_traits<char> compares as unsigned).
std::vector<std::string> Sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

std::vector<std::string> OurOrder(const std::vector<std::string>& texts) {
  const std::vector<uint32_t> order = SortTexts(
      texts.size(), [&](uint32_t i) { return KeyOfText(texts[i].data(), texts[i].size()); },
      [&](uint32_t a, uint32_t b) { return texts[a] < texts[b]; });
  std::vector<std::string> out;
  for (uint32_t i : order) out.push_back(texts[i]);
  return out;
}

TEST(SortTextsTest, MatchesByteOrderOnHardInputs) {
  std::mt19937 random(7);
  std::vector<std::string> texts;
  const std::string alphabet = std::string("AB \x80\xff", 5);
  for (int i = 0; i < 5000; ++i) {
    // Long shared prefixes (ties beyond 16 bytes), prefixes of one another, high bytes.
    std::string t = i % 3 == 0 ? "DISK00001  F0000" : "";
    const int length = static_cast<int>(random() % 24);
    for (int k = 0; k < length; ++k) t += alphabet[random() % alphabet.size()];
    texts.push_back(t);
  }
  EXPECT_EQ(OurOrder(texts), Sorted(texts));
  // Already sorted and reversed input.
  std::vector<std::string> sorted = Sorted(texts);
  EXPECT_EQ(OurOrder(sorted), sorted);
  std::reverse(sorted.begin(), sorted.end());
  EXPECT_EQ(OurOrder(sorted), Sorted(texts));
  EXPECT_TRUE(OurOrder({}).empty());
}

}  // namespace
}  // namespace qb
