// The order in which the catalogue's quicksort (sort_records.h) leaves a run of elements, found
// without its quadratic cost. The procedure only compares keys, so it runs here over integer
// ranks; its scans for the next element not below or not above the pivot jump through two
// trees of range minima and maxima instead of stepping, which keeps an already sorted run with
// repeated keys at n log^2 n while giving exactly the procedure's result.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qb {

// `ranks[e]` is the key of element e (0-based) as a rank: equal keys equal ranks, and ranks in
// the keys' order. Returns, for each position 0..n-1, the element the procedure leaves there.
std::vector<int32_t> QuicksortOrder(std::span<const int32_t> ranks);

}  // namespace qb
