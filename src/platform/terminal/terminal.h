// A terminal backend: shows the screen buffer and delivers input events. Two implementations:
// the ncursesw terminal for real use and the virtual terminal for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/terminal/event.h"
#include "platform/terminal/screen_buffer.h"

namespace qb::term {

class Terminal {
 public:
  virtual ~Terminal() = default;

  // The next input event, waiting at most `timeout_ms` (negative: wait for one);
  // nullopt when none came in time.
  virtual std::optional<Event> NextEvent(int timeout_ms) = 0;

  // Shows `screen`; only cells changed since the last flush need to reach the terminal.
  virtual void Flush(const ScreenBuffer& screen) = 0;
  // Shows a frame of work in progress, or leaves it out when the last frame went out a moment
  // ago (false): frames come at most as often as a user can see them, however fast the work
  // goes. A frame left out is shown by the next Flush.
  virtual bool FlushProgress(const ScreenBuffer& screen) {
    Flush(screen);
    return true;
  }

  virtual void Bell() = 0;

  // Milliseconds on a monotonic clock (injectable in tests).
  virtual int64_t NowMs() const = 0;

  // Gives the terminal to a child process (the shell) for the duration of `run`, then takes
  // it back and repaints everything on the next flush.
  virtual void RunOutside(const std::function<void()>& run) { run(); }
};

}  // namespace qb::term
