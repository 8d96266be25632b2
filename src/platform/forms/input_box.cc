/*
 * Lays out a small modal form from its prompt and title, runs it and hands back the text typed.
 * The constructor wraps the prompt first, because the number of lines sets the rows of the field
 * and the buttons and the height of the window. The buttons report through accepted_ alone: OK
 * sets it, both unload the form, and result() reads the flag and the field once ShowModal has
 * returned.
 */
#include "platform/forms/input_box.h"

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/command_button.h"
#include "platform/forms/form.h"
#include "platform/forms/text_box.h"

namespace qb::forms {
namespace {

constexpr int kMaxPromptWidth = 60;
constexpr int kMaxPromptLines = 14;

class InputBoxForm : public Form {
 public:
  InputBoxForm(Application& app, const std::string& prompt, const std::string& title,
               const std::string& default_text)
      : Form(app, "InputBox", title) {
    SetBorder(FormBorder::kDouble);
    SetControlBox(false);
    const DesktopColours& d = app.desktop_colours();
    SetColours(d[DesktopEntry::kDialogText], d[DesktopEntry::kDialogBack]);
    lines_ = WrapLines(prompt, kMaxPromptWidth);
    // Lines past the fourteenth are dropped, which caps the height at 14 + 5 + 2 = 21 rows.
    if (lines_.size() > static_cast<size_t>(kMaxPromptLines)) lines_.resize(kMaxPromptLines);
    int prompt_width = 1;
    for (const std::string& line : lines_) prompt_width = std::max<int>(prompt_width, line.size());
    // Between 50 and 76 columns: a 20-column prompt with a 5-letter title gets 50, while a title
    // of 70 asks for 80 and gets 76.
    const int inner = std::min(76, std::max({prompt_width + 4, 50, int(title.size()) + 10}));
    const int n = static_cast<int>(lines_.size());
    // Inside the border come a blank row, the n prompt lines, a blank, the field at n + 2, a blank
    // and the buttons at n + 4; the final 2 is the border.
    const int height = n + 5 + 2;
    const int width = inner + 2;
    Move({std::max(0, (term::kScreenHeight - height) / 2 - 1), (term::kScreenWidth - width) / 2,
          height, width});
    text_ = &Add<TextBox>({.name = "Text",
                           .row = n + 2,
                           .col = 2,
                           .height = 1,
                           .width = inner - 4,
                           .tab_index = 0,
                           .fg = d[DesktopEntry::kInputText],
                           .bg = d[DesktopEntry::kInputBack]});
    text_->SetText(default_text);
    text_->SetSelLength(static_cast<int>(default_text.size()));
    // Counted from the right: a margin of 2, Cancel (12), a gap of 2 and OK (8). An inner width of
    // 50 puts OK at 26 and Cancel at 36.
    const int buttons_col = inner - 2 - 8 - 2 - 12;
    CommandButton& ok = Add<CommandButton>({.name = "OK",
                                            .row = n + 4,
                                            .col = buttons_col,
                                            .height = 1,
                                            .width = 8,
                                            .caption = "&OK"});
    CommandButton& cancel = Add<CommandButton>({.name = "Cancel",
                                                .row = n + 4,
                                                .col = buttons_col + 10,
                                                .height = 1,
                                                .width = 12,
                                                .caption = "&Cancel"});
    ok.on_click = [this] {
      accepted_ = true;
      Unload();
    };
    cancel.on_click = [this] { Unload(); };
    SetDefaultButton(&ok);
    SetCancelButton(&cancel);
  }

  // An accepted empty field and a cancelled box give the same empty string.
  std::string result() const { return accepted_ ? text_->text() : std::string(); }

  void PaintWindow(Painter& screen, bool active) override {
    Form::PaintWindow(screen, active);
    const Rect client = ClientRect();
    Painter painter = screen.Clipped(client);
    for (size_t i = 0; i < lines_.size(); ++i) {
      painter.Text(client.row + 1 + static_cast<int>(i), client.col + 2, lines_[i], fore_colour(),
                   back_colour());
    }
  }

 private:
  std::vector<std::string> lines_;
  TextBox* text_ = nullptr;
  bool accepted_ = false;
};

}  // namespace

std::string RunInputBox(Application& app, const std::string& prompt, const std::string& title,
                        const std::string& default_text) {
  InputBoxForm box(app, prompt, title, default_text);
  box.ShowModal();
  return box.result();
}

}  // namespace qb::forms
