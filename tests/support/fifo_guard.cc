#include "support/fifo_guard.h"

#include <fcntl.h>
#include <unistd.h>

namespace qb::testing {

FifoGuard::FifoGuard(std::string fifo, std::chrono::seconds patience)
    : rescuer_([this, fifo = std::move(fifo), patience] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (returned_.wait_for(lock, patience, [this] { return done_; })) return;
        // A writer that does not wait itself: it opens only while a reader is waiting.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        rescued_ = fd >= 0;
        if (fd >= 0) ::close(fd);
      }) {}

FifoGuard::~FifoGuard() {
  Returned();
}

bool FifoGuard::Returned() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  returned_.notify_one();
  if (rescuer_.joinable()) rescuer_.join();
  return !rescued_;
}

}  // namespace qb::testing
