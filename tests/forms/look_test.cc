// What the screen shows: colours as set (also changed at run time), every CP437 byte as its
// glyph, box drawing, focus marks, shadows.
#include "forms_fixture.h"
#include "platform/forms/command_button.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/option_button.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/text_box.h"

namespace qb::forms::testing {
namespace {

class LookTest : public FormsTest {
 protected:
  LookTest() : form(app, "mainmenu", "Quillbox for DOS Version 8.00") { form.SetColours(0, 8); }
  Form form;
};

TEST_F(LookTest, ColoursAreDrawnAsSetAndChangesShowAtOnce) {
  auto& list = form.Add<ListBox>(
      {.name = "disklist", .row = 1, .col = 1, .height = 15, .width = 27, .fg = 11, .bg = 4});
  auto& label = form.Add<Label>(
      {.name = "DiskLabel", .row = 0, .col = 2, .width = 25, .caption = "&Disk Name", .fg = 14});
  list.AddItem("BACKUP01     360K  42");
  form.Show();
  Settle();
  const Rect r = list.ScreenRect();
  EXPECT_EQ(At(r.row + 1, r.col + 1).fg, 11);
  EXPECT_EQ(At(r.row + 1, r.col + 1).bg, 4);
  const Rect l = label.ScreenRect();
  EXPECT_EQ(At(l.row, l.col + 1).fg, 14);  // "i", label colour on the form's grey
  EXPECT_EQ(At(l.row, l.col + 1).bg, 8);
  EXPECT_EQ(At(l.row, l.col).fg, app.desktop_colours()[DesktopEntry::kControlAccessKey]);
  EXPECT_EQ(At(l.row + 5, l.col + 40).bg, 8);  // the form's own colour
  // The colour dialog's OK: new colours, drawn on the next pass without anything else.
  list.SetBackColour(1);
  form.SetColours(15, 2);
  app.DoEvents();
  EXPECT_EQ(At(r.row + 1, r.col + 1).bg, 1);
  EXPECT_EQ(At(r.row + 1, r.col + 1).fg, 11);
  EXPECT_EQ(At(l.row + 5, l.col + 40).bg, 2);
  // Colour numbers outside 0..15 are taken modulo 16.
  list.SetForeColour(16 + 14);
  EXPECT_EQ(list.fore_colour(), 14);
}

TEST_F(LookTest, EveryCp437ByteIsDrawnAsItsGlyph) {
  auto& picture = form.Add<PictureBox>({.name = "p", .row = 0, .col = 0, .height = 8, .width = 32});
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (int row = 0; row < 8; ++row) picture.PrintAt(row, 0, all.substr(row * 32, 32));
  form.Show();
  Settle();
  const Rect r = picture.ScreenRect();
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(At(r.row + b / 32, r.col + b % 32).ch, b) << b;
  }
  // Read back as Unicode: the controls, box drawing and the upper half.
  EXPECT_EQ(terminal.Lines(r.row, r.col, 1, 8)[0], " ☺☻♥♦♣♠•");
  EXPECT_EQ(terminal.Lines(r.row + 3, r.col + 31, 1, 1)[0], "⌂");
  EXPECT_EQ(terminal.Lines(r.row + 6, r.col + 9, 1, 4)[0], "╔╩╦╠");
  // A label shows stored bytes as they are: controls and "&&" for a literal ampersand.
  auto& label = form.Add<Label>(
      {.name = "l", .row = 10, .col = 0, .width = 20, .caption = "\x01 A&&B \xAB\xB0"});
  Settle();
  EXPECT_EQ(terminal.Lines(label.ScreenRect().row, label.ScreenRect().col, 1, 7)[0], "☺ A&B ½");
}

TEST_F(LookTest, FormsAndControlsAreFramedWithBoxDrawing) {
  Form dialog(app, "CFGFORM", "Quillbox Configuration Data", {2, 10, 12, 40});
  dialog.SetColours(15, 2);
  auto& frame = dialog.Add<Frame>(
      {.name = "Frame1", .row = 0, .col = 1, .height = 6, .width = 30, .caption = "Report Type"});
  auto& option = dialog.Add<OptionButton>(
      {.name = "o", .row = 0, .col = 0, .width = 20, .caption = "&Name", .container = &frame});
  auto& button = dialog.Add<CommandButton>(
      {.name = "ok", .row = 7, .col = 1, .height = 3, .width = 8, .caption = "&OK"});
  option.SetValue(true);
  form.Show();
  dialog.Show();
  button.SetFocus();
  Settle();
  // Title bar with the caption, the form's border, and a shadow to the right and below.
  EXPECT_NE(Row(2).find("Quillbox Configuration Data"), std::string::npos);
  EXPECT_EQ(At(2, 40).bg, app.desktop_colours()[DesktopEntry::kTitleBarBack]);
  EXPECT_EQ(terminal.Lines(13, 10, 1, 3)[0], "└──");
  EXPECT_EQ(At(5, 50).fg, app.desktop_colours()[DesktopEntry::kShadowText]);
  EXPECT_EQ(At(14, 20).bg, app.desktop_colours()[DesktopEntry::kShadowBack]);
  // The frame's caption sits in its top edge; the option button inside it, one cell in.
  const Rect f = frame.ScreenRect();
  EXPECT_EQ(terminal.Lines(f.row, f.col, 1, 15)[0], "┌ Report Type ─");
  EXPECT_EQ(option.ScreenRect().row, f.row + 1);
  EXPECT_EQ(option.ScreenRect().col, f.col + 1);
  EXPECT_EQ(terminal.Lines(f.row + 1, f.col + 1, 1, 8)[0], "(•) Name");
  // The focused button has a double border.
  const Rect b = button.ScreenRect();
  EXPECT_EQ(terminal.Lines(b.row, b.col, 3, 8),
            (std::vector<std::string>{"╔══════╗", "║  OK  ║", "╚══════╝"}));
  option.SetFocus();
  Settle();
  EXPECT_EQ(terminal.Lines(b.row, b.col, 1, 8)[0], "┌──────┐");
  EXPECT_FALSE(terminal.screen().caret_visible());  // no caret outside text boxes
}

TEST_F(LookTest, ADisabledControlIsGreyAndSkipped) {
  auto& a = form.Add<CommandButton>({.name = "a", .row = 0, .width = 10, .caption = "A"});
  auto& b = form.Add<CommandButton>({.name = "b", .row = 2, .width = 10, .caption = "Bee"});
  form.SetColours(0, 7);
  a.SetColours(0, 7);
  b.SetColours(0, 7);
  b.SetEnabled(false);
  form.Show();
  Tab();
  Settle();
  EXPECT_EQ(form.focused(), &a);
  const Rect r = b.ScreenRect();
  EXPECT_EQ(At(r.row, r.col + 4).fg, app.desktop_colours()[DesktopEntry::kDisabledText]);
}

}  // namespace
}  // namespace qb::forms::testing

namespace qb::forms::testing {
namespace {

// The focus is seen: a focused button's caption is inverted, unlike a disabled one's grey, and
// a list's chosen line is inverted with the focus and on the other intensity without it.
TEST_F(LookTest, TheFocusShowsOnButtonsAndOnTheChosenLine) {
  auto& on =
      form.Add<CommandButton>({.name = "on", .row = 0, .height = 3, .width = 10, .caption = "On"});
  auto& off = form.Add<CommandButton>(
      {.name = "off", .row = 3, .height = 3, .width = 10, .caption = "Off"});
  auto& list = form.Add<ListBox>({.name = "list", .row = 6, .height = 4, .width = 12});
  form.SetColours(0, 7);
  on.SetColours(0, 7);
  off.SetColours(0, 7);
  list.SetColours(11, 4);
  off.SetEnabled(false);
  list.AddItem("FIRST");
  list.AddItem("SECOND");
  list.SetListIndex(1);
  form.Show();
  on.SetFocus();
  Settle();
  const Rect a = on.ScreenRect(), b = off.ScreenRect();
  const term::Cell focused = At(a.row + 1, a.col + 4), disabled = At(b.row + 1, b.col + 4);
  EXPECT_EQ(focused.ch, 'O');
  EXPECT_EQ(disabled.ch, 'f');
  EXPECT_EQ(focused.bg, 0);  // inverted
  EXPECT_EQ(focused.fg, 7);
  EXPECT_NE(focused.fg, disabled.fg);
  EXPECT_NE(focused.bg, disabled.bg);

  const Rect l = list.ScreenRect();
  const term::Cell away = At(l.row + 2, l.col + 1);
  EXPECT_EQ(away.ch, 'S');
  EXPECT_EQ(away.fg, 4);
  EXPECT_EQ(away.bg, 3);  // bright cyan's dim partner
  list.SetFocus();
  Settle();
  const term::Cell here = At(l.row + 2, l.col + 1);
  EXPECT_EQ(here.fg, 4);
  EXPECT_EQ(here.bg, 11);
  EXPECT_EQ(At(l.row + 1, l.col + 1).bg, 4);  // the other line as it was
}

}  // namespace
}  // namespace qb::forms::testing
