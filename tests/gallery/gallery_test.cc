// The gallery on the virtual screen: every control is there, and a keyboard tour works.
#include "gallery.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "platform/terminal/virtual_terminal.h"

namespace qb::gallery {
namespace {

class GalleryTest : public ::testing::Test {
 protected:
  GalleryTest() : app(terminal), gallery(app) {
    gallery.form().Show();
    app.DoEvents();
  }
  void Key(int code, int shift = 0, uint8_t ch = 0) { terminal.PushKey(code, shift, ch); }
  void Settle() { app.DoEvents(); }

  term::VirtualTerminal terminal;
  forms::Application app;
  Gallery gallery;
};

TEST_F(GalleryTest, ShowsEveryControl) {
  for (const char* text :
       {"Forms Gallery", "File  Options  View  Help", "Name:", "Notes:", "A text box of several",
        "┌ Size ─", "( ) Small", "(•) Medium", "Picture box", "☺☻♥♦♣♠", "Fruits (sorted)",
        "│Apple ", "│Line 00001", "Drive, folder, files", "One", "Two", "Three", "Quit",
        "Status: Ready."}) {
    EXPECT_TRUE(terminal.Contains(text)) << text << "\n" << terminal.Dump();
  }
}

TEST_F(GalleryTest, AKeyboardTourReachesEveryKindOfControl) {
  terminal.PushText("Ann7");  // digits are discarded by the name box's key-press handler
  Settle();
  EXPECT_EQ(gallery.status(), "Name: Ann");
  EXPECT_EQ(terminal.bells(), 1);
  Key('B', term::kAlt);
  Key(term::key::kEnd);
  Settle();
  EXPECT_EQ(gallery.status(), "Big list: Line 32767");
  Key('L', term::kAlt);  // the Large option
  Settle();
  EXPECT_EQ(gallery.status(), "Size: Large");
  Key('R', term::kAlt);  // the third button of the array
  Settle();
  EXPECT_EQ(gallery.status(), "Clicked Three");
  Key(term::key::kF1 + 1);  // F2: a menu shortcut recolours the fruit list at once
  Settle();
  EXPECT_EQ(gallery.status(), "Lists blue");
  EXPECT_TRUE(terminal.Contains("Apple"));
}

}  // namespace
}  // namespace qb::gallery
