#include "report/sort_texts.h"

#include <algorithm>
#include <utility>

namespace qb {
namespace {

struct Key {
  TextKey text;
  uint32_t index;
};

constexpr size_t kDigitValues = size_t{1} << 16;

// The 16-bit digit d (0 the least significant) of a key.
uint32_t Digit(const TextKey& key, int d) {
  return static_cast<uint32_t>((key[1 - d / 4] >> (16 * (d % 4))) & 0xFFFF);
}

// LSD radix sort of keys[0, n) by their text keys, using spare[0, n); the result ends in keys.
void RadixSort(Key* keys, Key* spare, size_t n) {
  constexpr int kDigits = 8;
  // Bits set in some key and bits set in every key: a digit where the two agree is the same
  // in all texts and needs no pass.
  TextKey any{0, 0}, all{~uint64_t{0}, ~uint64_t{0}};
  for (size_t i = 0; i < n; ++i) {
    for (int w = 0; w < 2; ++w) {
      any[w] |= keys[i].text[w];
      all[w] &= keys[i].text[w];
    }
  }
  std::vector<uint32_t> digit_count(kDigitValues);
  bool in_spare = false;
  for (int d = 0; d < kDigits; ++d) {
    if (Digit(any, d) == Digit(all, d)) continue;
    std::fill(digit_count.begin(), digit_count.end(), 0);
    for (size_t i = 0; i < n; ++i) ++digit_count[Digit(keys[i].text, d)];
    uint32_t at = 0;
    for (uint32_t& c : digit_count) at += std::exchange(c, at);
    for (size_t i = 0; i < n; ++i) spare[digit_count[Digit(keys[i].text, d)]++] = keys[i];
    std::swap(keys, spare);
    in_spare = !in_spare;
  }
  if (in_spare) std::copy(keys, keys + n, spare);  // back into the caller's keys
}

}  // namespace

std::vector<uint32_t> SortTexts(size_t count, const std::function<TextKey(uint32_t)>& key,
                                const std::function<bool(uint32_t, uint32_t)>& tie_less) {
  std::vector<Key> keys(count);
  for (size_t i = 0; i < count; ++i)
    keys[i] = {key(static_cast<uint32_t>(i)), static_cast<uint32_t>(i)};
  std::vector<Key> spare(count);
  RadixSort(keys.data(), spare.data(), count);
  spare = {};
  std::vector<uint32_t> order(count);
  for (size_t i = 0; i < count;) {
    size_t j = i + 1;
    while (j < count && keys[j].text == keys[i].text) ++j;
    for (size_t k = i; k < j; ++k) order[k] = keys[k].index;
    if (j - i > 1) {
      std::sort(order.begin() + static_cast<std::ptrdiff_t>(i),
                order.begin() + static_cast<std::ptrdiff_t>(j), tie_less);
    }
    i = j;
  }
  return order;
}

}  // namespace qb
