/*
 * Switches descriptor 2 between the real standard error and a temporary file, keeping a duplicate
 * of the real one to return to. The constructor ends in Resume and the destructor starts with
 * Pause. When setup fails, capture_fd_ stays -1 and both do nothing.
 */
#include "platform/terminal/stderr_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace qb::term {
namespace {

int MakeUnlinkedTempFile() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/quillbox-stderr-XXXXXX";
  const int fd = mkostemp(path.data(), O_CLOEXEC);
  // The file lives on without its name until its last descriptor is closed.
  if (fd >= 0) unlink(path.c_str());
  return fd;
}

}  // namespace

void CopyCapturedText(int capture_fd, int out_fd) {
  char buffer[4096];
  off_t offset = 0;
  for (;;) {
    // pread leaves the file offset alone, which standard error shares while capturing.
    const ssize_t n = pread(capture_fd, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    offset += n;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(out_fd, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return;
      done += w;
    }
  }
}

StderrCapture::StderrCapture() {
  std::fflush(stderr);
  capture_fd_ = MakeUnlinkedTempFile();
  if (capture_fd_ < 0) return;
  // At least 3, so the copy cannot land on a standard descriptor that happens to be closed.
  saved_fd_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_fd_ < 0) {
    close(capture_fd_);
    capture_fd_ = -1;
    return;
  }
  Resume();
}

StderrCapture::~StderrCapture() {
  if (capture_fd_ < 0) return;
  Pause();
  close(saved_fd_);
  close(capture_fd_);
}

void StderrCapture::Pause() {
  if (!capturing_) return;
  // Flushed while descriptor 2 is still the file, so buffered text joins the capture.
  std::fflush(stderr);
  dup2(saved_fd_, STDERR_FILENO);
  capturing_ = false;
  CopyCapturedText(capture_fd_, STDERR_FILENO);
  if (ftruncate(capture_fd_, 0) != 0) return;
}

void StderrCapture::Resume() {
  if (capturing_ || capture_fd_ < 0) return;
  std::fflush(stderr);
  // Standard error shares this descriptor's offset: write on from the end, not into a hole.
  lseek(capture_fd_, 0, SEEK_END);
  dup2(capture_fd_, STDERR_FILENO);
  capturing_ = true;
}

}  // namespace qb::term
