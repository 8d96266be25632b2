// Tests of reads that must never wait on a FIFO. Should the call under test block in its
// open, a writer comes after two seconds and lets it return, so the test fails instead of
// hanging; Returned() tells whether that rescue was needed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace qb::testing {

class FifoGuard {
 public:
  explicit FifoGuard(std::string fifo, std::chrono::seconds patience = std::chrono::seconds(2));
  ~FifoGuard();
  FifoGuard(const FifoGuard&) = delete;
  FifoGuard& operator=(const FifoGuard&) = delete;

  // Call once the call under test has returned; true when it returned by itself, false when it
  // had been waiting for the writer.
  bool Returned();

 private:
  std::mutex mutex_;
  std::condition_variable returned_;
  bool done_ = false;
  bool rescued_ = false;
  std::thread rescuer_;
};

}  // namespace qb::testing
