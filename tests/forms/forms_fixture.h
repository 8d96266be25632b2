// A virtual screen and an application for toolkit tests, with helpers that script keys and
// read the screen back.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "platform/forms/application.h"
#include "platform/terminal/virtual_terminal.h"
#include "support/checkpoint_terminal.h"

namespace qb::forms::testing {

using ScriptTerminal = qb::testing::CheckpointTerminal;

class FormsTest : public ::testing::Test {
 public:
  FormsTest() : app(terminal) {}

  void Key(int key_code, int shift = 0, uint8_t ch = 0) { terminal.PushKey(key_code, shift, ch); }
  void Type(const std::string& text) { terminal.PushText(text); }
  void Enter() { Key(term::key::kEnter, 0, 13); }
  void Escape() { Key(term::key::kEscape, 0, 27); }
  void Tab(bool back = false) { Key(term::key::kTab, back ? term::kShift : 0, back ? 0 : 9); }
  void Alt(char letter) { Key(letter, term::kAlt, 0); }
  // Runs `check` once the script so far is used up inside an open box or menu.
  void Then(std::function<void()> check) { terminal.Then(std::move(check)); }
  // Runs every scripted event without waiting for more, then shows the screen; every
  // checkpoint must have run.
  void Settle() {
    app.DoEvents();
    EXPECT_EQ(terminal.pending_checkpoints(), 0u);
  }

  std::string Row(int row) const { return terminal.RowText(row); }
  bool Shows(const std::string& utf8) const { return terminal.Contains(utf8); }
  term::Cell At(int row, int col) const { return terminal.screen().At(row, col); }

  ScriptTerminal terminal;
  Application app;
};

}  // namespace qb::forms::testing
