// A virtual terminal whose script can stop at checkpoints: when the scripted events run out
// inside a loop that waits, the next checkpoint runs (it may inspect the open dialog or menu and
// push more events) before the terminal reports the script exhausted. Lets a test look inside a
// modal dialog mid-way.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <utility>

#include "platform/terminal/virtual_terminal.h"

namespace qb::testing {

class CheckpointTerminal : public term::VirtualTerminal {
 public:
  void Then(std::function<void()> checkpoint) { checkpoints_.push_back(std::move(checkpoint)); }
  size_t pending_checkpoints() const { return checkpoints_.size(); }

  std::optional<term::Event> NextEvent(int timeout_ms) override {
    while (pending_events() == 0 && timeout_ms < 0 && !checkpoints_.empty()) {
      std::function<void()> next = std::move(checkpoints_.front());
      checkpoints_.pop_front();
      next();
    }
    return VirtualTerminal::NextEvent(timeout_ms);
  }

  void Enter() { PushKey(term::key::kEnter, 0, 13); }
  void Escape() { PushKey(term::key::kEscape, 0, 27); }
  void Tab() { PushKey(term::key::kTab, 0, 9); }

 private:
  std::deque<std::function<void()>> checkpoints_;
};

}  // namespace qb::testing
