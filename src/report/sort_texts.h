// Sort texts: the order of a list of texts by plain byte comparison (a text that is a prefix
// of another first). Equal texts are identical wherever it is used, so any correct sort gives
// the one result; this one is a radix sort on the first 16 bytes with the rest compared only
// where those tie, so it stays linear however the input is ordered (already sorted or
// reversed included) and never moves the texts themselves. Only the bits that differ between
// the keys are sorted on; the top digit of them cuts the list into runs that several threads
// then sort each in their cache.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "report/in_parallel.h"

namespace qb {

// The first 16 bytes of a text as two numbers in text order (bytes as unsigned, a short text
// padded with 0 bytes).
using TextKey = std::array<uint64_t, 2>;

inline TextKey KeyOfText(const char* text, size_t length) {
  uint8_t bytes[16] = {};
  std::memcpy(bytes, text, length < 16 ? length : 16);
  TextKey key{};
  for (int i = 0; i < 16; ++i) key[i / 8] = (key[i / 8] << 8) | bytes[i];
  return key;
}

// Text `index`'s key, as the sort carries it.
struct SortKey {
  TextKey text;
  uint32_t index;
};

// Indexes in ascending order of their texts, given the key of each text 0..count-1 in
// keys[0, count) in any order (the keys are reordered); `tie_less(a, b)` compares two texts
// whose keys are equal, and may be called from several threads at once.
std::vector<uint32_t> SortKeys(SortKey* keys, size_t count,
                               const std::function<bool(uint32_t, uint32_t)>& tie_less);

// The same where `key(i)` gives text i's key; it too may be called from several threads.
template <typename KeyOf>
std::vector<uint32_t> SortTexts(size_t count, KeyOf key,
                                const std::function<bool(uint32_t, uint32_t)>& tie_less) {
  // Not zeroed first: each part's keys are first written by the thread that makes them.
  const auto keys = std::make_unique_for_overwrite<SortKey[]>(count);
  const int parts = PartsFor(count);
  InParallel(parts, [&](int part) {
    const auto [first, end] = PartRange(count, parts, part);
    for (size_t i = first; i < end; ++i) {
      keys[i] = {key(static_cast<uint32_t>(i)), static_cast<uint32_t>(i)};
    }
  });
  return SortKeys(keys.get(), count, tie_less);
}

}  // namespace qb
