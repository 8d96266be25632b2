// A drive letter mapped to something that is neither an image file nor a block device: a
// named pipe must be refused at once, not wait for a writer that never comes.
#include "platform/fat/storage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/host/io_error.h"
#include "support/temp_dir.h"

namespace qb::fat {
namespace {

TEST(FileStorage, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
  testing::TempDir dir;
  const std::string pipe = dir.File("pipe.img");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const bool writable : {false, true}) {
    // Should the open wait for a writer, a writer comes after two seconds, so the test fails
    // instead of hanging; `rescued` tells.
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    bool rescued = false;
    std::thread rescuer([&] {
      std::unique_lock<std::mutex> lock(mutex);
      if (returned.wait_for(lock, std::chrono::seconds(2), [&] { return done; })) return;
      const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      rescued = fd >= 0;
      if (fd >= 0) ::close(fd);
    });
    try {
      OpenFileStorage(pipe, 0, writable);
      ADD_FAILURE() << "a named pipe was opened as a diskette";
    } catch (const IoError&) {
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      done = true;
    }
    returned.notify_one();
    rescuer.join();
    EXPECT_FALSE(rescued) << "the open waited for a writer (writable " << writable << ")";
  }
}

}  // namespace
}  // namespace qb::fat
