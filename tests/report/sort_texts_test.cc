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

TEST(SortTextsTest, LongListsSortedOnSeveralThreadsMatchByteOrder) {
  std::mt19937 random(11);
  const auto bytes = [&](size_t count, const std::string& alphabet) {
    std::string t;
    for (size_t k = 0; k < count; ++k) t += alphabet[random() % alphabet.size()];
    return t;
  };
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  // Just long enough to be shared out.
  constexpr int kTexts = 140000;
  std::vector<std::string> differing, crowded, one_key;
  for (int i = 0; i < kTexts; ++i) {
    // Keys that differ in every bit.
    differing.push_back(bytes(20, every_byte));
    // Most in one stretch of ties: a few names on many disks.
    crowded.push_back(i % 4 == 0 ? bytes(16, "AB") + bytes(6, "XYZ")
                                 : "README.TXT    " + bytes(2, "01") + bytes(8, "0123"));
  }
  // No bit differs in the first 16 bytes: one run of ties.
  for (int i = 0; i < 5000; ++i) one_key.push_back("SAME FIRST BYTES" + bytes(5, "AB"));
  for (const auto* texts : {&differing, &crowded, &one_key}) {
    EXPECT_EQ(OurOrder(*texts), Sorted(*texts));
  }
}

}  // namespace
}  // namespace qb
