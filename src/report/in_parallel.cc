/*
 * Splits a list into contiguous parts and runs them at once, the calling thread doing its share.
 * PartsFor picks the number of parts, PartRange gives each its items, and InParallel runs and
 * joins them. `work` is called from several threads, so the parts must write to separate places.
 */
#include "report/in_parallel.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/host/processors.h"

namespace qb {
namespace {

constexpr int kMostParts = 8;
constexpr size_t kLeastItemsPerPart = size_t{1} << 16;

}  // namespace

int PartsFor(size_t items) {
  const size_t cores = ProcessorsToRunOn();
  return static_cast<int>(
      std::clamp<size_t>(items / kLeastItemsPerPart, 1, std::min<size_t>(cores, kMostParts)));
}

// The remainder goes to the first parts, one item each: 10 items in 4 parts give [0,3), [3,6),
// [6,8) and [8,10).
std::pair<size_t, size_t> PartRange(size_t count, int parts, int part) {
  const auto at = [&](int p) { return count / parts * p + std::min<size_t>(count % parts, p); };
  return {at(part), at(part + 1)};
}

void InParallel(int parts, const std::function<void(int part)>& work) {
  std::vector<std::exception_ptr> failures(static_cast<size_t>(std::max(parts, 1)));
  const auto run = [&](int part) {
    try {
      work(part);
    } catch (...) {
      // An exception leaving a thread's function would end the program, so it is kept for the
      // caller.
      failures[part] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(std::max(parts, 1)));
  std::vector<int> left_over;  // parts no thread could be started for
  for (int part = 1; part < parts; ++part) {
    try {
      threads.emplace_back(run, part);
    } catch (const std::system_error&) {
      left_over.push_back(part);
    }
  }
  run(0);
  for (const int part : left_over) run(part);
  // Joining comes before rethrowing, since destroying a joinable thread ends the program.
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace qb
