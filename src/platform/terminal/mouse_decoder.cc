/*
 * Expands one ncurses button report into press and release events at its cell, all with the same
 * modifiers. A table gives each button's bits, and down_ remembers between reports which buttons
 * have a press still open, so a release without one can be recognised. Wheel steps bypass that
 * state.
 */
#include "platform/terminal/mouse_decoder.h"

#include <curses.h>

namespace qb::term {
namespace {

// MouseInput carries the mask as a plain integer, so a wider mmask_t would lose its high button
// bits there.
static_assert(sizeof(mmask_t) <= sizeof(MouseInput::bstate));

struct ButtonBits {
  MouseButton button;
  mmask_t pressed, released, clicked, double_clicked, triple_clicked;
};

// The order is that of down_, which Feed indexes with the same i.
constexpr std::array<ButtonBits, 3> kButtons = {{
    {MouseButton::kLeft, BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_CLICKED, BUTTON1_DOUBLE_CLICKED,
     BUTTON1_TRIPLE_CLICKED},
    {MouseButton::kMiddle, BUTTON2_PRESSED, BUTTON2_RELEASED, BUTTON2_CLICKED,
     BUTTON2_DOUBLE_CLICKED, BUTTON2_TRIPLE_CLICKED},
    {MouseButton::kRight, BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON3_CLICKED,
     BUTTON3_DOUBLE_CLICKED, BUTTON3_TRIPLE_CLICKED},
}};

int Modifiers(uint64_t bstate) {
  int shift = 0;
  if (bstate & BUTTON_SHIFT) shift |= kShift;
  if (bstate & BUTTON_CTRL) shift |= kCtrl;
  if (bstate & BUTTON_ALT) shift |= kAlt;
  return shift;
}

}  // namespace

std::vector<MouseEvent> MouseDecoder::Feed(const MouseInput& input) {
  std::vector<MouseEvent> out;
  const int shift = Modifiers(input.bstate);
  auto add = [&](MouseButton button, MouseAction action) {
    out.push_back(MouseEvent{button, action, input.row, input.col, shift});
  };
  for (size_t i = 0; i < kButtons.size(); ++i) {
    const ButtonBits& b = kButtons[i];
    const uint64_t s = input.bstate;
    // The highest count wins: a triple click gives three press and release pairs, six events.
    int clicks = 0;
    if (s & b.clicked) clicks = 1;
    if (s & b.double_clicked) clicks = 2;
    if (s & b.triple_clicked) clicks = 3;
    for (int n = 0; n < clicks; ++n) {
      add(b.button, MouseAction::kPress);
      add(b.button, MouseAction::kRelease);
    }
    // Handled before the release, so a report with both bits finds down_ set and adds no second
    // press.
    if (s & b.pressed) {
      add(b.button, MouseAction::kPress);
      down_[i] = true;
    }
    if (s & b.released) {
      if (!down_[i]) add(b.button, MouseAction::kPress);  // the press was lost in the merge
      add(b.button, MouseAction::kRelease);
    }
    if (s & (b.released | b.clicked | b.double_clicked | b.triple_clicked)) down_[i] = false;
  }
  // The wheel reports presses only.
  if (input.bstate & BUTTON4_PRESSED) add(MouseButton::kWheelUp, MouseAction::kPress);
  if (input.bstate & BUTTON5_PRESSED) add(MouseButton::kWheelDown, MouseAction::kPress);
  return out;
}

}  // namespace qb::term
