// The quicksort behind SortRecords; see sort_records.h.
#pragma once

#include <utility>
#include <vector>

namespace qb {

template <typename KeyAt, typename Swap>
void SortRecordsBy(int n, KeyAt key_at, Swap swap) {
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(1, n);
  while (!stack.empty()) {
    auto [lo, hi] = stack.back();
    if (lo >= hi) {
      stack.pop_back();
      continue;
    }
    int i = lo - 1;
    int j = hi;
    const auto pivot = key_at(hi);
    while (i < j) {
      ++i;
      --j;
      while (key_at(i) < pivot) ++i;
      while (key_at(j) > pivot && i < j) --j;
      if (i < j) swap(i, j);
    }
    if (i != hi && key_at(i) > key_at(hi)) swap(i, hi);
    // The smaller side is taken next, which bounds the stack.
    if (hi - i > i - lo) {
      stack.back() = {i + 1, hi};
      stack.emplace_back(lo, i - 1);
    } else {
      stack.back() = {lo, i - 1};
      stack.emplace_back(i + 1, hi);
    }
  }
}

}  // namespace qb
