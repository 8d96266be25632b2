/*
 * Lets the user pick one part of the main window and give its foreground or background one of 16
 * colours. Choosing an item loads its present pair into a sample, and marking a palette box
 * changes one half of that sample. Nothing reaches the main window or the session until OK applies
 * the sample, so closing without OK drops it. The handlers are wired once at construction; each
 * load then resets the choices and reads the colours again from the main window.
 */
#include "ui/colour_clip_form.h"

#include <array>
#include <string>

#include "platform/forms/command_button.h"
#include "platform/forms/control_table.h"
#include "platform/forms/option_button.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/text_box.h"
#include "ui/main_window.h"
#include "ui/screen_colours.h"

namespace qb {
namespace {

using enum forms::ControlKind;
using forms::style::kCancel;
using forms::style::kDefault;
using forms::style::kLocked;
using forms::style::kMultiLine;
using forms::style::kNoTabStop;
using forms::style::kSelected;

constexpr forms::Rect kBounds{0, 0, 25, 80};
constexpr int kPaletteSize = 16;
constexpr int kButtonFore = 0;
// Boxes whose colour is dark enough to need a white mark.
constexpr bool WhiteMark(int i) {
  return i == 0 || i == 1 || i == 6 || i == 8;
}

// The palette box of colour i: 4 per row, 2 rows by 4 columns each.
constexpr forms::ControlSpec PaletteBox(int i) {
  // Colour 6 lands at row 2, column 8, since 6 / 4 is 1 and 6 % 4 is 2. The background is the
  // colour itself, and the foreground is the one its mark is drawn in.
  return {.name = "pctColors",
          .kind = kPictureBox,
          .row = 2 * (i / 4),
          .col = 4 * (i % 4),
          .height = 2,
          .width = 4,
          // One stop for the whole palette: inside it the arrow keys move the mark.
          .tab_index = i == 0 ? 7 : 20 + i,
          .fg = WhiteMark(i) ? 15 : 0,
          .bg = i,
          .container = "fraColors",
          .index = i,
          .style = i == 0 ? 0u : kNoTabStop};
}

// Tab order: the items, the aspect, the palette, OK, Close. The sample, the miniature and the
// boxes that only show text are no stops (those that get the focus by a click pass it on).
constexpr forms::ControlSpec kControls[] = {
    {"ColorField",
     kTextBox,
     1,
     1,
     5,
     21,
     10,
     " Foreground Text  ",
     -1,
     -1,
     {},
     -1,
     kLocked | kNoTabStop},
    {"Frame1", kFrame, 1, 24, 6, 21, 11, "Fore/Background"},
    {"FGBtn", kOptionButton, 1, 0, 1, 18, 5, "Set &Foreground", -1, -1, "Frame1"},
    {"BGBtn", kOptionButton, 3, 0, 1, 18, 6, "Set Bac&kground", -1, -1, "Frame1", -1, kSelected},
    {"pctColorPalette", kPictureBox, 6, 1, 16, 22, 12, "", -1, -1, {}, -1, kNoTabStop},
    {"colortitle", kCommandButton, 0, 2, 1, 17, 13, "Choose a co&lor", -1, -1, "pctColorPalette",
     -1, kNoTabStop},
    {"fraColors", kFrame, 1, 1, 10, 18, 14, "", -1, -1, "pctColorPalette"},
    PaletteBox(0),
    PaletteBox(1),
    PaletteBox(2),
    PaletteBox(3),
    PaletteBox(4),
    PaletteBox(5),
    PaletteBox(6),
    PaletteBox(7),
    PaletteBox(8),
    PaletteBox(9),
    PaletteBox(10),
    PaletteBox(11),
    PaletteBox(12),
    PaletteBox(13),
    PaletteBox(14),
    PaletteBox(15),
    {"cmdColorOK", kCommandButton, 11, 2, 3, 16, 8, "&OK", -1, -1, "pctColorPalette", -1, kDefault},
    {"Frame2", kFrame, 10, 24, 12, 22, 15, "Item for Color Setting"},
    {"colorbtn", kOptionButton, 1, 1, 1, 14, 0, "&Main Menu", -1, -1, "Frame2", 0},
    // One column wider than designed, so that the caption is whole beside its button.
    {"colorbtn", kOptionButton, 3, 1, 1, 16, 1, "&Data Windows", -1, -1, "Frame2", 1},
    {"colorbtn", kOptionButton, 5, 1, 1, 14, 2, "&Sub Menus", -1, -1, "Frame2", 3},
    {"colorbtn", kOptionButton, 6, 1, 3, 15, 3, "&Button Box", -1, -1, "Frame2", 4},
    {"colorbtn", kOptionButton, 9, 1, 1, 19, 4, "Commen&t Window", -1, -1, "Frame2", 2},
    // The miniature of the main window: the whole window first, its parts over it.
    {"datawin",
     kTextBox,
     1,
     47,
     15,
     30,
     16,
     " Main Menu",
     -1,
     -1,
     {},
     1,
     kMultiLine | kLocked | kNoTabStop},
    {"datawin",
     kTextBox,
     3,
     48,
     7,
     12,
     17,
     "Disklist and Filelist Data Windows",
     -1,
     -1,
     {},
     0,
     kMultiLine | kLocked | kNoTabStop},
    {"datawin",
     kTextBox,
     3,
     61,
     6,
     15,
     18,
     "Sub Menus and   Message Window",
     -1,
     -1,
     {},
     3,
     kMultiLine | kLocked | kNoTabStop},
    {"datawin",
     kTextBox,
     9,
     61,
     3,
     15,
     19,
     "Button Box",
     -1,
     -1,
     {},
     4,
     kMultiLine | kLocked | kNoTabStop},
    {"datawin",
     kTextBox,
     12,
     48,
     3,
     28,
     20,
     "Comment Window",
     -1,
     -1,
     {},
     2,
     kMultiLine | kLocked | kNoTabStop},
    {"settingLabel", kLabel, 17, 48, 3, 8, 40, "Setting colors for:"},
    {"nowsetting", kTextBox, 17, 57, 3, 20, 41, "", -1, -1, {}, -1, kLocked | kNoTabStop},
    {"Quitbutton", kCommandButton, 20, 54, 3, 17, 9, "&Close", -1, -1, {}, -1, kCancel},
};

// Controls that take the form's colours, and those that take only its background.
constexpr const char* kFormColoured[] = {"Frame1", "Frame2", "pctColorPalette", "nowsetting",
                                         "FGBtn",  "BGBtn",  "settingLabel"};
// These get the fixed foreground kButtonFore, whatever foreground the form takes.
constexpr const char* kFormBackground[] = {"fraColors", "colortitle", "cmdColorOK", "Quitbutton"};

// The miniature's box of each item: the whole window is box 1, the lists box 0.
int MiniatureOf(ColourItem item) {
  // Item and box numbers agree except for the first two, which change places: Main Menu is item 0
  // and box 1, Data Windows item 1 and box 0.
  switch (item) {
    case ColourItem::kMainMenu:
      return 1;
    case ColourItem::kDataWindows:
      return 0;
    default:
      return static_cast<int>(item);
  }
}

// The frame mark's two rows: the upper and lower edges of a single-line box (code page 437).
constexpr char kMarkTop[] = "\xDA\xC4\xC4\xBF";
// Four characters like the top edge, the width of a palette box, so the two rows together frame
// its whole 2 by 4 area.
constexpr char kMarkBottom[] = "\xC0\xC4\xC4\xD9";

}  // namespace

// Holds the form, pointers to controls looked up in it, and references to the main window and
// session, which must outlive it. The handlers capture `this`, so the object must not move; the
// owner's unique_ptr gives it a fixed address.
class ColourClipForm::Impl {
 public:
  Impl(forms::Application& app, MainWindow& window, Session& session)
      : form_(app, "ColorClip", "Define Quillbox Screen Colors", kBounds),
        window_(window),
        session_(session) {
    forms::AddControls(form_, kControls);
    sample_ = &form_.Get<forms::TextBox>("ColorField");
    foreground_ = &form_.Get<forms::OptionButton>("FGBtn");
    background_ = &form_.Get<forms::OptionButton>("BGBtn");
    now_setting_ = &form_.Get<forms::TextBox>("nowsetting");
    for (int i = 0; i < kPaletteSize; ++i) {
      palette_[i] = &form_.Get<forms::PictureBox>("pctColors", i);
    }
    for (int i = 0; i < kColourItemCount; ++i) {
      // Looked up by control index, which is the ColourItem number, and not by place in the table,
      // where Comment Window (index 2) comes last.
      items_[i] = &form_.Get<forms::OptionButton>("colorbtn", i);
    }
    // Comes last because it dereferences the pointers filled in above.
    Wire();
  }

  forms::Form& form() { return form_; }
  int marked() const { return marked_; }

 private:
  void Wire() {
    form_.on_load = [this] { Open(); };
    forms::SetArrayHandler(form_, "colorbtn", &forms::Control::on_click,
                           [this](int i) { SelectItem(static_cast<ColourItem>(i)); });
    // Only the flag changes here. The mark and the sample wait until a colour is next marked or
    // the palette next gets the focus.
    foreground_->on_click = [this] { aspect_foreground_ = true; };
    background_->on_click = [this] { aspect_foreground_ = false; };
    for (int i = 0; i < kPaletteSize; ++i) {
      forms::PictureBox* box = palette_[i];
      box->on_click = [this, i] { Mark(i); };
      box->on_key_down = [this](forms::KeyDownArgs& a) { PaletteKey(a); };
      // Coming into the palette starts from the item's colour in the main window, so a colour
      // marked earlier in the same aspect but not applied gives way to it, in the sample too.
      box->on_got_focus = [this] {
        const ColourPair current = ItemColours(window_, item_);
        Mark(aspect_foreground_ ? current.fg : current.bg);
      };
      // Only the drawn frame goes. The sample keeps the colour, so OK can still apply it after the
      // focus has moved to the button.
      box->on_lost_focus = [this] { ClearMark(); };
    }
    form_.Find("colortitle")->on_got_focus = [this] { palette_[0]->SetFocus(); };
    for (forms::Control* c : form_.Elements("datawin")) {
      c->on_got_focus = [this] { items_[0]->SetFocus(); };
    }
    now_setting_->on_got_focus = [this] { items_[0]->SetFocus(); };
    // OK leaves the form open, so several items can be coloured in one visit; Close is what
    // unloads it.
    form_.Find("cmdColorOK")->on_click = [this] { Apply(); };
    form_.Find("Quitbutton")->on_click = [this] { form_.Unload(); };
  }

  // Runs at each load. The form borrows the colours of the main window's MESSAGE control, so it
  // shows those in force at that moment.
  void Open() {
    const forms::Control& message = *window_.form().Find("MESSAGE");
    const int fg = message.fore_colour(), bg = message.back_colour();
    form_.SetColours(fg, bg);
    for (const char* name : kFormColoured) form_.Find(name)->SetColours(fg, bg);
    for (forms::OptionButton* item : items_) item->SetColours(fg, bg);
    for (const char* name : kFormBackground) form_.Find(name)->SetColours(kButtonFore, bg);
    for (int i = 0; i < kColourItemCount; ++i) ShowMiniature(static_cast<ColourItem>(i));
    // Each box is cleared, not just the marked one, so that no frame is left from an earlier
    // showing.
    marked_ = 0;
    for (forms::PictureBox* box : palette_) box->Cls();
    SetSample(ItemColours(window_, ColourItem::kMainMenu));
    background_->SetValue(true);
    // Set directly as well, so the flag agrees with the button even if setting its value raises no
    // click.
    aspect_foreground_ = false;
    // If the first button is already on, the selection is made by a direct call. Either way item_,
    // the name shown and the sample end up on Main Menu.
    if (items_[0]->value()) {
      SelectItem(ColourItem::kMainMenu);
    } else {
      items_[0]->SetValue(true);  // its click selects the item
    }
  }

  void ShowMiniature(ColourItem item) {
    const ColourPair c = ItemColours(window_, item);
    form_.Find("datawin", MiniatureOf(item))->SetColours(c.fg, c.bg);
  }

  void SetSample(ColourPair colours) {
    // The pair is kept as given and only its display is limited: a stored 20 is drawn as 15 but
    // stays 20 here until Mark replaces that half.
    sample_colours_ = colours;
    sample_->SetColours(ShownColour(colours.fg), ShownColour(colours.bg));
  }

  // Both halves are reloaded from the main window, so colours marked for the previous item and not
  // applied are lost.
  void SelectItem(ColourItem item) {
    item_ = item;
    now_setting_->SetText(std::string(ColourItemName(item)));
    SetSample(ItemColours(window_, item));
  }

  void ClearMark() { palette_[marked_]->Cls(); }

  void Mark(int colour) {
    // The limit also keeps the index inside palette_: a stored -1 marks box 0.
    const int c = ShownColour(static_cast<int16_t>(colour));
    // Must run before marked_ changes, because it wipes the box that marked_ names.
    ClearMark();
    forms::PictureBox& box = *palette_[c];
    box.PrintAt(0, 0, kMarkTop);
    box.PrintAt(1, 0, kMarkBottom);
    marked_ = c;
    // One half changes and the other stays: with (15, 2) and the background chosen, marking 4
    // gives (15, 4).
    ColourPair sample = sample_colours_;
    (aspect_foreground_ ? sample.fg : sample.bg) = static_cast<int16_t>(c);
    SetSample(sample);
  }

  // The arrow keys move the mark round the 4 x 4 grid; the focus stays where it is.
  void PaletteKey(forms::KeyDownArgs& key) {
    // Moves start from the marked box, which need not be the one with the focus.
    int m = marked_;
    bool arrow = true;
    switch (key.key_code) {
      case term::key::kRight:
        // Right and Left follow the colour numbers across row ends: 3 goes on to 4, and 15 to 0.
        m = m == 15 ? 0 : m + 1;
        break;
      case term::key::kLeft:
        m = m == 0 ? 15 : m - 1;
        break;
      case term::key::kDown:
        // Down and Up wrap within a column: 13 goes down to 1, and 2 goes up to 14.
        m = m > 11 ? m - 12 : m + 4;
        break;
      case term::key::kUp:
        m = m < 4 ? m + 12 : m - 4;
        break;
      default:
        arrow = false;  // the mark stays, and the key keeps its meaning (Tab)
        break;
    }
    Mark(m);
    // A zero code marks the arrow as used up, so that it does not move the focus as well.
    if (arrow) key.key_code = 0;
  }

  void Apply() {
    // Hands over both halves, also when only one was marked. The miniature reads its colours back
    // from the main window, so it has to be redrawn after this call.
    ApplyItemColours(window_, session_, item_, sample_colours_);
    ShowMiniature(item_);
  }

  forms::Form form_;
  MainWindow& window_;
  Session& session_;
  forms::TextBox* sample_;
  forms::OptionButton* foreground_;
  forms::OptionButton* background_;
  forms::TextBox* now_setting_;
  std::array<forms::PictureBox*, kPaletteSize> palette_{};
  std::array<forms::OptionButton*, kColourItemCount> items_{};
  ColourItem item_ = ColourItem::kMainMenu;
  bool aspect_foreground_ = false;
  ColourPair sample_colours_;
  // Stays in 0..15 and keeps its value when the frame is wiped, so it can index palette_ at any
  // time.
  int marked_ = 0;
};

ColourClipForm::ColourClipForm(forms::Application& app, MainWindow& window, Session& session)
    : impl_(std::make_unique<Impl>(app, window, session)) {}

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
ColourClipForm::~ColourClipForm() = default;

void ColourClipForm::ShowModal() {
  impl_->form().ShowModal();
}

forms::Form& ColourClipForm::form() {
  return impl_->form();
}

int ColourClipForm::marked_colour() const {
  return impl_->marked();
}

}  // namespace qb
