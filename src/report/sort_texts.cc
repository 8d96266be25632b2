#include "report/sort_texts.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

namespace qb {
namespace {

using Wide = unsigned __int128;

Wide WideOf(const TextKey& key) {
  return (Wide{key[0]} << 64) | key[1];
}
TextKey KeyOf(Wide wide) {
  return {static_cast<uint64_t>(wide >> 64), static_cast<uint64_t>(wide)};
}

// The bits that differ between keys, gathered at the bottom of each key in their order. The
// other bits are the same in every key, so packed keys order and tie as the texts do, and the
// sort needs a pass only per digit of the bits that differ.
class Packer {
 public:
  explicit Packer(Wide differing) {
    for (int bit = 0; bit < 128;) {
      if (((differing >> bit) & 1) == 0) {
        ++bit;
        continue;
      }
      int end = bit;
      while (end < 128 && ((differing >> end) & 1) != 0) ++end;
      const int width = end - bit;
      runs_.push_back({bit, width == 128 ? ~Wide{0} : (Wide{1} << width) - 1, bits_});
      bits_ += width;
      bit = end;
    }
  }

  int bits() const { return bits_; }

  Wide Pack(Wide key) const {
    Wide packed = 0;
    for (const Run& run : runs_) packed |= ((key >> run.from) & run.mask) << run.to;
    return packed;
  }

 private:
  struct Run {
    int from;   // its lowest bit in the key
    Wide mask;  // its width
    int to;     // its lowest bit in the packed key
  };
  std::vector<Run> runs_;
  int bits_ = 0;
};

// The digits of the sort of one run: of up to 9 bits, so that their counts stay in the
// fastest cache and a pass writes to few places at once.
constexpr int kMostDigitBits = 9;
// The top digit, which cuts the list into runs: up to 11 bits, 2048 runs, each of which fits
// in a core's cache for a list of a few million keys.
constexpr int kTopDigitBits = 11;

// LSD radix sort of keys[0, n) on the lowest `bits` bits of their packed keys, using
// spare[0, n); returns where the result ended (keys or spare).
SortKey* SortRun(SortKey* keys, SortKey* spare, size_t n, int bits) {
  if (bits <= 0 || n < 2) return keys;
  const int passes = (bits + kMostDigitBits - 1) / kMostDigitBits;
  const int digit_bits = (bits + passes - 1) / passes;
  const size_t values = size_t{1} << digit_bits;
  std::array<uint32_t, size_t{1} << kMostDigitBits> next;
  for (int pass = 0; pass < passes; ++pass) {
    const int shift = pass * digit_bits;
    const auto digit = [&](const SortKey& key) {
      return static_cast<size_t>(WideOf(key.text) >> shift) & (values - 1);
    };
    std::fill_n(next.begin(), values, 0);
    for (size_t i = 0; i < n; ++i) ++next[digit(keys[i])];
    uint32_t at = 0;
    for (size_t v = 0; v < values; ++v) at += std::exchange(next[v], at);
    for (size_t i = 0; i < n; ++i) spare[next[digit(keys[i])]++] = keys[i];
    std::swap(keys, spare);
  }
  return keys;
}

// The indexes of the sorted keys[0, n) into order[0, n), each run of equal keys ordered by
// `tie_less`.
void PutOrder(const SortKey* keys, size_t n, uint32_t* order,
              const std::function<bool(uint32_t, uint32_t)>& tie_less) {
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && keys[j].text == keys[i].text) ++j;
    for (size_t k = i; k < j; ++k) order[k] = keys[k].index;
    if (j - i > 1) std::sort(order + i, order + j, tie_less);
    i = j;
  }
}

}  // namespace

std::vector<uint32_t> SortKeys(SortKey* keys, size_t count,
                               const std::function<bool(uint32_t, uint32_t)>& tie_less) {
  const int parts = PartsFor(count);
  std::vector<Wide> any(parts, 0), all(parts, ~Wide{0});
  InParallel(parts, [&](int part) {
    const auto [first, end] = PartRange(count, parts, part);
    Wide some = 0, every = ~Wide{0};
    for (size_t i = first; i < end; ++i) {
      const Wide wide = WideOf(keys[i].text);
      some |= wide;
      every &= wide;
    }
    any[part] = some;
    all[part] = every;
  });
  Wide some_one = 0, every_one = ~Wide{0};
  for (int part = 0; part < parts; ++part) {
    some_one |= any[part];
    every_one &= all[part];
  }
  const Packer packer(some_one ^ every_one);

  // The top digit first, on all parts at once: it cuts the list into runs, one per value,
  // each then sorted on the rest of the bits by one thread.
  const int top_bits = std::min(packer.bits(), kTopDigitBits);
  const int low_bits = packer.bits() - top_bits;
  const size_t values = size_t{1} << top_bits;
  const auto top = [low_bits, values](const SortKey& key) {
    return static_cast<size_t>(WideOf(key.text) >> low_bits) & (values - 1);
  };
  // Where each part puts its next key of each value of the top digit.
  std::vector<uint32_t> next(values * static_cast<size_t>(parts));
  InParallel(parts, [&](int part) {
    uint32_t* counts = next.data() + part * values;
    std::fill_n(counts, values, 0);
    const auto [first, end] = PartRange(count, parts, part);
    for (size_t i = first; i < end; ++i) {
      keys[i].text = KeyOf(packer.Pack(WideOf(keys[i].text)));
      ++counts[top(keys[i])];
    }
  });
  std::vector<size_t> run_start(values + 1);
  uint32_t at = 0;
  for (size_t v = 0; v < values; ++v) {
    run_start[v] = at;
    for (int part = 0; part < parts; ++part) at += std::exchange(next[part * values + v], at);
  }
  run_start[values] = count;
  const auto spare = std::make_unique_for_overwrite<SortKey[]>(count);
  InParallel(parts, [&](int part) {
    uint32_t* places = next.data() + part * values;
    const auto [first, end] = PartRange(count, parts, part);
    for (size_t i = first; i < end; ++i) spare[places[top(keys[i])]++] = keys[i];
  });

  // The runs are taken in turn by the parts, as their sizes may differ widely.
  std::vector<uint32_t> order(count);
  std::atomic<size_t> next_run{0};
  InParallel(parts, [&](int) {
    for (size_t v; (v = next_run++) < values;) {
      const size_t first = run_start[v], n = run_start[v + 1] - first;
      const SortKey* sorted = SortRun(spare.get() + first, keys + first, n, low_bits);
      PutOrder(sorted, n, order.data() + first, tie_less);
    }
  });
  return order;
}

}  // namespace qb
