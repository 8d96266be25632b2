/*
 * Lays out and runs a message box as a modal form. RunMessageBox builds the form on the stack,
 * blocks in ShowModal and then reads the answer the form kept. The constructor does the layout: it
 * wraps the text, sizes the frame to the widest of text, buttons and title, and adds a button for
 * each entry of ButtonsOf. A button's click stores its answer and unloads the form, while a form
 * closed without a click still holds the Escape answer set at construction.
 */
#include "platform/forms/message_box.h"

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/command_button.h"
#include "platform/forms/form.h"

namespace qb::forms {
namespace {

constexpr int kMaxTextWidth = 64;
constexpr int kMaxLines = 17;

struct IconLook {
  Icon icon;
  uint8_t glyph;
};
constexpr IconLook kIcons[] = {
    {Icon::kExclamation, '!'},
    {Icon::kQuestion, '?'},
    {Icon::kInformation, 'i'},
};

// Returns 0 for an icon without a table entry. The form takes 0 as "no icon", reserving no columns
// and painting none.
uint8_t IconGlyph(Icon icon) {
  for (const IconLook& look : kIcons) {
    if (look.icon == icon) return look.glyph;
  }
  return 0;
}

class MessageBoxForm : public Form {
 public:
  MessageBoxForm(Application& app, const std::string& text, const std::string& title,
                 Buttons buttons, Icon icon)
      : Form(app, "MsgBox", title), icon_(IconGlyph(icon)), answer_(EscapeAnswer(buttons)) {
    SetBorder(FormBorder::kDouble);
    SetControlBox(false);
    const DesktopColours& d = app.desktop_colours();
    SetColours(d[DesktopEntry::kDialogText], d[DesktopEntry::kDialogBack]);
    lines_ = WrapLines(text, kMaxTextWidth);
    // Lines past the limit are dropped without a mark, so the height never exceeds 17 + 5 = 22
    // rows.
    if (lines_.size() > static_cast<size_t>(kMaxLines)) lines_.resize(kMaxLines);
    int text_width = 1;
    for (const std::string& line : lines_) text_width = std::max<int>(text_width, line.size());
    const std::vector<BoxButton> set = ButtonsOf(buttons);
    int buttons_width = 0;
    for (const BoxButton& b : set) {
      // Each button is its text plus 4 cells, followed by a gap of 2. The last gap is taken off
      // after the loop: OK and Cancel give 8 + 12 - 2 = 18.
      buttons_width += static_cast<int>(ParseCaption(b.caption).text.size()) + 6;
    }
    buttons_width -= 2;
    const int icon_width = icon_ ? 5 : 0;
    // The inside is at least 26 and at most 76 columns. With an icon, 5 columns of text and
    // OK/Cancel, the candidates are 14 and 22, so a short title leaves it at 26.
    const int inner = std::min(76, std::max({text_width + icon_width + 4, buttons_width + 4,
                                             static_cast<int>(title.size()) + 10, 26}));
    // Three rows besides the text (blank above, blank below, buttons) and two for the border.
    const int height = static_cast<int>(lines_.size()) + 3 + 2;
    const int width = inner + 2;
    Move({std::max(0, (term::kScreenHeight - height) / 2 - 1), (term::kScreenWidth - width) / 2,
          height, width});
    text_col_ = 2 + icon_width;
    // Buttons centred on the last row.
    int col = (inner - buttons_width) / 2;
    const int row = static_cast<int>(lines_.size()) + 2;
    for (const BoxButton& b : set) {
      const int w = static_cast<int>(ParseCaption(b.caption).text.size()) + 4;
      CommandButton& button = Add<CommandButton>({.name = ParseCaption(b.caption).text,
                                                  .row = row,
                                                  .col = col,
                                                  .height = 1,
                                                  .width = w,
                                                  .caption = b.caption});
      // Copied because the click outlives both the loop and the local button set.
      const Answer answer = b.answer;
      button.on_click = [this, answer] {
        answer_ = answer;
        Unload();
      };
      if (answer == EscapeAnswer(buttons)) SetCancelButton(&button);
      // Without this call the set opens like kYesNo, since both share the same buttons.
      if (buttons == Buttons::kYesNoFocusNo && answer == Answer::kNo) SetFocus(&button);
      col += w + 2;
    }
  }

  Answer answer() const { return answer_; }

  void PaintWindow(Painter& screen, bool active) override {
    Form::PaintWindow(screen, active);
    const Rect client = ClientRect();
    Painter painter = screen.Clipped(client);
    if (icon_) {
      const uint8_t accent = app().desktop_colours()[DesktopEntry::kIcon];
      // An accent equal to the back colour would make the glyph invisible, so the fore colour
      // stands in.
      const uint8_t colour = accent == back_colour() ? fore_colour() : accent;
      painter.Put(client.row + 1, client.col + 2, '[', fore_colour(), back_colour());
      painter.Put(client.row + 1, client.col + 3, icon_, colour, back_colour());
      painter.Put(client.row + 1, client.col + 4, ']', fore_colour(), back_colour());
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
      painter.Text(client.row + 1 + static_cast<int>(i), client.col + text_col_, lines_[i],
                   fore_colour(), back_colour());
    }
  }

 protected:
  bool HandleFormKey(const term::KeyEvent& key, uint8_t ch) override {
    if (key.key_code == term::key::kLeft || key.key_code == term::key::kRight) {
      FocusNext(key.key_code == term::key::kLeft);
      return true;
    }
    // A button's letter presses it, with or without Alt.
    if ((key.shift & term::kCtrl) == 0 && key.key_code >= 'A' && key.key_code <= 'Z' &&
        PressAccessKey(static_cast<char>(key.key_code))) {
      return true;
    }
    return Form::HandleFormKey(key, ch);
  }

 private:
  std::vector<std::string> lines_;
  uint8_t icon_;
  int text_col_ = 2;
  Answer answer_;
};

}  // namespace

std::vector<BoxButton> ButtonsOf(Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      return {{Answer::kOk, "&OK"}};
    case Buttons::kOkCancel:
      return {{Answer::kOk, "&OK"}, {Answer::kCancel, "&Cancel"}};
    case Buttons::kYesNo:
    case Buttons::kYesNoFocusNo:
      return {{Answer::kYes, "&Yes"}, {Answer::kNo, "&No"}};
    case Buttons::kYesNoCancel:
      return {{Answer::kYes, "&Yes"}, {Answer::kNo, "&No"}, {Answer::kCancel, "&Cancel"}};
    case Buttons::kRetryCancel:
      return {{Answer::kRetry, "&Retry"}, {Answer::kCancel, "&Cancel"}};
  }
  // Reached only by a value outside the enumerators; it gives a lone OK, so the box still has a
  // button.
  return {{Answer::kOk, "&OK"}};
}

Answer RunMessageBox(Application& app, const std::string& text, const std::string& title,
                     Buttons buttons, Icon icon) {
  // The form must outlive ShowModal, because the answer is read from it after it has been
  // unloaded.
  MessageBoxForm box(app, text, title, buttons, icon);
  box.ShowModal();
  return box.answer();
}

}  // namespace qb::forms
