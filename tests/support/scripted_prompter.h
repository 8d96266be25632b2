// A prompter for tests: records every prompt in order and answers from queues. Running out of
// answers fails the test (never a hang, never a silent default).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "prompt/prompter.h"

namespace qb::testing {

struct Prompt {
  enum Kind { kMessageBox, kInputBox, kBell } kind = kMessageBox;
  std::string text;  // message text or input prompt
  std::string title;
  Buttons buttons = Buttons::kOk;
  Icon icon = Icon::kNone;
  std::string default_text;  // input boxes
};

class ScriptedPrompter : public Prompter {
 public:
  // Queue answers, consumed in order by MessageBox / InputBox.
  ScriptedPrompter& Answering(Answer answer);
  ScriptedPrompter& Typing(const std::string& text);

  Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                    Icon icon) override;
  std::string InputBox(const std::string& prompt, const std::string& title,
                       const std::string& default_text) override;
  void Bell() override;
  void SetMessage(const std::string& text) override;
  std::string Message() const override { return message_; }
  void SetBusy(bool busy) override { busy_ = busy; }

  const std::vector<Prompt>& prompts() const { return prompts_; }
  // Message box prompts only (bells and input boxes left out), in order.
  std::vector<Prompt> MessageBoxes() const;
  // Every text that MESSAGE held, in order.
  const std::vector<std::string>& messages() const { return messages_; }
  bool busy() const { return busy_; }
  int bells() const;
  bool AllAnswersUsed() const { return answers_.empty() && typed_.empty(); }

 private:
  std::deque<Answer> answers_;
  std::deque<std::string> typed_;
  std::vector<Prompt> prompts_;
  std::vector<std::string> messages_;
  std::string message_;
  bool busy_ = false;
};

}  // namespace qb::testing
