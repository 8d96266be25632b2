// Message boxes: a modal dialog with a text (CR LF breaks lines, an empty line between
// paragraphs; long lines are wrapped), a title, an optional icon and one of the five button
// sets. Enter presses the focused button (the first one at the start), Esc presses Cancel or
// No where there is one (OK alone: OK), a button's first letter presses it, Left and Right
// move between the buttons. Returns the button pressed.
#pragma once

#include <string>
#include <vector>

#include "prompt/prompter.h"

namespace qb::forms {

class Application;

struct BoxButton {
  Answer answer;
  const char* caption;
};

// The buttons of a set, left to right.
std::vector<BoxButton> ButtonsOf(Buttons buttons);

Answer RunMessageBox(Application& app, const std::string& text, const std::string& title,
                     Buttons buttons, Icon icon);

}  // namespace qb::forms
