// Work shared out over the machine's cores: a report's lists run to millions of entries, and
// each part of such a list is made on a thread of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

namespace qb {

// How many parts a list of `items` is shared into: one per core, up to 8, and a short list
// (where a thread would cost more than it saves) in one.
int PartsFor(size_t items);

// The items [first, end) of `part` when `count` items are shared evenly into `parts`.
std::pair<size_t, size_t> PartRange(size_t count, int parts, int part);

// Runs work(part) for each part 0..parts-1, part 0 on the calling thread and the others on
// threads of their own, and returns when all have. An exception thrown by a part is thrown
// again here once all have ended (that of the lowest part when several threw).
void InParallel(int parts, const std::function<void(int part)>& work);

}  // namespace qb
