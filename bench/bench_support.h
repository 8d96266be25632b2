// What the database benchmarks share: writing a generated database file in two writes, and
// timing work by the wall clock with the median of several runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "database/database_layout.h"
#include "database/records.h"
#include "platform/host/binary_file.h"

namespace qb::bench {

// The header and the disk records of `table`, then `data` from the data area's first byte on.
inline void WriteDatabaseFile(const std::string& path, const std::vector<DiskRecord>& table,
                              const std::vector<uint8_t>& data) {
  const int slots = static_cast<int>(table.size());
  std::vector<uint8_t> head(DataAreaPosition(slots) - 1);
  EncodeHeader({static_cast<int16_t>(slots), 0, 0}, head.data());
  for (int k = 1; k <= slots; ++k) {
    EncodeDiskRecord(table[k - 1], head.data() + SlotPosition(k) - 1);
  }
  BinaryFile file = BinaryFile::Open(path, BinaryFile::Mode::kCreate);
  file.WriteAt(1, head);
  file.WriteAt(static_cast<int64_t>(head.size()) + 1, data);
  file.Close();
}

inline double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

inline double MedianOf(std::vector<double>& times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

inline double Median(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(Milliseconds(work));
  return MedianOf(times);
}

// The medians of `runs` timings of `ours` and of `plain`, taken in turns so that both see the
// same machine (caches, clock, other load).
std::pair<double, double> PairedMedians(int runs, const std::function<void()>& ours,
                                        const std::function<void()>& plain) {
  std::vector<double> ours_times;
  std::vector<double> plain_times;
  for (int i = 0; i < runs; ++i) {
    ours_times.push_back(Milliseconds(ours));
    plain_times.push_back(Milliseconds(plain));
  }
  return {MedianOf(ours_times), MedianOf(plain_times)};
}

}  // namespace qb::bench
