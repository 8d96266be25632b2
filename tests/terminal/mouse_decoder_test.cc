/*
 * Feeds ncurses mouse reports to a MouseDecoder and compares the events it returns, flattened to
 * one string by Text, with literals. A decoder remembers a button's press from one Feed call to
 * the next, so a test keeps one decoder for a sequence and builds a new one for independent
 * reports.
 */
#include "platform/terminal/mouse_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace qb::term {
namespace {

std::string Text(const std::vector<MouseEvent>& events) {
  // Indexed by the numeric value of MouseButton, so the order must follow the enumerators.
  static const char* kNames[] = {"left", "right", "middle", "wheelup", "wheeldown"};
  std::string out;
  for (const MouseEvent& e : events) {
    out += std::string(kNames[static_cast<int>(e.button)]) +
           (e.action == MouseAction::kPress ? " press " : " release ") + std::to_string(e.row) +
           "," + std::to_string(e.col) + (e.shift ? " shift=" + std::to_string(e.shift) : "") +
           "; ";
  }
  return out;
}

TEST(MouseDecoderTest, PressThenReleasePassThrough) {
  MouseDecoder decoder;
  EXPECT_EQ(Text(decoder.Feed({BUTTON1_PRESSED, 3, 4})), "left press 3,4; ");
  // No press is added here because the decoder already saw one, and the release keeps its own
  // column, 5 instead of 4.
  EXPECT_EQ(Text(decoder.Feed({BUTTON1_RELEASED, 3, 5})), "left release 3,5; ");
  EXPECT_EQ(Text(decoder.Feed({BUTTON3_PRESSED, 0, 0})), "right press 0,0; ");
  EXPECT_EQ(Text(decoder.Feed({BUTTON3_RELEASED, 0, 0})), "right release 0,0; ");
}

TEST(MouseDecoderTest, MergedReportsBecomePressAndRelease) {
  struct Case {
    const char* what;
    mmask_t bstate;
    const char* expected;
  };
  // Each report is fed at row 2, column 9. Shift counts 1 and Ctrl 2, so both together print as
  // shift=3.
  const Case cases[] = {
      {"lone release (press lost)", BUTTON1_RELEASED, "left press 2,9; left release 2,9; "},
      {"clicked", BUTTON3_CLICKED, "right press 2,9; right release 2,9; "},
      {"double clicked", BUTTON1_DOUBLE_CLICKED,
       "left press 2,9; left release 2,9; left press 2,9; left release 2,9; "},
      {"press and release bits together", BUTTON1_PRESSED | BUTTON1_RELEASED,
       "left press 2,9; left release 2,9; "},
      {"middle", BUTTON2_CLICKED, "middle press 2,9; middle release 2,9; "},
      {"wheel up", BUTTON4_PRESSED, "wheelup press 2,9; "},
      {"wheel down", BUTTON5_PRESSED, "wheeldown press 2,9; "},
      {"shift and ctrl", BUTTON1_CLICKED | BUTTON_SHIFT | BUTTON_CTRL,
       "left press 2,9 shift=3; left release 2,9 shift=3; "},
      {"movement only", REPORT_MOUSE_POSITION, ""},
  };
  for (const Case& c : cases) {
    // A fresh decoder per case, or a button left down by one report would change how the next is
    // completed.
    MouseDecoder decoder;
    EXPECT_EQ(Text(decoder.Feed({c.bstate, 2, 9})), c.expected) << c.what;
  }
}

TEST(MouseDecoderTest, ReleaseAfterResetIsCompletedWithAPress) {
  MouseDecoder decoder;
  decoder.Feed({BUTTON1_PRESSED, 1, 1});
  decoder.Reset();  // e.g. the terminal was given to a child while the button was down
  EXPECT_EQ(Text(decoder.Feed({BUTTON1_RELEASED, 1, 1})), "left press 1,1; left release 1,1; ");
}

}  // namespace
}  // namespace qb::term
