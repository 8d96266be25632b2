// A prompter nobody watches, for runs without a user (fuzzers, benchmarks): every box is
// answered with its first button (OK, Yes or Retry), every input box with one fixed text, and
// the bell and the pointer do nothing. Subclasses answer particular questions otherwise.
#pragma once

#include <string>
#include <utility>

#include "prompt/prompter.h"

namespace qb {

class AgreeingPrompter : public Prompter {
 public:
  explicit AgreeingPrompter(std::string typed = "") : typed_(std::move(typed)) {}

  Answer MessageBox(const std::string&, const std::string&, Buttons buttons, Icon) override {
    switch (buttons) {
      case Buttons::kYesNo:
      case Buttons::kYesNoFocusNo:
      case Buttons::kYesNoCancel:
        return Answer::kYes;
      case Buttons::kRetryCancel:
        return Answer::kRetry;
      case Buttons::kOk:
      case Buttons::kOkCancel:
        break;
    }
    return Answer::kOk;
  }
  std::string InputBox(const std::string&, const std::string&, const std::string&) override {
    return typed_;
  }
  void Bell() override {}
  void SetMessage(const std::string& text) override { message_ = text; }
  std::string Message() const override { return message_; }
  void SetBusy(bool) override {}

 private:
  std::string typed_;
  std::string message_;
};

}  // namespace qb
