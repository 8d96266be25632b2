// Option button groups, frames and picture boxes.
#include "forms_fixture.h"
#include "platform/forms/control_table.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/forms/option_button.h"
#include "platform/forms/picture_box.h"

namespace qb::forms::testing {
namespace {

// Rows give each control's row, column, height and width relative to the container they name, or
// to the form if they name none. A row that names a container comes after that container's own
// row. The three "colorbtn" rows share one name and are told apart by index 0 to 2. FGBtn and
// BGBtn sit in Frame1, so they form a second, independent option group.
constexpr ControlSpec kColourDialog[] = {
    {"Frame2", ControlKind::kFrame, 10, 24, 12, 22, 0, "Item for Color Setting"},
    {"colorbtn", ControlKind::kOptionButton, 1, 1, 1, 14, 3, "&Main Menu", -1, -1, "Frame2", 0},
    {"colorbtn", ControlKind::kOptionButton, 3, 1, 1, 15, 16, "&Data Windows", -1, -1, "Frame2", 1},
    {"colorbtn", ControlKind::kOptionButton, 9, 1, 1, 19, 17, "Commen&t Window", -1, -1, "Frame2",
     2},
    {"Frame1", ControlKind::kFrame, 1, 24, 6, 21, 1, "Fore/Background"},
    {"FGBtn", ControlKind::kOptionButton, 1, 0, 1, 18, 14, "Set &Foreground", -1, -1, "Frame1"},
    {"BGBtn", ControlKind::kOptionButton, 3, 0, 1, 18, 15, "Set Bac&kground", -1, -1, "Frame1", -1,
     style::kSelected},
    {"pctColorPalette", ControlKind::kPictureBox, 6, 1, 16, 22, 21},
    {"fraColors", ControlKind::kFrame, 1, 1, 10, 18, 2, "", -1, -1, "pctColorPalette"},
};

// Builds the whole dialog from the table before each test, with BGBtn already selected. The tests
// read the order of clicks on the "colorbtn" group from `clicked`, which holds element indexes.
class ContainersTest : public FormsTest {
 protected:
  ContainersTest() : form(app, "ColorClip", "Define Quillbox Screen Colors") {
    AddControls(form, kColourDialog);
    // One handler serves all three elements and receives the index of the one clicked, so a press
    // on "&Data Windows" appends 1.
    SetArrayHandler(form, "colorbtn", &Control::on_click, [this](int i) { clicked.push_back(i); });
  }
  OptionButton& Item(int i) { return form.Get<OptionButton>("colorbtn", i); }
  Form form;
  std::vector<int> clicked;
};

// Each step adds one index to `clicked`: SetValue gives 0, Alt+D gives 1, the first Down gives 2,
// the second wraps to 0, and Space on the selected button gives 0 again. The mouse click
// afterwards appends 1.
TEST_F(ContainersTest, OneOptionOfAGroupIsSelectedAndSelectingClicks) {
  form.Show();
  Item(0).SetValue(true);                                // from code: a click too
  EXPECT_TRUE(form.Get<OptionButton>("BGBtn").value());  // another group is left alone
  Alt('D');
  Settle();
  EXPECT_FALSE(Item(0).value());
  EXPECT_TRUE(Item(1).value());
  EXPECT_EQ(form.focused(), &Item(1));
  Key(term::key::kDown);           // the next of the group
  Key(term::key::kDown);           // wraps round
  Key(term::key::kSpace, 0, ' ');  // already selected: clicks again
  Settle();
  EXPECT_EQ(clicked, (std::vector<int>{0, 1, 2, 0, 0}));
  EXPECT_TRUE(Item(0).value());
  const Rect r = Item(1).ScreenRect();
  terminal.PushClick(r.row, r.col + 5);
  Settle();
  EXPECT_TRUE(Item(1).value());
  EXPECT_EQ(clicked.back(), 1);
}

TEST_F(ContainersTest, ControlsInsideContainersArePlacedFromTheirInside) {
  const Rect f2 = form.Get<Frame>("Frame2").ScreenRect();
  // The first 1 steps over the frame's border; the 9, and the 1 in the column check below, are the
  // position the table gives Item(2).
  EXPECT_EQ(Item(2).ScreenRect().row, f2.row + 1 + 9);
  EXPECT_EQ(Item(2).ScreenRect().col, f2.col + 1 + 1);
  // A borderless picture box places from its own corner; a frame inside it one cell in.
  auto& palette = form.Get<PictureBox>("pctColorPalette");
  auto& colors = form.Get<Frame>("fraColors");
  EXPECT_EQ(colors.ScreenRect().row, palette.ScreenRect().row + 1);
  // Sixteen boxes of 2 by 4 cells fill a grid of four by four: box 5 lands at row 2, column 4. The
  // last, box 15, starts at row 6 and ends exactly at the frame's lower border, since 1 + 6 + 2 =
  // 9 of its 10 rows.
  for (int i = 0; i < 16; ++i) {
    auto& box = form.Add<PictureBox>({.name = "pctColors",
                                      .row = 2 * (i / 4),
                                      .col = 4 * (i % 4),
                                      .height = 2,
                                      .width = 4,
                                      .bg = i,
                                      .container = &colors,
                                      .index = i});
    EXPECT_LE(box.ScreenRect().bottom(), colors.ScreenRect().bottom() - 1) << i;
    EXPECT_LE(box.ScreenRect().right(), colors.ScreenRect().right() - 1) << i;
  }
  form.Show();
  Settle();
  // Hiding a container hides what is inside it.
  const Rect box5 = form.Get<PictureBox>("pctColors", 5).ScreenRect();
  EXPECT_EQ(At(box5.row, box5.col).bg, 5);
  // Only the outermost container is hidden. Box 5 lies two levels down, inside fraColors inside
  // the palette, so both the drawing and CanFocus have to take account of every enclosing
  // container.
  palette.SetVisible(false);
  Settle();
  EXPECT_NE(At(box5.row, box5.col).bg, 5);
  EXPECT_FALSE(form.Get<PictureBox>("pctColors", 5).CanFocus());
}

TEST_F(ContainersTest, ControlsInADisabledContainerAnswerNeitherKeysNorTheMouse) {
  form.Show();
  Settle();
  // Only the frame is disabled; the option buttons' own enabled state is left alone. The key is
  // aimed at Item(1) and the click at Item(2), so each way in is checked on its own button.
  form.Get<Frame>("Frame2").SetEnabled(false);
  Alt('D');  // the access key of "&Data Windows"
  const Rect r = Item(2).ScreenRect();
  terminal.PushClick(r.row, r.col + 4);
  Settle();
  EXPECT_TRUE(clicked.empty());
  EXPECT_FALSE(Item(1).value());
  EXPECT_FALSE(Item(2).value());
}

TEST_F(ContainersTest, PictureBoxesKeepWhatIsPrintedUntilCleared) {
  auto& box = form.Add<PictureBox>(
      {.name = "mark", .row = 0, .col = 0, .height = 2, .width = 4, .fg = 15, .bg = 0});
  // Text is printed in CP437 bytes, here the corners and lines of a small box, and the terminal
  // reports them as UTF-8. Printing comes before Show, so the picture box has to keep the text
  // until it is first drawn.
  box.PrintAt(0, 0, "\xDA\xC4\xC4\xBF");
  box.PrintAt(1, 0, "\xC0\xC4\xC4\xD9");
  form.Show();
  Settle();
  const Rect r = box.ScreenRect();
  EXPECT_EQ(terminal.Lines(r.row, r.col, 2, 4), (std::vector<std::string>{"┌──┐", "└──┘"}));
  EXPECT_EQ(At(r.row, r.col).fg, 15);
  // After Cls, Print starts again at the top left. The CR LF moves it to the start of row 1, and
  // "cd" leaves the position at row 1, column 2. The blanks after "ab" and "cd" show that the old
  // line drawing is gone.
  box.Cls();
  box.Print("ab\r\ncd");
  Settle();
  EXPECT_EQ(terminal.Lines(r.row, r.col, 2, 4), (std::vector<std::string>{"ab  ", "cd  "}));
  EXPECT_EQ(box.current_row(), 1);
  EXPECT_EQ(box.current_col(), 2);
  // A picture box takes the focus and hands its keys to the handler.
  std::vector<int> keys;
  box.on_key_down = [&](KeyDownArgs& k) { keys.push_back(k.key_code); };
  box.SetFocus();
  Key(term::key::kRight);
  Key(term::key::kUp);
  Settle();
  EXPECT_EQ(keys, (std::vector<int>{term::key::kRight, term::key::kUp}));
  EXPECT_EQ(form.focused(), &box);
}

TEST_F(ContainersTest, AMissingContainerInATableIsAnError) {
  // The container is looked up by name while the table is being added, so a misspelt name fails
  // there and not later when the form is drawn.
  const ControlSpec bad[] = {{"x", ControlKind::kLabel, 0, 0, 1, 5, 0, "x", -1, -1, "nothere"}};
  EXPECT_THROW(AddControls(form, bad), std::logic_error);
}

}  // namespace
}  // namespace qb::forms::testing
