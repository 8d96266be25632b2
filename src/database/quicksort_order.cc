#include "database/quicksort_order.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace qb {
namespace {

// The run being sorted (1-based positions, as the procedure numbers them) with two trees over
// it: the least and the greatest rank under each node.
class Run {
 public:
  explicit Run(std::span<const int32_t> ranks) : n_(static_cast<int>(ranks.size())) {
    while (leaves_ < n_ + 1) leaves_ *= 2;
    least_.assign(2 * leaves_, std::numeric_limits<int32_t>::max());
    most_.assign(2 * leaves_, std::numeric_limits<int32_t>::min());
    rank_.assign(n_ + 1, 0);
    element_.assign(n_ + 1, 0);
    for (int p = 1; p <= n_; ++p) {
      rank_[p] = ranks[p - 1];
      element_[p] = p - 1;
      least_[leaves_ + p] = most_[leaves_ + p] = rank_[p];
    }
    for (int node = leaves_ - 1; node >= 1; --node) Pull(node);
  }

  int32_t rank(int p) const { return rank_[p]; }
  const std::vector<int32_t>& elements() const { return element_; }

  void Swap(int a, int b) {
    std::swap(rank_[a], rank_[b]);
    std::swap(element_[a], element_[b]);
    Set(a);
    Set(b);
  }

  // The first position from `p` on whose rank is not below `pivot` (one exists: the pivot's).
  int FirstNotBelow(int p, int32_t pivot) const {
    // Most scans stop within a few steps; the tree is for the long ones.
    for (int steps = 0; steps < kSteps; ++steps, ++p) {
      if (rank_[p] >= pivot) return p;
    }
    int node = leaves_ + p;
    if (most_[node] >= pivot) return p;
    while (node > 1) {
      if ((node & 1) == 0 && most_[node + 1] >= pivot) {
        node += 1;
        while (node < leaves_) node = most_[2 * node] >= pivot ? 2 * node : 2 * node + 1;
        return node - leaves_;
      }
      node /= 2;
    }
    return n_;  // not reached: the pivot stops the scan
  }

  // The last position from `p` down whose rank is not above `pivot`; 0 when there is none.
  int LastNotAbove(int p, int32_t pivot) const {
    for (int steps = 0; steps < kSteps && p >= 1; ++steps, --p) {
      if (rank_[p] <= pivot) return p;
    }
    if (p < 1) return 0;
    int node = leaves_ + p;
    if (least_[node] <= pivot) return p;
    while (node > 1) {
      if ((node & 1) == 1 && least_[node - 1] <= pivot) {
        node -= 1;
        while (node < leaves_) node = least_[2 * node + 1] <= pivot ? 2 * node + 1 : 2 * node;
        return node - leaves_;
      }
      node /= 2;
    }
    return 0;
  }

 private:
  static constexpr int kSteps = 8;

  void Pull(int node) {
    least_[node] = std::min(least_[2 * node], least_[2 * node + 1]);
    most_[node] = std::max(most_[2 * node], most_[2 * node + 1]);
  }
  void Set(int p) {
    int node = leaves_ + p;
    least_[node] = most_[node] = rank_[p];
    for (node /= 2; node >= 1; node /= 2) Pull(node);
  }

  int n_;
  int leaves_ = 1;  // leaf 0 is unused padding: positions are 1-based
  std::vector<int32_t> least_;
  std::vector<int32_t> most_;
  std::vector<int32_t> rank_;
  std::vector<int32_t> element_;
};

}  // namespace

std::vector<int32_t> QuicksortOrder(std::span<const int32_t> ranks) {
  const int n = static_cast<int>(ranks.size());
  Run run(ranks);
  // Step for step the procedure of SortRecordsBy (sort_records_inl.h); only the scans differ.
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
    const int32_t pivot = run.rank(hi);
    while (i < j) {
      ++i;
      --j;
      i = run.FirstNotBelow(i, pivot);
      if (i < j) j = std::max(i, run.LastNotAbove(j, pivot));
      if (i < j) run.Swap(i, j);
    }
    if (i != hi && run.rank(i) > run.rank(hi)) run.Swap(i, hi);
    if (hi - i > i - lo) {
      stack.back() = {i + 1, hi};
      stack.emplace_back(lo, i - 1);
    } else {
      stack.back() = {lo, i - 1};
      stack.emplace_back(i + 1, hi);
    }
  }
  return {run.elements().begin() + 1, run.elements().end()};
}

}  // namespace qb
