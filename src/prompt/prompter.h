// The one way an operation talks to the user: message and input boxes, the bell, the main
// window's message text (MESSAGE) and the busy pointer. The main window implements it with
// real dialogs; tests use a scripted prompter. Logic code never touches the forms toolkit.
#pragma once

#include <string>

namespace qb {

// kYesNoFocusNo: Yes and No with No under the cursor, for questions whose Yes destroys data.
enum class Buttons { kOk, kOkCancel, kYesNo, kYesNoFocusNo, kYesNoCancel, kRetryCancel };
enum class Icon { kNone, kExclamation, kQuestion, kInformation };
enum class Answer { kOk, kCancel, kYes, kNo, kRetry };

// The answer of a box closed without a choice (Esc, the close box): the one that changes
// nothing.
inline Answer EscapeAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      return Answer::kOk;
    case Buttons::kYesNo:
    case Buttons::kYesNoFocusNo:
      return Answer::kNo;
    case Buttons::kOkCancel:
    case Buttons::kYesNoCancel:
    case Buttons::kRetryCancel:
      break;
  }
  return Answer::kCancel;
}

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A modal message box; returns the button pressed.
  virtual Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                            Icon icon) = 0;

  // A modal input box with `default_text` shown selected; the text typed, empty on Cancel.
  virtual std::string InputBox(const std::string& prompt, const std::string& title,
                               const std::string& default_text) = 0;

  virtual void Bell() = 0;

  // The main window's message box (MESSAGE): replaced, and read back.
  virtual void SetMessage(const std::string& text) = 0;
  virtual std::string Message() const = 0;

  // The hourglass pointer while true; the default pointer again when false.
  virtual void SetBusy(bool busy) = 0;

  // Lets the screen catch up during long work, so progress texts are seen.
  virtual void ProcessPendingEvents() {}
};

// Texts are joined from literals with these breaks.
inline constexpr char kLineBreak[] = "\r\n";
inline constexpr char kParagraphBreak[] = "\r\n\r\n";

}  // namespace qb
