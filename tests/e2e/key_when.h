// Keys sent to the program in tmux only once the screen is ready for them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/tmux_session.h"

namespace qb::testing {

// Presses `key` once `ready` shows, so no key reaches a form before it is up.
inline void KeyWhen(TmuxSession& tmux, const std::string& ready, const std::string& key) {
  ASSERT_TRUE(tmux.WaitForText(ready));
  tmux.SendKey(key);
}

}  // namespace qb::testing
