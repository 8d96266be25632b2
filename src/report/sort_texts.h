// Sort texts: the order of a list of texts by plain byte comparison (a text that is a prefix
// of another first). Equal texts are identical wherever it is used, so any correct sort gives
// the one result; this one is a radix sort on the first 16 bytes with the rest compared only
// where those tie, so it stays linear however the input is ordered (already sorted or
// reversed included) and never moves the texts themselves.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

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

// Indexes 0..count-1 in ascending order of their texts: `key(i)` gives text i's key and
// `tie_less(a, b)` compares two texts whose keys are equal.
std::vector<uint32_t> SortTexts(size_t count, const std::function<TextKey(uint32_t)>& key,
                                const std::function<bool(uint32_t, uint32_t)>& tie_less);

}  // namespace qb
