// Keeps stray writes to standard error off the screen: while the screen is up, file
// descriptor 2 goes to an unlinked temporary file, and what was written there is shown on the
// real standard error when the screen is put away (at the end, or before a child program).
#pragma once

namespace qb::term {

class StderrCapture {
 public:
  // Starts capturing; if no temporary file can be made, standard error is left alone.
  StderrCapture();
  // Stops and shows what was captured.
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts the real standard error back and shows (then forgets) what was captured so far.
  void Pause();
  // Captures again after Pause.
  void Resume();

  // For the fatal-signal handler, which restores and shows without this object.
  int saved_fd() const { return saved_fd_; }
  int capture_fd() const { return capture_fd_; }

 private:
  int saved_fd_ = -1;    // the real standard error
  int capture_fd_ = -1;  // the temporary file
  bool capturing_ = false;
};

// Copies everything in `capture_fd` (from its start) to `out_fd`. Async-signal-safe.
void CopyCapturedText(int capture_fd, int out_fd);

}  // namespace qb::term
