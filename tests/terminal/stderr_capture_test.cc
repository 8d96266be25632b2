#include "platform/terminal/stderr_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace qb::term {
namespace {

// Points standard error at a file for the test and puts it back afterwards.
class StderrToFile {
 public:
  explicit StderrToFile(const std::string& path) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    FILE* f = std::fopen(path.c_str(), "w");
    dup2(fileno(f), STDERR_FILENO);
    std::fclose(f);
  }
  ~StderrToFile() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

TEST(StderrCaptureTest, HoldsWritesUntilPausedOrStoppedThenShowsThem) {
  qb::testing::TempDir dir;
  const std::string real = dir.File("stderr.txt");
  std::string during_screen;
  {
    StderrToFile redirect(real);
    {
      StderrCapture capture;
      std::fprintf(stderr, "one\n");
      during_screen = qb::testing::ReadFileBytes(real);
      capture.Pause();  // a child runs: it gets the real standard error
      std::fprintf(stderr, "child\n");
      capture.Resume();
      std::fprintf(stderr, "two\n");
    }
    std::fprintf(stderr, "after\n");
  }
  EXPECT_EQ(during_screen, "");
  // Nothing is lost or repeated, and no hole of zero bytes after the pause.
  EXPECT_EQ(qb::testing::ReadFileBytes(real), "one\nchild\ntwo\nafter\n");
}

}  // namespace
}  // namespace qb::term
