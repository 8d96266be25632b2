/*
 * Plays the user for code that asks questions. A test queues answers and typed texts beforehand;
 * message boxes and input boxes each take from the front of their own queue, so only the order
 * within a queue matters. Every box and bell is logged in prompts_ in the order it happened, for
 * the test to inspect afterwards.
 */
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include "base/cp437.h"

namespace qb::testing {

ScriptedPrompter& ScriptedPrompter::Answering(Answer answer) {
  answers_.push_back(answer);
  return *this;
}

ScriptedPrompter& ScriptedPrompter::Typing(const std::string& text) {
  typed_.push_back(text);
  return *this;
}

Answer ScriptedPrompter::MessageBox(const std::string& text, const std::string& title,
                                    Buttons buttons, Icon icon) {
  prompts_.push_back({Prompt::kMessageBox, text, title, buttons, icon, {}});
  // Running out of answers fails the test without stopping it, so a value must still be returned:
  // OK where that is the sole button, otherwise Cancel.
  if (answers_.empty()) {
    ADD_FAILURE() << "no scripted answer for message box \"" << Cp437ToUtf8(title)
                  << "\": " << Cp437ToUtf8(text);
    return buttons == Buttons::kOk ? Answer::kOk : Answer::kCancel;
  }
  const Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::string ScriptedPrompter::InputBox(const std::string& prompt, const std::string& title,
                                       const std::string& default_text) {
  prompts_.push_back(
      {Prompt::kInputBox, prompt, title, Buttons::kOkCancel, Icon::kNone, default_text});
  if (typed_.empty()) {
    ADD_FAILURE() << "no scripted text for input box \"" << Cp437ToUtf8(title)
                  << "\": " << Cp437ToUtf8(prompt);
    return {};
  }
  std::string text = typed_.front();
  typed_.pop_front();
  return text;
}

void ScriptedPrompter::Bell() {
  Prompt bell;
  bell.kind = Prompt::kBell;
  prompts_.push_back(bell);
}

void ScriptedPrompter::SetMessage(const std::string& text) {
  // message_ holds just the latest text, while messages_ keeps the whole sequence, repeats
  // included.
  message_ = text;
  messages_.push_back(text);
}

std::vector<Prompt> ScriptedPrompter::MessageBoxes() const {
  std::vector<Prompt> boxes;
  for (const Prompt& p : prompts_) {
    if (p.kind == Prompt::kMessageBox) boxes.push_back(p);
  }
  return boxes;
}

int ScriptedPrompter::bells() const {
  int n = 0;
  // The comparison adds 1 for a bell and 0 for a box.
  for (const Prompt& p : prompts_) n += p.kind == Prompt::kBell;
  return n;
}

}  // namespace qb::testing
