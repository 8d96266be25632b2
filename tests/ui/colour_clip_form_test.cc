// The colour dialog on the virtual screen, opened from the configuration dialog: the miniature
// and the sample, the items, the foreground/background choice, the palette with its mark and
// arrow keys, OK applying to the main window, and Close.
#include "ui/colour_clip_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/picture_box.h"
#include "platform/forms/text_box.h"
#include "ui/configuration_form_fixture.h"

namespace qb {
namespace {

using Colors = term::VirtualTerminal::Colors;

// Holds a colour dialog beside a running main window and reads results from three places: the
// dialog's controls, the main window's controls and session_.settings. The first shows a choice at
// once, the other two after OK. clip_ is null until Open has run, and settings that must be in
// force from the start are set before it.
class ColourClipTest : public testing::ConfigurationFormTest {
 protected:
  // The dialog shown beside the main window, so that a test can look at it between keys.
  void Open() {
    StartWithOneDisk();
    clip_ = std::make_unique<ColourClipForm>(app_, *window_, session_);
    clip_->form().Show();
    Settle();
  }
  // Foreground first, then background, as in every ColourPair literal below.
  ColourPair Colours(const forms::Control& c) { return {c.fore_colour(), c.back_colour()}; }
  ColourPair Sample() { return Colours(Clip("ColorField")); }
  ColourPair Main(const std::string& name) { return Colours(*window_->form().Find(name)); }
  // Gives the control's name, followed by its index when it belongs to an indexed group:
  // "pctColors0", but plain "Quitbutton", whose index is negative. Empty when nothing has the
  // focus.
  std::string Focused() {
    const forms::Control* c = Active().focused();
    return c == nullptr ? "" : c->name() + (c->index() >= 0 ? std::to_string(c->index()) : "");
  }
  // The palette box that shows the frame mark; -1 for none, -2 for more than one.
  int MarkedBox() {
    int marked = -1;
    for (int i = 0; i < 16; ++i) {
      auto& box = static_cast<forms::PictureBox&>(Clip("pctColors", i));
      // The mark is a line-drawing frame two rows high and four cells wide. All four corners and
      // one line cell in each row must match, so a half-drawn or half-erased frame does not count.
      if (box.CellAt(0, 0).ch == 0xDA && box.CellAt(0, 1).ch == 0xC4 &&
          box.CellAt(0, 3).ch == 0xBF && box.CellAt(1, 0).ch == 0xC0 &&
          box.CellAt(1, 2).ch == 0xC4 && box.CellAt(1, 3).ch == 0xD9) {
        // The first hit stores its index and a second turns it into -2, which stays, since it
        // never equals -1 again. Boxes 3 and 8 both marked give -1, 3, -2.
        marked = marked == -1 ? i : -2;
      }
    }
    return marked;
  }
  void ClickBox(int i) {
    ClickOn(Clip("pctColors", i));
    Settle();
  }
  void Press(int key_code) {
    Key(key_code);
    Settle();
  }

  // Being a member of the derived fixture, it is destroyed before the base fixture's app_, window_
  // and session_, from which the dialog was built.
  std::unique_ptr<ColourClipForm> clip_;
};

TEST_F(ColourClipTest, OpensFromTheMainWindowsColours) {
  Open();
  EXPECT_TRUE(Shows("Define Quillbox Screen Colors"));
  for (const char* text : {"Foreground Text", "Fore/Background", "Set Foreground", "Set Background",
                           "Choose a color", "Main Menu", "Data Windows", "Sub Menus", "Button Box",
                           "Comment Window", "Setting", "Close"}) {
    EXPECT_TRUE(Shows(text)) << text;
  }
  EXPECT_EQ(static_cast<forms::TextBox&>(Clip("nowsetting")).text(), "Main Menu");
  EXPECT_EQ(Sample(), (ColourPair{0, 8}));
  EXPECT_EQ(Colours(Active().Get<forms::Control>("Frame2")), (ColourPair{15, 2}));
  EXPECT_EQ(Colours(Clip("Quitbutton")), (ColourPair{0, 2}));
  // Keyed by datawin index: 1 has the main window's pair, 0 that of the lists, 2 that of the
  // comment window.
  const std::pair<int, ColourPair> miniature[] = {
      {1, {0, 8}}, {0, {11, 4}}, {2, {15, 1}}, {3, {15, 2}}, {4, {0, 7}}};
  for (const auto& [i, colours] : miniature) {
    EXPECT_EQ(Colours(Clip("datawin", i)), colours) << i;
  }
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(ColoursOf(Clip("pctColors", i)).bg, i);
    EXPECT_EQ(Clip("pctColors", i).fore_colour(), i == 0 || i == 1 || i == 6 || i == 8 ? 15 : 0);
  }
  // No box is marked until the palette has the focus.
  EXPECT_EQ(MarkedBox(), -1);

  // Into the palette: the mark on the main window's background.
  Alt('L');
  Settle();
  EXPECT_EQ(Focused(), "pctColors0");
  EXPECT_EQ(MarkedBox(), 8);
  EXPECT_EQ(clip_->marked_colour(), 8);
  const forms::Rect box = Clip("pctColors", 8).ScreenRect();
  // The frame's corner as drawn on the terminal: box 8's own foreground 15 on its background 8.
  EXPECT_EQ(terminal_.ColorsAt(box.row, box.col), (Colors{15, 8}));
}

TEST_F(ColourClipTest, DataWindowsBackgroundOne) {
  Open();
  Alt('D');
  Settle();
  EXPECT_EQ(static_cast<forms::TextBox&>(Clip("nowsetting")).text(), "Data Windows");
  EXPECT_EQ(Sample(), (ColourPair{11, 4}));
  // Background is the aspect in force when the dialog opens, so the click turns {11, 4} into {11,
  // 1} and leaves the foreground alone.
  ClickBox(1);
  EXPECT_EQ(MarkedBox(), 1);
  EXPECT_EQ(Sample(), (ColourPair{11, 1}));
  EXPECT_EQ(Main("DISKLIST"), (ColourPair{11, 4}));  // nothing applied before OK
  Alt('O');
  Settle();
  // One item covers both lists: OK writes the pair to the two controls, to the miniature and to
  // two separate colour roles in the settings.
  EXPECT_EQ(Main("DISKLIST"), (ColourPair{11, 1}));
  EXPECT_EQ(Main("FILELIST"), (ColourPair{11, 1}));
  EXPECT_EQ(Main("COMMENTWINDOW"), (ColourPair{15, 1}));
  EXPECT_EQ(Colours(Clip("datawin", 0)), (ColourPair{11, 1}));
  EXPECT_EQ(session_.settings.colour(ColourRole::kDiskList), (ColourPair{11, 1}));
  EXPECT_EQ(session_.settings.colour(ColourRole::kFileList), (ColourPair{11, 1}));
  EXPECT_EQ(clip_->form().shown(), true);  // open for the next item
}

TEST_F(ColourClipTest, ArrowKeysMoveTheMarkRoundThePalette) {
  Open();
  const struct {
    int from;
    int key;
    int to;
  } cases[] = {
      {15, term::key::kRight, 0}, {2, term::key::kUp, 14},
      {13, term::key::kDown, 1},  {0, term::key::kLeft, 15},
      {5, term::key::kDown, 9},   {6, term::key::kUp, 2},
      {7, term::key::kRight, 8},  {9, 'X', 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
    // The click sets both the focus and the mark, so each case starts from its own box whatever
    // the case before left.
    ClickBox(c.from);
    Press(c.key);
    EXPECT_EQ(MarkedBox(), c.to);
    EXPECT_EQ(clip_->marked_colour(), c.to);
    EXPECT_EQ(Sample().bg, c.to);
    EXPECT_EQ(Focused(), "pctColors" + std::to_string(c.from));  // only the mark moves
  }
  // Leaving the palette clears the mark and keeps the colour.
  Tab();
  Settle();
  EXPECT_EQ(MarkedBox(), -1);
  // 9 is where the last case of the table ended.
  EXPECT_EQ(clip_->marked_colour(), 9);
}

TEST_F(ColourClipTest, ForegroundAspect) {
  Open();
  Alt('T');  // Comment Window
  Settle();
  EXPECT_EQ(Sample(), (ColourPair{15, 1}));
  Alt('F');
  Settle();
  EXPECT_EQ(Sample(), (ColourPair{15, 1}));  // the choice alone changes nothing
  Alt('L');                                  // the palette marks the item's foreground
  Settle();
  EXPECT_EQ(MarkedBox(), 15);
  ClickBox(12);
  EXPECT_EQ(Sample(), (ColourPair{12, 1}));
  Press(term::key::kLeft);
  // The arrow now changes the foreground, 12 to 11, while background 1 stays.
  EXPECT_EQ(Sample(), (ColourPair{11, 1}));
  Alt('O');
  Settle();
  EXPECT_EQ(Main("COMMENTWINDOW"), (ColourPair{11, 1}));
}

TEST_F(ColourClipTest, ButtonBoxWithTheZipSwitchOn) {
  // Set before Open, so that the main window starts with the switch already on.
  session_.settings.archive_switch = -1;
  Open();
  window_->ShowArchiveState();
  Alt('B');
  Settle();
  ClickBox(3);
  Alt('O');
  Settle();
  EXPECT_EQ(Main("QUILLBOXDATA"), (ColourPair{0, 3}));
  for (const char* name :
       {"DBBUTTON", "DRVBTN", "SIZEPANEL", "FREEBTN", "USEDPANEL", "MAXBTN", "EDITBTN"}) {
    EXPECT_EQ(Main(name).bg, 3) << name;
  }
  // The button keeps 14 as the sign that the switch is on, although OK gave its neighbours
  // background 3.
  EXPECT_EQ(Main("ZIPBTN").bg, 14);
  EXPECT_EQ(window_->form().Find("ZIPBTN")->caption(), "ZIP On");
  EXPECT_EQ(Message(), "Comment editing is now disabled.");
  EXPECT_EQ(session_.settings.colour(ColourRole::kStatusFrame), (ColourPair{0, 3}));
}

TEST_F(ColourClipTest, CloseWithoutOkChangesNothing) {
  Open();
  // Two choices are made and neither confirmed: 5 for the main window, then 6 for the lists.
  // Changing the item must not apply the first one either.
  ClickBox(5);
  Alt('D');
  Settle();
  ClickBox(6);
  // A known text, so that any message written on closing would show.
  window_->SetMessage("before");
  Alt('C');
  Settle();
  EXPECT_FALSE(clip_->form().shown());
  EXPECT_EQ(Main("DISKLIST"), (ColourPair{11, 4}));
  EXPECT_EQ(Main("DISKLABEL"), (ColourPair{14, 8}));
  EXPECT_EQ(window_->form().back_colour(), 8);
  // Compared with a newly built Settings, which holds the default colours.
  EXPECT_EQ(session_.settings.colours, Settings().colours);
  EXPECT_EQ(Message(), "before");
}

TEST_F(ColourClipTest, TabOrderAndTheBoxesThatPassTheFocusOn) {
  Open();
  std::vector<std::string> order;
  // Ten steps go once round and end on colorbtn0. The sixteen palette boxes count as one stop,
  // pctColors0, and colorbtn2 comes after 3 and 4.
  for (int i = 0; i < 10; ++i) {
    Tab();
    Settle();
    order.push_back(Focused());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"colorbtn1", "colorbtn3", "colorbtn4", "colorbtn2",
                                             "FGBtn", "BGBtn", "pctColors0", "cmdColorOK",
                                             "Quitbutton", "colorbtn0"}));
  const std::pair<const char*, const char*> passes[] = {
      {"nowsetting", "colorbtn0"}, {"colortitle", "pctColors0"}, {"datawin", "colorbtn0"}};
  for (const auto& [from, to] : passes) {
    // Focus starts on a box that is none of the expected targets, so a SetFocus that did nothing
    // would be noticed.
    Active().SetFocus(&Clip("pctColors", 3));
    // datawin is an indexed group and needs an index; -1 asks for a control without one.
    Active().SetFocus(&Clip(from, std::string(from) == "datawin" ? 2 : -1));
    EXPECT_EQ(Focused(), to) << from;
  }
}

// Through the configuration dialog, which hides while the colour dialog is up and comes back.
TEST_F(ColourClipTest, ColorsButtonOpensItModallyAndTheDialogComesBack) {
  // Open is not used here: the configuration dialog creates the colour dialog itself, and clip_
  // stays null.
  StartWithOneDisk();
  OpenConfiguration();
  Alt('L');                // Colors
  Alt('D');                // Data Windows
  // The same shortcut as two lines above, now answered by the colour dialog.
  Alt('L');                // the palette, marked on the lists' background 4
  Key(term::key::kRight);  // 5
  Alt('O');
  Alt('C');
  Settle();
  // Close has to return control to the configuration dialog, active and visible again, with the
  // applied colour 5 kept in the main window.
  EXPECT_EQ(Active().name(), "CFGFORM");
  EXPECT_TRUE(Active().shown());
  EXPECT_EQ(Main("DISKLIST"), (ColourPair{11, 5}));
  EXPECT_EQ(Main("FILELIST"), (ColourPair{11, 5}));
}

}  // namespace
}  // namespace qb
